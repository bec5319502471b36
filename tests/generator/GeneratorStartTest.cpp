// Start's database steps: registration, NCAA reset, dual-session checks, captured settings.
#include "generator/GeneratorStart.h"

#include "ScratchDatabase.h"
#include "SmallMeet.h"

#include "core/LiveScoreState.h"

#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

namespace {

// Builds a request for meet 1. The second group and session can be left out for starts with a
// single generator.
StartRequest request(bool dual, int group1, const QString& session1, int group2 = 0, const QString& session2 = {})
{
    return StartRequest{1, dual, {GeneratorRequest{group1, session1}, GeneratorRequest{group2, session2}}};
}

// Runs its tests once per database engine, each on a newly created meet schema. The second meet
// added in SetUp has a session "9" that meet 1 lacks, so a lookup that ignored the meet would find
// it.
class GeneratorStarting : public ::testing::TestWithParam<SqlEngine> {
protected:
    void SetUp() override
    {
        m_scratch = std::make_unique<ScratchDatabase>(GetParam());
        m_db = m_scratch->createMeetSchema();
        MeetBuilder meet(*m_db);
        addSmallMeet(meet)
            .meet(2, QStringLiteral("Fall Open"), 1)
            .session(2, QStringLiteral("9"), QStringLiteral("Other meet"), 1);
    }

    int registrations()
    {
        // A count query returns exactly one row, so the result of next is not checked.
        ResultSet rows = m_db->query(QStringLiteral("select count(*) from ScoreApps where AppID = 3"));
        rows.next();
        return rows.int32(0);
    }

    // Declared before m_db so that it is destroyed after it: the connection closes before the
    // scratch database goes.
    std::unique_ptr<ScratchDatabase> m_scratch;
    std::unique_ptr<Database> m_db;
    LiveScoreState m_liveScores;
};

} // namespace

// Needs no database. A missing session is reported before equal ones, so two empty sessions of one
// group give the "required" message for generator 1. The same session is allowed in different
// groups, and "a" and "A" are different sessions.
TEST(DualSessionCheck, RefusesMissingOrEqualSessionsOfOneGroup)
{
    const QString needed = GeneratorStart::sessionRequiredMessage();
    const QString differ = GeneratorStart::sessionsMustDifferMessage();
    const struct {
        StartRequest request;
        QString message; // empty: accepted
        // Number of the generator to focus, counted from 1; the 0 of accepted rows is not
        // compared.
        int focus;
    } cases[] = {
        {request(true, 1, {}, 2, QStringLiteral("2")), needed, 1},
        {request(true, 1, {}, 1, {}), needed, 1},
        {request(true, 1, QStringLiteral("1"), 2, {}), needed, 2},
        {request(true, 1, QStringLiteral("1"), 1, QStringLiteral("1")), differ, 1},
        {request(true, 1, QStringLiteral("1"), 2, QStringLiteral("1")), {}, 0},
        {request(true, 1, QStringLiteral("1"), 1, QStringLiteral("2")), {}, 0},
        {request(true, 1, QStringLiteral("a"), 1, QStringLiteral("A")), {}, 0},
    };
    for (const auto& c : cases) {
        const std::optional<StartRefusal> refusal = GeneratorStart::checkDualSessions(c.request);
        SCOPED_TRACE(c.request.generators[0].primarySession.toStdString() + " / "
                     + c.request.generators[1].primarySession.toStdString());
        if (c.message.isEmpty()) {
            EXPECT_FALSE(refusal.has_value());
        } else {
            ASSERT_TRUE(refusal.has_value());
            EXPECT_EQ(refusal->message, c.message);
            EXPECT_EQ(refusal->focusGenerator, c.focus);
        }
    }
}

TEST_P(GeneratorStarting, RegistersThisProgramOnceAndLeavesOtherRowsAlone)
{
    // A row of another program, which must still be there with its name after registration.
    MeetBuilder(*m_db).scoreApp(1, QStringLiteral("Kestrova"));
    GeneratorStart start(*m_db, m_liveScores);
    EXPECT_FALSE(start.run(request(false, 1, {})).has_value());
    // The second start finds row 3 and must not add another.
    EXPECT_FALSE(start.run(request(false, 1, {})).has_value());
    EXPECT_EQ(registrations(), 1);
    ResultSet rows = m_db->query(QStringLiteral("select AppID, AppName from ScoreApps order by AppID"));
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.text(1), QStringLiteral("Kestrova"));
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.int32(0), 3);
    EXPECT_EQ(rows.text(1), QStringLiteral("Lumivane"));

    // Even under another name, the row is recognised by its AppID.
    m_db->exec(QStringLiteral("update ScoreApps set AppName = 'Scoreboards' where AppID = 3"));
    start.run(request(false, 1, {}));
    EXPECT_EQ(registrations(), 1) << "an existing row 3 is never rewritten";
}

