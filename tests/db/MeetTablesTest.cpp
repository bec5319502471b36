#include "db/MeetTables.h"

#include "MeetBuilder.h"
#include "ScratchDatabase.h"

#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

class MeetTablesTest : public ::testing::TestWithParam<SqlEngine> {
protected:
    MeetTablesTest() : scratch(GetParam()), db(scratch.createMeetSchema()), meets(*db) {}

    ScratchDatabase scratch;
    std::unique_ptr<Database> db;
    MeetBuilder meets;
};

TEST_P(MeetTablesTest, ReadsMeetsEventGroupsAndTheSessionsOfAMeet)
{
    meets
        .eventGroup(7, QStringLiteral("Men"),
                    {QStringLiteral("Floor"), QStringLiteral("Pommel"), QStringLiteral("Rings"),
                     QStringLiteral("Vault"), QStringLiteral("PBars"), QStringLiteral("HBar")},
                    0, 5)
        .eventGroup(3, QStringLiteral("Women"),
                    {QStringLiteral("Vault"), QStringLiteral("Bars"), QStringLiteral("Beam"), QStringLiteral("Floor")})
        .meet(20, QStringLiteral("Spring Open"), 3)
        .meet(10, QStringLiteral("Winter Classic"), 7)
        .session(20, QStringLiteral("2"), QStringLiteral("Sunday"), 3)
        .session(20, QStringLiteral("1"), QStringLiteral("Saturday's"), 3)
        .session(10, QStringLiteral("9"), QStringLiteral("Other meet"), 7)
        .host(20);

    MeetTables tables;
    tables.open(*db);
    ASSERT_EQ(tables.meets().size(), 2);
    EXPECT_EQ(tables.meets().first().Name, QStringLiteral("Winter Classic"));
    EXPECT_EQ(tables.findMeet(20)->Def_EventID, 3);
    ASSERT_EQ(tables.eventGroups().size(), 2);
    const EventGroupRow* men = tables.findEventGroup(7);
    ASSERT_NE(men, nullptr);
    EXPECT_EQ(men->Group, QStringLiteral("Men"));
    EXPECT_EQ(men->NumEvents, 6);
    EXPECT_EQ(men->NCAAScores, 5);
    EXPECT_EQ(men->EventNames.at(5), QStringLiteral("HBar"));
    EXPECT_EQ(tables.findEventGroup(3)->EventNames.at(4), QString());
    EXPECT_EQ(tables.meetToSelect(), 20);

    const QList<SessionRow> sessions = MeetTables::readSessions(*db, 20);
    ASSERT_EQ(sessions.size(), 2);
    EXPECT_EQ(sessions.at(0).Session, QStringLiteral("1"));
    EXPECT_EQ(sessions.at(0).Desc, QStringLiteral("Saturday's"));
    EXPECT_EQ(sessions.at(1).Session, QStringLiteral("2"));

    tables.close();
    EXPECT_TRUE(tables.meets().isEmpty());
    EXPECT_FALSE(tables.meetToSelect());
}

TEST_P(MeetTablesTest, TheMeetToSelectFollowsHostAndFallsBackToTheFirst)
{
    meets.eventGroup(1, QStringLiteral("Women"), {QStringLiteral("Vault")}).meet(5, QStringLiteral("Only"), 1);
    MeetTables tables;
    tables.open(*db);
    EXPECT_FALSE(tables.meetToSelect()) << "Host has no row";

    meets.host(99);
    tables.open(*db);
    EXPECT_EQ(tables.meetToSelect(), 5) << "LastMeet names no meet: the first one stays";
}

INSTANTIATE_TEST_SUITE_P(Engines, MeetTablesTest, ::testing::ValuesIn(testEngines()),
                         [](const auto& info) { return engineName(info.param); });

TEST(EventGroupRow, ShowsNoMoreRowsThanThereAre)
{
    for (const auto& [numEvents, shown] :
         {std::pair{4, 4}, std::pair{6, 6}, std::pair{9, 6}, std::pair{0, 0}, std::pair{-1, 0}, std::pair{32767, 6}}) {
        EventGroupRow group;
        group.NumEvents = numEvents;
        EXPECT_EQ(group.shownEvents(), shown) << numEvents;
    }
}
