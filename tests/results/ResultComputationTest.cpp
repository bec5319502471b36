// Result rows computed from meets on every database engine: one meet's event or all-around,
// meets combined by weight, and teams; the rows' text and the places the host's code gives.
#include "results/ResultComputation.h"

#include "MeetBuilder.h"
#include "ScratchDatabase.h"

#include "results/ResultRequestError.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

namespace {

// A row as "place|name|team|score".
QStringList rowsOf(const QList<ResultsRow>& rows)
{
    QStringList text;
    // The four parts become one string, so that a failed comparison prints whole rows. A team row
    // has an empty name and reads "1||Team A|18.500".
    for (const ResultsRow& row : rows)
        text << QStringList{row.Place, row.Name, row.Team, row.Score}.join(QLatin1Char('|'));
    return text;
}

// An individual request: event (or -1), places to show, meets 2 to 4 and the weights,
// and flags only two attempts / score keys / international style.
struct Individual {
    int event = 1;
    int places = 0;
    bool fa = false;
    // Kept as text because text() puts it in the request as it stands; "-1" says that the meet is
    // not in use, so the default request is for meet 1 alone.
    QString meet2 = QStringLiteral("-1");
    QString meet3 = QStringLiteral("-1");
    // Holds fields 19 to 22 with their brackets, one weight for each of meets 1 to 4. A
    // replacement must bring four bracketed values too, or the flags after them move to other
    // fields.
    QString weights = QStringLiteral("[1.00][0.00][0.00][0.00]");
    bool twoAttempts = false;
    bool scoreKeys = false;
    bool international = false;
    // Goes into field 7 as given, so the quotes belong to the value, as in "'6'"; empty sets no
    // limit on the level.
    QString levels;

    static Individual allAround()
    {
        Individual request;
        // In the event field, -1 asks for the all-around.
        request.event = -1;
        return request;
    }

    QString text() const
    {
        const auto flag = [](bool set) { return set ? QStringLiteral("1") : QStringLiteral("0"); };
        // Qt fills the lowest numbered markers first: the three single calls take %1 to %3, and
        // the last call, with seven strings, takes %4 to %10. %10 is read as one marker, not as %1
        // and a 0. The order of the arguments must stay in step with the marker numbers.
        return QStringLiteral(
                   "[F1][Title][Events][Ev][%1][1][%2][][][][][%3][%4][0][1][%5][%6][-1]%7[%8][1][%9][%10][0]")
            .arg(event)
            .arg(levels)
            .arg(places)
            .arg(flag(fa), meet2, meet3, weights, flag(twoAttempts), flag(scoreKeys), flag(international));
    }
};

// Meets 1 to 3 with the 4-event group 1 (levels "5" and "6"), gyms 1 "Gym A" and 2 "Gym B",
// host tie-break code "1", and the computation reading them.
class OneMeet : public ::testing::TestWithParam<SqlEngine> {
protected:
    void SetUp() override
    {
        // googletest runs SetUp() before each test, so each one builds its own scratch database
        // for the engine given as its parameter.
        m_scratch = std::make_unique<ScratchDatabase>(GetParam());
        m_meet = m_scratch->createMeetSchema();
        m_builder = std::make_unique<MeetBuilder>(*m_meet);
        m_builder->eventGroup(1, QStringLiteral("Women"), {"VT", "UB", "BB", "FX"}, 1)
            .level(1, QStringLiteral("5"))
            .level(1, QStringLiteral("6"));
        // Each meet gets a session "1" because gymnast() enters its gymnasts there.
        for (int meet = 1; meet <= 3; ++meet)
            m_builder->meet(meet, QStringLiteral("Meet %1").arg(meet), 1).session(meet, "1", "Morning", 1);
        // The short and the official name differ so that a test can tell which one a row shows.
        m_builder->gym(1, QStringLiteral("Gym A"), QStringLiteral("Gym A Official"))
            .gym(2, QStringLiteral("Gym B"), QStringLiteral("Gym B Official"))
            .host(1, QStringLiteral("1"));
        // One computation serves the whole test, so a second compute() runs on an object that
        // still holds the rows of the first.
        m_rows = std::make_unique<ResultComputation>(*m_meet);
    }

    // A citizen of level "5" in session "1" unless the columns say otherwise.
    void gymnast(int meet, int num, const QString& first, const QString& last, int gym, MeetBuilder::Columns more)
    {
        more.insert(QStringLiteral("First_Name"), first);
        more.insert(QStringLiteral("Last_Name"), last);
        // Filled in only when the caller has not given the column, so a test can still set it.
        if (!more.contains(QStringLiteral("USCitizen")))
            more.insert(QStringLiteral("USCitizen"), true);
        m_builder->gymnast(meet, num, gym, 1, QStringLiteral("5"), QStringLiteral("1"), more);
    }

