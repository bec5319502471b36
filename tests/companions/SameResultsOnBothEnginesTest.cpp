// A SQLite copy and a PostgreSQL copy of the same meets give the same result rows for every
// request of a broad set, in the computation and as lumivane-results prints them. The demo
// meets are seeded into both copies; then every score is stored again as scoring programs
// store them, as the 4-byte float or as the plain double, many of them half a thousandth off
// the grid, where rounding to three decimals turns on the last digits of the float.
#include "DemoMeetSeeder.h"
#include "DeterministicRandom.h"
#include "ScratchDatabase.h"
#include "ScriptedOperator.h"
#include "UnitTestSupport.h"

#include "db/Database.h"
#include "results/ResultComputation.h"
#include "results/ResultRequestBuilder.h"
#include "results/ResultSelection.h"

#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

namespace {

QStringList scoreColumns()
{
    QStringList columns{QStringLiteral("AA"), QStringLiteral("E7AAFinal")};
    for (int k = 1; k <= 7; ++k) {
        if (k <= 6)
            columns << QStringLiteral("E%1Final").arg(k);
        columns << QStringLiteral("E%1BScore").arg(k) << QStringLiteral("E%1Start").arg(k)
                << QStringLiteral("E%1Adj").arg(k);
    }
    return columns;
}

// Writes every score of the seeded meets again, the same values into both copies.
void storeScoresAsScoringProgramsDo(Database& seeded, const std::vector<Database*>& copies)
{
    const QStringList columns = scoreColumns();
    DeterministicRandom random(23);
    QList<QVariantList> rows;
    ResultSet read = seeded.query(QStringLiteral("select MeetID, Num, %1 from Gymnasts order by MeetID, Num")
                                      .arg(columns.join(QLatin1Char(','))));
    while (read.next()) {
        QVariantList values;
        for (int c = 0; c < columns.size(); ++c) {
            if (read.isNull(2 + c)) {
                values << QVariant(QMetaType::fromType<double>());
                continue;
            }
            const double written = read.value(2 + c).toDouble() + (random.chance(0.4) ? 0.0005 : 0.0);
            values << (random.chance(0.5) ? double(float(written)) : written);
        }
        values << read.integer(0) << read.integer(1);
        rows << values;
    }
    QStringList assignments;
    for (const QString& column : columns)
        assignments << column + QStringLiteral(" = ?");
    const QString update =
        QStringLiteral("update Gymnasts set %1 where MeetID = ? and Num = ?").arg(assignments.join(QLatin1Char(',')));
    for (Database* copy : copies) {
        Transaction transaction(*copy);
        copy->execEach(update, rows);
        transaction.commit();
    }
}

// A group of the demo meets as a result screen chooses it.
struct MeetGroup {
    int meet;
    int group;
    int twoScore;
    int numEvents;
    bool ncaa;
};

const MeetGroup Women{DemoMeetSeeder::ClubMeet, DemoMeetSeeder::WomenGroup, 1, 4, false};
const MeetGroup Men{DemoMeetSeeder::ClubMeet, DemoMeetSeeder::MenGroup, 4, 6, false};
const MeetGroup College{DemoMeetSeeder::CollegeMeet, DemoMeetSeeder::CollegeGroup, 0, 4, true};

ResultSelection selectionOf(const MeetGroup& meet)
{
    ResultSelection selection;
    selection.meet1 = {meet.meet, 100};
    selection.eventGroup = meet.group;
    selection.twoScore = meet.twoScore;
    selection.numEvents = meet.numEvents;
    selection.ncaaMode = meet.ncaa;
    return selection;
}

// Every event and the all-around, each plain and with the variations of the results window
// that change what is ranked or how places are given; then the teams.
QStringList requests()
{
    ScriptedOperator answers;
    ResultRequestBuilder builder(answers);
    QStringList all;
    const auto add = [&](const ResultSelection& selection) {
        all << QStringLiteral("[F1][Check]")
                   + (selection.choice == ResultSelection::Choice::Team ? builder.buildTeamRequest(selection)
                                                                        : builder.buildEventRequest(selection));
    };
    for (const MeetGroup& meet : {Women, Men, College}) {
        for (int event = 0; event <= meet.numEvents; ++event) {
            ResultSelection plain = selectionOf(meet);
            if (event == meet.numEvents)
                plain.choice = ResultSelection::Choice::AllAround;
            plain.eventIndex = event;
            plain.eventName = QStringLiteral("Event %1").arg(event + 1);
            add(plain);

            ResultSelection keys = plain;
            keys.meet1ScoreMethod = 1;
            keys.onlyTwoAttempts = event + 1 == meet.twoScore;
            add(keys);
            ResultSelection cut = plain;
            cut.places = 3;
            cut.faCannotPlace = true;
            add(cut);
            if (meet.ncaa) {
                ResultSelection exhibition = plain;
                exhibition.includeExhibition = true;
                add(exhibition);
            }
            // The qualifier has the club meet's women under the same numbers.
            if (meet.group == DemoMeetSeeder::WomenGroup)
                for (const auto& [first, second] : {std::pair{59, 41}, std::pair{50, 50}, std::pair{33, 100}}) {
                    ResultSelection combined = plain;
                    combined.meet1.percent = first;
                    combined.moreMeets[0] = SelectedMeet{DemoMeetSeeder::QualifierMeet, second};
                    add(combined);
                }
        }
        ResultSelection teams = selectionOf(meet);
        teams.choice = ResultSelection::Choice::Team;
        add(teams);
        teams.scoresToCount = 3;
        add(teams);
        teams.meet1ScoreMethod = 1;
        add(teams);
        ResultSelection byId = teams;
        byId.designation = TeamRankingRequest::ById;
        byId.teamField = 1;
        add(byId);
        ResultSelection byAllAround = teams;
        byAllAround.designation = TeamRankingRequest::ByAA;
        byAllAround.allAroundCount = 2;
        add(byAllAround);
    }
    return all;
}

// The rows as lines of "place|name|team|score".
std::string text(const QList<ResultsRow>& rows)
{
    QStringList lines;
    for (const ResultsRow& row : rows)
        lines << QStringList{row.Place, row.Name, row.Team, row.Score}.join(QLatin1Char('|'));
    return lines.join(QLatin1Char('\n')).toStdString();
}

class SameResultsOnSQLiteAndPostgreSQL : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_databases.push_back(m_sqlite.createMeetSchema());
        m_databases.push_back(m_postgres.createMeetSchema());
        for (const auto& db : m_databases)
            DemoMeetSeeder(*db).seed();
        storeScoresAsScoringProgramsDo(*m_databases.front(), {m_databases[0].get(), m_databases[1].get()});
    }

    void setTieBreakCode(const QString& code)
    {
        for (const auto& db : m_databases)
            db->exec(QStringLiteral("update Host set TieBreak = ?"), {code});
    }

    ScratchDatabase m_sqlite{SqlEngine::Sqlite};
    ScratchDatabase m_postgres{SqlEngine::Postgres};
    std::vector<std::unique_ptr<Database>> m_databases;
};

} // namespace