TEST_P(GeneratorStarting, CapturesTitleAndEventNamesOfEachGenerator)
{
    // headings counts from 0, so this is generator 2's, filled in to show that a start without
    // dual leaves it alone.
    m_liveScores.headings[1].Title = QStringLiteral("kept");
    ASSERT_FALSE(GeneratorStart(*m_db, m_liveScores).run(request(false, 1, QStringLiteral("1"))).has_value());
    // The title is the session, " - " and the session's name. Event names past the group's four
    // stay empty.
    EXPECT_EQ(m_liveScores.headings[0].Title, QStringLiteral("1 - Morning"));
    EXPECT_EQ(m_liveScores.headings[0].NumEvents, 4);
    EXPECT_EQ(m_liveScores.headings[0].EventNames, (std::array<QString, 6>{"Vault", "Bars", "Beam", "Floor", "", ""}));
    EXPECT_EQ(m_liveScores.headings[1].Title, QStringLiteral("kept")) << "generator 2 untouched without dual";

    // The groups are swapped, so generator 1 goes from four events to six and its old values have
    // to be replaced. The apostrophe in the session would end a quoted SQL text early if it were
    // pasted into the query.
    ASSERT_FALSE(GeneratorStart(*m_db, m_liveScores)
                     .run(request(true, 2, QStringLiteral("O'B"), 1, QStringLiteral("1")))
                     .has_value());
    EXPECT_EQ(m_liveScores.headings[0].Title, QStringLiteral("O'B - Quoted"));
    EXPECT_EQ(m_liveScores.headings[0].NumEvents, 6);
    EXPECT_EQ(m_liveScores.headings[0].EventNames[5], QStringLiteral("HB"));
    EXPECT_EQ(m_liveScores.headings[1].Title, QStringLiteral("1 - Morning"));
    EXPECT_EQ(m_liveScores.headings[1].NumEvents, 4);
}

TEST_P(GeneratorStarting, TitleStaysEmptyWithoutASessionRowOfTheMeet)
{
    // GROUP is a reserved word in SQL, so the column name goes through SqlDialect::name.
    m_db->exec(QStringLiteral("insert into Events (EventID, %1, NumEvents, Event6) values (9, 'Odd', 11, 'Last')")
                   .arg(SqlDialect::name(QStringLiteral("Group"))));
    // No session, a session only meet 2 has, and a text that would match every row if it were read
    // as SQL instead of as a value.
    for (const QString& session : {QString(), QStringLiteral("9"), QStringLiteral("x' or '1'='1")}) {
        const GeneratorHeading settings = GeneratorStart::captureSettings(*m_db, 1, {9, session});
        EXPECT_TRUE(settings.Title.isEmpty()) << session.toStdString();
        EXPECT_EQ(settings.NumEvents, 6) << "a group claiming eleven events is taken as six";
        EXPECT_EQ(settings.EventNames[5], QStringLiteral("Last"));
    }
    // Title and events are looked up separately: group 42 does not exist, which gives 0 events,
    // yet the session still supplies its title.
    const GeneratorHeading noGroup = GeneratorStart::captureSettings(*m_db, 1, {42, QStringLiteral("1")});
    EXPECT_EQ(noGroup.Title, QStringLiteral("1 - Morning"));
    EXPECT_EQ(noGroup.NumEvents, 0);
}

TEST_P(GeneratorStarting, ResetsTheNcaaBookAndCountsTheEventsInUse)
{
    // Leftovers in both generators' books; the start below is not dual and still has to clear
    // both.
    m_liveScores.eventTeams.at(2, 1) = {7, 3};
    m_liveScores.eventTeams.at(6, 2) = {8, 1};
    GeneratorStart(*m_db, m_liveScores).run(request(false, 1, {}));
    EXPECT_EQ(m_liveScores.eventTeams.at(2, 1).GymID, -1);
    EXPECT_EQ(m_liveScores.eventTeams.at(6, 2).GymID, -1);
    // Group 1 has four events. Generator 2 is not in use and counts 0 until the dual start below
    // gives it the six of group 2.
    EXPECT_EQ(m_liveScores.eventTeamCounts, (std::array<int, 2>{4, 0}));

    GeneratorStart(*m_db, m_liveScores).run(request(true, 1, QStringLiteral("1"), 2, QStringLiteral("1")));
    EXPECT_EQ(m_liveScores.eventTeamCounts, (std::array<int, 2>{4, 6}));
}

// Pins the order of the steps in run: registration and reset come before the session check,
// capturing the headings after it. A refused start has therefore already changed the database and
// the book.
TEST_P(GeneratorStarting, ARefusalComesAfterRegistrationAndResetButCapturesNothing)
{
    m_liveScores.eventTeams.at(1, 1) = {7, 0};
    m_liveScores.headings[0].Title = QStringLiteral("before");
    const std::optional<StartRefusal> refusal =
        GeneratorStart(*m_db, m_liveScores).run(request(true, 1, QStringLiteral("1"), 1, QStringLiteral("1")));
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->message, GeneratorStart::sessionsMustDifferMessage());
    EXPECT_EQ(registrations(), 1);
    EXPECT_EQ(m_liveScores.eventTeams.at(1, 1).GymID, -1);
    // Generator 2 would also count four events for group 1; the 0 shows that the refusal came
    // before its turn.
    EXPECT_EQ(m_liveScores.eventTeamCounts, (std::array<int, 2>{4, 0}));
    EXPECT_EQ(m_liveScores.headings[0].Title, QStringLiteral("before"));
}

// Names each run after its engine, so a failure shows which database it happened on.
INSTANTIATE_TEST_SUITE_P(Engines, GeneratorStarting, ::testing::ValuesIn(testEngines()),
                         [](const auto& info) { return engineName(info.param); });
