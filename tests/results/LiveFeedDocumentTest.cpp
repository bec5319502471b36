// The spectators' live document for a small meet on every database engine: the scores the
// boards showed with their gyms, the standings under the meet's own tie-break code, and
// nothing of a competitor beyond what the boards show.
#include "results/LiveFeedDocument.h"

#include "MeetBuilder.h"
#include "ScratchDatabase.h"

#include "core/LiveScoreState.h"
#include "results/LiveScoreHistory.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

namespace {

// Comparing whole key sets makes a test fail on an extra key as well as on a missing one, which is
// how the tests pin that the document carries nothing more about a competitor.
QSet<QString> keysOf(const QJsonObject& object)
{
    // The list needs a name of its own: each call of keys() returns a new list, and begin() and
    // end() must come from the same one.
    const QStringList keys = object.keys();
    return QSet<QString>(keys.begin(), keys.end());
}

QSet<QString> keys(std::initializer_list<const char*> names)
{
    QSet<QString> set;
    for (const char* name : names)
        set.insert(QString::fromLatin1(name));
    return set;
}

// "place|name|gym|score" (or "place|team|score") per row.
QStringList rowsOf(const QJsonArray& rows)
{
    QStringList text;
    for (const QJsonValue& row : rows) {
        const QJsonObject fields = row.toObject();
        // toString() gives an empty string for a JSON number, so an expected row such as "2|B
        // Berg|<b>Hawks</b>|9.250" also proves that place and score are written as text.
        QStringList parts{fields[QStringLiteral("place")].toString()};
        if (fields.contains(QStringLiteral("name")))
            parts << fields[QStringLiteral("name")].toString();
        // Individual rows carry "gym" and team rows "team"; a row with neither would leave an
        // empty part rather than drop one.
        parts << fields[fields.contains(QStringLiteral("gym")) ? QStringLiteral("gym") : QStringLiteral("team")]
                     .toString()
              << fields[QStringLiteral("score")].toString();
        text << parts.join(QLatin1Char('|'));
    }
    return text;
}

// Meet 1 with the event group "Women" (VT, UB), session "1", two gyms and four gymnasts
// of whom two tie on vault.
class LiveFeed : public ::testing::TestWithParam<SqlEngine> {
protected:
    // Runs before each test, so the tie-break code one test writes to Host does not depend on what
    // another test did.
    void SetUp() override
    {
        m_scratch = std::make_unique<ScratchDatabase>(GetParam());
        m_meet = m_scratch->createMeetSchema();
        MeetBuilder builder(*m_meet);
        builder.eventGroup(1, QStringLiteral("Women"), {"VT", "UB"}).level(1, QStringLiteral("5"));
        builder.meet(1, QStringLiteral("Spring Open"), 1).session(1, QStringLiteral("1"), QStringLiteral("Morning"), 1);
        // The second gym's short name holds markup on purpose. The tests expect it back unchanged,
        // so the document must not escape it for HTML; the longer names are never expected
        // anywhere.
        builder.gym(1, QStringLiteral("Tigers"), QStringLiteral("Tigers Club"))
            .gym(2, QStringLiteral("<b>Hawks</b>"), QStringLiteral("Hawks & Co"))
            .host(1, QStringLiteral("1"));
        builder.attend(1, 1).attend(1, 2);
        // Each score is stored both as the event's final and as its first score, and AA is their
        // sum. The full first name and the birthday are stored so that the key checks would notice
        // if a field for them were added.
        const auto gymnast = [&](int num, const char* first, const char* last, int gym, double vault, double bars) {
            builder.gymnast(1, num, gym, 1, QStringLiteral("5"), QStringLiteral("1"),
                            {{"First_Name", first},
                             {"Last_Name", last},
                             {"Birthday", QDate(2012, 5, 17)},
                             {"E1Final", vault},
                             {"E1S1", vault},
                             {"E2Final", bars},
                             {"E2S1", bars},
                             {"AA", vault + bars}});
        };
        // Berg and Cole tie on vault with 9.25 but belong to different gyms; bars and all-around
        // have no ties, so only the vault places can depend on the tie-break code.
        gymnast(101, "Ann", "Abel", 1, 9.5, 9.0);
        gymnast(102, "Bea", "Berg", 2, 9.25, 9.1);
        gymnast(103, "Cid", "Cole", 1, 9.25, 8.8);
        gymnast(104, "Dot", "Dahl", 2, 8.0, 9.3);
    }