TEST_F(SameResultsOnSQLiteAndPostgreSQL, EveryRequestGivesTheSameRows)
{
    const QStringList all = requests();
    ResultComputation sqlite(*m_databases[0]);
    ResultComputation postgres(*m_databases[1]);
    int rows = 0;
    for (const QString& code : {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4"), QString()}) {
        setTieBreakCode(code);
        for (const QString& request : all) {
            sqlite.computeRows(request);
            postgres.computeRows(request);
            EXPECT_EQ(text(sqlite.rows()), text(postgres.rows()))
                << "code \"" << qPrintable(code) << "\", " << qPrintable(request);
            rows += int(sqlite.rows().size());
        }
    }
    EXPECT_GT(rows, 10000) << "the requests found too few rows to compare";
}

TEST_F(SameResultsOnSQLiteAndPostgreSQL, LumivaneResultsPrintsTheSameRows)
{
    // An event, meets combined, and teams.
    const QStringList all = requests();
    for (const QString& request : {all.first(), all.filter(QStringLiteral("[0.59]")).first(), all.last()}) {
        const ProcessResult sqlite = runServing(QStringLiteral("lumivane-results"), {m_sqlite.address(), request});
        const ProcessResult postgres = runServing(QStringLiteral("lumivane-results"), {m_postgres.address(), request});
        ASSERT_EQ(sqlite.exitCode, 0) << qPrintable(sqlite.err);
        ASSERT_EQ(postgres.exitCode, 0) << qPrintable(postgres.err);
        EXPECT_FALSE(sqlite.out.isEmpty()) << qPrintable(request);
        EXPECT_EQ(sqlite.out.toStdString(), postgres.out.toStdString()) << qPrintable(request);
    }
}