    // The update needs no where clause: SetUp() enters a single host. The code counts from the
    // next computeRows() on.
    void setTieBreakCode(const QString& code) { m_meet->exec(QStringLiteral("update Host set TieBreak = ?"), {code}); }

    QStringList compute(const QString& request)
    {
        // The result stays in the computation, and rows() hands it out. When a request is refused,
        // the exception leaves from here and no text is made.
        m_rows->computeRows(request);
        return rowsOf(m_rows->rows());
    }

    // Members are destroyed in reverse order: the computation and the builder, both made from
    // *m_meet, go before the database, and the database before the scratch database that created
    // it.
    std::unique_ptr<ScratchDatabase> m_scratch;
    std::unique_ptr<Database> m_meet;
    std::unique_ptr<MeetBuilder> m_builder;
    std::unique_ptr<ResultComputation> m_rows;
};

TEST_P(OneMeet, RowsNameTheGymnastByInitialAndTheTeamByGymOrCountry)
{
    // An event row shows E1Final and an all-around row shows AA, so the two differ here. Scores
    // are written with three decimals: 9.5 becomes "9.500".
    gymnast(1, 1, "Jane", "Smith", 1, {{"E1Final", 9.5}, {"E1S1", 9.5}, {"AA", 38.125}, {"Country", "USA"}});
    gymnast(1, 2, "Rosa", "O'Neil", 2, {{"E1Final", 9.25}, {"E1S1", 9.25}, {"AA", 37.5}, {"Country", "CAN"}});

    EXPECT_EQ(compute(Individual{}.text()), (QStringList{"1|J Smith|Gym A|9.500", "2|R O'Neil|Gym B|9.250"}));
    EXPECT_EQ(compute(Individual::allAround().text()),
              (QStringList{"1|J Smith|Gym A|38.125", "2|R O'Neil|Gym B|37.500"}));
    // In international style an individual row gives the country in place of the gym; names,
    // scores and places stay the same.
    Individual international = Individual::allAround();
    international.international = true;
    EXPECT_EQ(compute(international.text()), (QStringList{"1|J Smith|USA|38.125", "2|R O'Neil|CAN|37.500"}));
}

TEST_P(OneMeet, WhoDidNotCompeteIsNotShownButHoldsAPlaceWhoHasNoGymNeither)
{
    // 2 has a final but no judge's score: it takes the first place without being shown.
    gymnast(1, 1, "Ann", "Abel", 1, {{"E1Final", 9.0}, {"E1S1", 9.0}, {"AA", 30.0}});
    // In the event, 9.7 lies between Cole's 9.9 and Abel's 9.0, so Berg holds place 2 and Abel is
    // given 3. In the all-around her 31.0 is enough to list her.
    gymnast(1, 2, "Bea", "Berg", 1, {{"E1Final", 9.7}, {"AA", 31.0}});
    gymnast(1, 3, "Cid", "Cole", 2, {{"E1Final", 9.9}, {"E1S1", 9.9}, {"AA", 32.0}});
    gymnast(1, 4, "Dot", "Dahl", 2, {{"E1Final", 0.0}, {"E1S1", 0.0}, {"AA", 29.0}}); // scored 0
    gymnast(1, 5, "Eve", "Eck", 1, {{"E1S1", 9.0}});                                  // final null: 0
    gymnast(1, 6, "Fay", "Fox", 2, {{"E1Final", 9.8}, {"E1S1", 9.8}, {"AA", 33.0}});
    // Her 33.0 would lead the all-around, yet Cole is first there with 32.0: a gymnast without a
    // gym takes no place, unlike one who is merely not shown.
    m_meet->exec(QStringLiteral("update Gymnasts set Gym = null where Num = 6")); // no gym: skipped

    EXPECT_EQ(compute(Individual{}.text()), (QStringList{"1|C Cole|Gym B|9.900", "3|A Abel|Gym A|9.000"}));
    // The all-around's presence is its own score.
    EXPECT_EQ(compute(Individual::allAround().text()), (QStringList{"1|C Cole|Gym B|32.000", "2|B Berg|Gym A|31.000",
                                                                    "3|A Abel|Gym A|30.000", "4|D Dahl|Gym B|29.000"}));
    // Every gymnast here is level "5", so the filter leaves nobody; that gives an empty result,
    // not an error.
    Individual level6;
    level6.levels = QStringLiteral("'6'");
    EXPECT_EQ(compute(level6.text()), QStringList());
}

TEST_P(OneMeet, TheHostsTieBreakCodeIsReadAtEveryComputation)
{
    // Berg and Cole tie at 9.0 for the second place, and of their scores only the all-around
    // differs, 31.0 against 30.0.
    gymnast(1, 1, "Ann", "Abel", 1, {{"E1Final", 10.0}, {"E1S1", 10.0}, {"AA", 30.0}});
    gymnast(1, 2, "Bea", "Berg", 1, {{"E1Final", 9.0}, {"E1S1", 9.0}, {"AA", 31.0}});
    gymnast(1, 3, "Cid", "Cole", 2, {{"E1Final", 9.0}, {"E1S1", 9.0}, {"AA", 30.0}});
    gymnast(1, 4, "Dot", "Dahl", 2, {{"E1Final", 8.0}, {"E1S1", 8.0}, {"AA", 29.0}});
    // Code "1" lets the tied pair share place 2 and skips 3; the empty code shares it too but goes
    // on with 3. Codes "3" and "4" give the pair places 2 and 3.
    const QString places[][2] = {{"1", "1,2,2,4"}, {"3", "1,2,3,4"}, {"4", "1,2,3,4"}, {"", "1,2,2,3"}};
    for (const auto& [code, expected] : places) {
        // The computation was made while the code was "1". Had it kept that code, each round would
        // give 1,2,2,4.
        setTieBreakCode(code);
        QStringList given;
        for (const QString& row : compute(Individual{}.text()))
            given << row.section(QLatin1Char('|'), 0, 0);
        EXPECT_EQ(given.join(QLatin1Char(',')), expected) << "code \"" << qPrintable(code) << "\"";
    }
}

TEST_P(OneMeet, ATwoAttemptTieThatTheKeysSeparateGetsTwoPlacesUnderCodeFour)
{
    setTieBreakCode(QStringLiteral("4"));
    // The two gymnasts have equal scores except for E1BScore, where Abel's -1.3125 is higher than
    // Berg's -1.313 by 0.0005. That small difference has to be enough for two places.
    gymnast(1, 1, "Ann", "Abel", 1,
            {{"E1Final", 9.0}, {"E1S1", 9.0}, {"E1BScore", -1.3125}, {"E1Start", 10.0}, {"E7S1", 8.0}});
    gymnast(1, 2, "Bea", "Berg", 2,
            {{"E1Final", 9.0}, {"E1S1", 9.0}, {"E1BScore", -1.313}, {"E1Start", 10.0}, {"E7S1", 8.0}});
    Individual vault;
    // Event 1, the default, is also the two-attempt event that text() writes in field 24, so this
    // flag applies to the request.
    vault.twoAttempts = true;
    vault.scoreKeys = true;
    EXPECT_EQ(compute(vault.text()), (QStringList{"1|A Abel|Gym A|9.000", "2|B Berg|Gym B|9.000"}));
}

TEST_P(OneMeet, ARequestThatCannotBeReadStopsTheComputation)
{
    gymnast(1, 1, "Ann", "Abel", 1, {{"E1Final", 9.0}, {"E1S1", 9.0}});
    // Leaves one row in the computation. Without it, the check for emptiness below would hold even
    // if a refused request left the old rows in place.
    ASSERT_EQ(compute(Individual{}.text()).size(), 1);
    // In turn: text after a level's closing quote, an event that is no number, a team request
    // whose meet (field 19) is "x", an unknown kind, and a bracket that is not closed.
    const QString bad[] = {
        QStringLiteral("[F1][T][Events][Ev][1][1]['5') or 1=1 --][][][][][0][0][0][1][-1]"),
        QStringLiteral("[F1][T][Events][Ev][one]"),
        QStringLiteral("[F1][T][Team][1][][][][][3][-1][][0][0][0][][0][0][0][x][0][4][0][0]"),
        QStringLiteral("[F1][T][Teams]"),
        QStringLiteral("[F1][T][Events"),
    };
    for (const QString& request : bad) {
        EXPECT_THROW(m_rows->computeRows(request), ResultRequestError) << qPrintable(request);
        EXPECT_TRUE(m_rows->rows().isEmpty()) << "rows of an earlier request left behind";
    }
}

TEST_P(OneMeet, CombinedMeetsAddTheWeightedScoresOfGymnastsInEveryMeet)
{
    // 1 in all three meets; 2 scratched in meet 1; 3 missing from meet 2; 4 scratched in meet 2
    // only, which does not matter.
    gymnast(1, 1, "Ann", "Abel", 1, {{"AA", 36.0}});
    gymnast(2, 1, "Ann", "Abel", 1, {{"AA", 38.0}});
    gymnast(3, 1, "Ann", "Abel", 1, {{"AA", 37.0}});
    // With 39.0 in both meets she would lead with 78.000, so her absence from the rows shows that
    // scratching in meet 1 takes her out.
    gymnast(1, 2, "Bea", "Berg", 1, {{"AA", 39.0}, {"Scratched", true}});
    gymnast(2, 2, "Bea", "Berg", 1, {{"AA", 39.0}});
    gymnast(1, 3, "Cid", "Cole", 2, {{"AA", 39.5}});
    gymnast(3, 3, "Cid", "Cole", 2, {{"AA", 39.5}});
    gymnast(1, 4, "Dot", "Dahl", 2, {{"AA", 35.0}});
    gymnast(2, 4, "Dot", "Dahl", 2, {{"AA", 36.0}, {"Scratched", true}});
    gymnast(3, 4, "Dot", "Dahl", 2, {{"AA", 38.0}});

    Individual sum = Individual::allAround();
    sum.meet2 = QStringLiteral("2");
    sum.weights = QStringLiteral("[1.00][1.00][0.00][0.00]");
    // Abel has 36 + 38 = 74. Dahl has 35 + 36 = 71, although she scratched in meet 2.
    EXPECT_EQ(compute(sum.text()), (QStringList{"1|A Abel|Gym A|74.000", "2|D Dahl|Gym B|71.000"}));
    Individual mean = sum;
    mean.weights = QStringLiteral("[0.50][0.50][0.00][0.00]");
    EXPECT_EQ(compute(mean.text()), (QStringList{"1|A Abel|Gym A|37.000", "2|D Dahl|Gym B|35.500"}));
    Individual three = sum;
    three.meet3 = QStringLiteral("3");
    three.weights = QStringLiteral("[0.50][0.25][0.25][0.00]");
    // Abel: 0.5 x 36 + 0.25 x 38 + 0.25 x 37 = 18 + 9.5 + 9.25 = 36.75. Dahl: 17.5 + 9 + 9.5 = 36.
    EXPECT_EQ(compute(three.text()), (QStringList{"1|A Abel|Gym A|36.750", "2|D Dahl|Gym B|36.000"}));
}

TEST_P(OneMeet, CombinedScoresPlaceAsRoundedToFourDecimalsAndCutToThree)
{
    // The sums are 38.1234 for Abel and 38.1236 for Berg. Cut to three decimals both are 38.123;
    // rounded to three, Berg's would be 38.124 and the tie would be lost.
    gymnast(1, 1, "Ann", "Abel", 1, {{"AA", 20.0}});
    gymnast(2, 1, "Ann", "Abel", 1, {{"AA", 18.1234}});
    gymnast(1, 2, "Bea", "Berg", 2, {{"AA", 20.0}});
    gymnast(2, 2, "Bea", "Berg", 2, {{"AA", 18.1236}});
    gymnast(1, 3, "Cid", "Cole", 2, {{"AA", 20.0}});
    gymnast(2, 3, "Cid", "Cole", 2, {{"AA", 17.0}});
    gymnast(1, 4, "Dot", "Dahl", 2, {{"AA", 0.0}}); // combined 0: not listed
    gymnast(2, 4, "Dot", "Dahl", 2, {{"AA", 0.0}});
    Individual sum = Individual::allAround();
    sum.meet2 = QStringLiteral("2");
    sum.weights = QStringLiteral("[1.00][1.00][0.00][0.00]");
    const QStringList rows = compute(sum.text());
    // Stops the test on a wrong count, because rows[2] is read below.
    ASSERT_EQ(rows.size(), 3);
    // Equal once cut, so they share the place whatever order they came in.
    for (const QString& row : rows.mid(0, 2)) {
        EXPECT_TRUE(row.startsWith(QStringLiteral("1|"))) << qPrintable(row);
        EXPECT_TRUE(row.endsWith(QStringLiteral("|38.123"))) << qPrintable(row);
    }
    // The shared first place uses up place 2, as the host's code "1" asks.
    EXPECT_EQ(rows[2], QStringLiteral("3|C Cole|Gym B|37.000"));
}

// Scores are 4-byte floats, whichever writer stored them: the double 9.8135 (which a SQLite
// file keeps as given) or the float itself is the float 9.81350040435791 here, 9.814 at three
// decimals, on every engine; 9.005 is 9.00500011444092, and at 59 % 5.313, not 5.312.
TEST_P(OneMeet, ScoresAreTheFloatsTheColumnsHoldWhoeverWroteThem)
{
    // E1Final and AA are left out here, since the loop below writes them once for each writer.
    gymnast(1, 1, "Ann", "Abel", 1, {{"E1S1", 9.8}});
    gymnast(1, 2, "Bea", "Berg", 1, {{"E1Final", 9.814}, {"E1S1", 9.8}, {"AA", 37.0}});
    // A combined result lists gymnasts found in every meet, so Abel needs a row in meet 2; its
    // weight of 0.00 keeps it from adding anything. Berg has no such row and stays out.
    gymnast(2, 1, "Ann", "Abel", 1, {{"AA", 0.0}});
    Individual combined = Individual::allAround();
    combined.meet2 = QStringLiteral("2");
    combined.weights = QStringLiteral("[0.59][0.00][0.00][0.00]");
    const QString byGym = QStringLiteral("[F1][Teams][Team][1][][][][][0][-1][][0][0][0][][0][0][0][1][0][4][0][0]");
    const struct {
        const char* writer;
        double e1Final; // 9.8135
        // The casts give the exact value of the nearest float as a double, so the two writers send
        // slightly different numbers for the same score.
        double aa;      // 9.005
    } writers[] = {{"the double", 9.8135, 9.005}, {"the float", double(9.8135f), double(9.005f)}};
    for (const auto& w : writers) {
        SCOPED_TRACE(w.writer);
        m_meet->exec(QStringLiteral("update Gymnasts set E1Final = ?, AA = ? where MeetID = 1 and Num = 1"),
                     {w.e1Final, w.aa});
        // Both show 9.814; places compare the stored values, and 9.814 is the higher.
        EXPECT_EQ(compute(Individual{}.text()), (QStringList{"1|B Berg|Gym A|9.814", "2|A Abel|Gym A|9.814"}));
        // The sum of 9.8135 and 9.814 is 19.6275, just halfway between two results. Both floats
        // lie a little above their decimals, which takes the sum up to 19.628.
        EXPECT_EQ(compute(byGym), (QStringList{"1||Gym A|19.628"}));
        // 0.59 x 9.00500011444092 is just above 5.31295, so it rounds to 5.3130 at four decimals
        // and is cut to 5.313. A product just below would round to 5.3129 and be cut to 5.312.
        EXPECT_EQ(compute(combined.text()), (QStringList{"1|A Abel|Gym A|5.313"}));
    }
}

TEST_P(OneMeet, TeamsAreNamedByIdOrByGym)
{
    // No judge's score is entered, yet the finals count: the team sums do not ask for E1S1 as the
    // individual event rows do.
    gymnast(1, 1, "Ann", "Abel", 1, {{"E1Final", 9.0}, {"Team1", "A"}});
    gymnast(1, 2, "Bea", "Berg", 2, {{"E1Final", 9.5}, {"Team1", "A"}});
    gymnast(1, 3, "Cid", "Cole", 2, {{"E1Final", 9.25}, {"Team1", "B"}});
    // The arguments fill fields 10 (team ID column, -1 for none), 16 (how teams are designated)
    // and 23 (international style). Field 9, the scores to count, stays 0, and each team's scores
    // are then summed in full.
    const auto team = [](int teamField, int designate, bool international) {
        return QStringLiteral("[F1][Teams][Team][1][][][][][0][%1][][0][0][0][][%2][0][0][1][0][4][0][%3]")
            .arg(teamField)
            .arg(designate)
            .arg(international ? 1 : 0);
    };
    // Team A joins gymnasts of two gyms, 9.0 + 9.5 = 18.5. By gym, the same scores give Gym B 9.5
    // + 9.25 = 18.75 and Gym A 9.0.
    EXPECT_EQ(compute(team(1, 1, false)), (QStringList{"1||Team A|18.500", "2||Team B|9.250"}));
    EXPECT_EQ(compute(team(-1, 0, false)), (QStringList{"1||Gym B|18.750", "2||Gym A|9.000"}));
    // For teams the international style changes the gym's name to the official one; it does not
    // group by country.
    EXPECT_EQ(compute(team(-1, 0, true)), (QStringList{"1||Gym B Official|18.750", "2||Gym A Official|9.000"}));
}

// Runs every OneMeet test once for each engine in testEngines(). The names from engineName()
// become part of the test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Engines, OneMeet, ::testing::ValuesIn(testEngines()),
                         [](const auto& info) { return engineName(info.param); });

} // namespace