    // On the boards: Abel's vault, then Berg's, now on the board; nothing on bars yet.
    static LiveSnapshot snapshot(const QString& session)
    {
        // Only the session code varies. The title stays fixed, so a test can pass a code that
        // matches no stored session and still get the same scores.
        LiveSession scored;
        scored.title = QStringLiteral("1 - Morning");
        scored.meetId = 1;
        scored.eventGroup = 1;
        scored.sessions = {session};
        // The second member is the score now on the board and the third the scores shown before
        // it, so Berg is "now" and Abel is under "shown".
        LiveEvent vault{QStringLiteral("VT"),
                        LiveScore{102, QStringLiteral("B Berg"), 9.25},
                        {LiveScore{101, QStringLiteral("A Abel"), 9.5}}};
        scored.events = {vault, LiveEvent{QStringLiteral("UB"), std::nullopt, {}}};
        LiveSnapshot snapshot;
        snapshot.generator = LiveSnapshot::Generator::Running;
        snapshot.sessions = {scored};
        // The time is given in UTC, so the expected "2026-03-07T14:05:09Z" does not depend on the
        // time zone of the machine running the tests.
        snapshot.changed = QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9), Qt::UTC);
        return snapshot;
    }

    // Builds a new document object on each call, so nothing carries over between rounds. The parse
    // check is an EXPECT because an ASSERT can't be used in a function that returns a value; after
    // a parse error the object is empty and the caller's own checks fail too.
    QJsonObject document(const LiveSnapshot& snapshot)
    {
        const QByteArray json = LiveFeedDocument(m_meet.get(), TeamOptions{}).build(snapshot);
        QJsonParseError error;
        const QJsonDocument parsed = QJsonDocument::fromJson(json, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
        return parsed.object();
    }

    // Declared before m_meet so that it is destroyed after it: the connection goes before the
    // scratch database that created it.
    std::unique_ptr<ScratchDatabase> m_scratch;
    std::unique_ptr<Database> m_meet;
};

} // namespace

// Runs the same snapshot under two codes. With "1" the two tied on 9.250 take place 2 and Dahl
// gets 4; with the empty code Dahl gets 3. All other expectations are the same in both rounds.
TEST_P(LiveFeed, ShowsTheScoresShownAndTheStandingsUnderTheMeetsTieBreakCode)
{
    const struct {
        const char* code;
        QStringList vault;
    } codes[] = {
        {"1",
         {"1|A Abel|Tigers|9.500", "2|B Berg|<b>Hawks</b>|9.250", "2|C Cole|Tigers|9.250",
          "4|D Dahl|<b>Hawks</b>|8.000"}},
        {"",
         {"1|A Abel|Tigers|9.500", "2|B Berg|<b>Hawks</b>|9.250", "2|C Cole|Tigers|9.250",
          "3|D Dahl|<b>Hawks</b>|8.000"}},
    };
    for (const auto& c : codes) {
        SCOPED_TRACE(c.code);
        // Must come before document(), which builds the standings from what the database holds at
        // that moment.
        m_meet->exec(QStringLiteral("update Host set TieBreak = ?"), {QString::fromLatin1(c.code)});
        const QJsonObject doc = document(snapshot(QStringLiteral("1")));
        EXPECT_EQ(keysOf(doc), keys({"version", "updated", "generator", "sessions"}));
        EXPECT_EQ(doc[QStringLiteral("version")].toInt(), 1);
        EXPECT_EQ(doc[QStringLiteral("updated")].toString(), QStringLiteral("2026-03-07T14:05:09Z"));
        EXPECT_EQ(doc[QStringLiteral("generator")].toString(), QStringLiteral("running"));
        const QJsonArray sessions = doc[QStringLiteral("sessions")].toArray();
        // The size is asserted because indexing an empty array is invalid; a failure here ends the
        // whole test, including the round for the next code.
        ASSERT_EQ(sessions.size(), 1);
        const QJsonObject session = sessions[0].toObject();
        EXPECT_EQ(keysOf(session), keys({"title", "events", "allAround", "teams", "standingsAvailable"}));
        EXPECT_EQ(session[QStringLiteral("title")].toString(), QStringLiteral("1 - Morning"));
        EXPECT_TRUE(session[QStringLiteral("standingsAvailable")].toBool());

        const QJsonArray events = session[QStringLiteral("events")].toArray();
        ASSERT_EQ(events.size(), 2);
        const QJsonObject vault = events[0].toObject();
        EXPECT_EQ(keysOf(vault), keys({"name", "now", "shown", "standings"}));
        EXPECT_EQ(vault[QStringLiteral("name")].toString(), QStringLiteral("VT"));
        // The snapshot's score has no gym. The document finds it in the database through number
        // 102, which SetUp gave to gym 2.
        const QJsonObject now = vault[QStringLiteral("now")].toObject();
        EXPECT_EQ(keysOf(now), keys({"num", "name", "gym", "score"}));
        EXPECT_EQ(now[QStringLiteral("num")].toInt(), 102);
        EXPECT_EQ(now[QStringLiteral("name")].toString(), QStringLiteral("B Berg"));
        EXPECT_EQ(now[QStringLiteral("gym")].toString(), QStringLiteral("<b>Hawks</b>"));
        EXPECT_EQ(now[QStringLiteral("score")].toString(), QStringLiteral("9.250"));
        const QJsonArray shown = vault[QStringLiteral("shown")].toArray();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].toObject()[QStringLiteral("gym")].toString(), QStringLiteral("Tigers"));
        // Cole and Dahl are not in the snapshot, so their rows show that the standings come from
        // the stored scores and not from what the boards have shown.
        EXPECT_EQ(rowsOf(vault[QStringLiteral("standings")].toArray()), c.vault);

        const QJsonObject bars = events[1].toObject();
        // isNull() is true only for an explicit null, not for an absent key, so "now" must be
        // written even when the board is empty.
        EXPECT_TRUE(bars[QStringLiteral("now")].isNull());
        EXPECT_EQ(rowsOf(bars[QStringLiteral("standings")].toArray()),
                  (QStringList{"1|D Dahl|<b>Hawks</b>|9.300", "2|B Berg|<b>Hawks</b>|9.100", "3|A Abel|Tigers|9.000",
                               "4|C Cole|Tigers|8.800"}));
        EXPECT_EQ(rowsOf(session[QStringLiteral("allAround")].toArray()),
                  (QStringList{"1|A Abel|Tigers|18.500", "2|B Berg|<b>Hawks</b>|18.350", "3|C Cole|Tigers|18.050",
                               "4|D Dahl|<b>Hawks</b>|17.300"}));
        // Tigers have 18.500 + 18.050 = 36.550 and Hawks 18.350 + 17.300 = 35.650.
        EXPECT_EQ(rowsOf(session[QStringLiteral("teams")].toArray()),
                  (QStringList{"1|Tigers|36.550", "2|<b>Hawks</b>|35.650"}));
        const QJsonArray teams = session[QStringLiteral("teams")].toArray();
        ASSERT_EQ(teams.size(), 2);
        EXPECT_EQ(keysOf(teams[0].toObject()), keys({"place", "team", "score"}));
    }
}

// Requests delimit their fields with brackets, so the code "1]" can't be put into one. The
// standings are then marked unavailable and left empty, while the board scores, which come from
// the snapshot, stay.
TEST_P(LiveFeed, ASessionNoRequestCanHoldStillShowsItsScores)
{
    const QJsonObject doc = document(snapshot(QStringLiteral("1]")));
    const QJsonObject session = doc[QStringLiteral("sessions")].toArray()[0].toObject();
    EXPECT_FALSE(session[QStringLiteral("standingsAvailable")].toBool());
    EXPECT_TRUE(session[QStringLiteral("allAround")].toArray().isEmpty());
    const QJsonObject vault = session[QStringLiteral("events")].toArray()[0].toObject();
    EXPECT_EQ(vault[QStringLiteral("now")].toObject()[QStringLiteral("name")].toString(), QStringLiteral("B Berg"));
}

// With a null database, number and name still come from the snapshot, but the gym is an empty
// string and the standings are marked unavailable.
TEST_P(LiveFeed, WithoutADatabaseTheScoresComeWithoutGymsOrStandings)
{
    const QByteArray json = LiveFeedDocument(nullptr, TeamOptions{}).build(snapshot(QStringLiteral("1")));
    const QJsonObject session =
        QJsonDocument::fromJson(json).object()[QStringLiteral("sessions")].toArray()[0].toObject();
    EXPECT_FALSE(session[QStringLiteral("standingsAvailable")].toBool());
    const QJsonObject now = session[QStringLiteral("events")].toArray()[0].toObject()[QStringLiteral("now")].toObject();
    EXPECT_EQ(now[QStringLiteral("num")].toInt(), 102);
    EXPECT_EQ(now[QStringLiteral("gym")].toString(), QString());
}

// Runs each TEST_P above once per engine. The engine's name becomes part of the test name, so it
// must be unique and made of characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Engines, LiveFeed, ::testing::ValuesIn(testEngines()),
                         [](const auto& info) { return engineName(info.param); });
