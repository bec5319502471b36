// The tables behind the results window's choices on every database engine, with session
// codes, levels and team IDs that hold a quote.
#include "results/ResultChoiceTables.h"

#include "MeetBuilder.h"
#include "ScratchDatabase.h"

#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

namespace {

// One field of every row.
template <typename Row, typename Field>
QStringList column(const QList<Row>& rows, Field field)
{
    // The field is a pointer to a member, such as &LevelRow::Level, so one helper serves every row
    // type whose member is a string. The order of the rows is kept, which lets the tests check
    // sorting too.
    QStringList values;
    for (const Row& row : rows)
        values << row.*field;
    return values;
}

// Holds no state; it only carries the engine parameter, and the test creates its own database.
class ResultChoiceTablesTest : public ::testing::TestWithParam<SqlEngine> {};

} // namespace

// Fills two meets and reads every table from the same data. Meet 2 is there to show that its rows
// stay out of the answers for meet 1.
TEST_P(ResultChoiceTablesTest, ChoicesNarrowByQuotedSessionsAndLevels)
{
    // Declared before the connection so that it outlives it.
    ScratchDatabase scratch(GetParam());
    const auto db = scratch.createMeetSchema();
    MeetBuilder meet(*db);
    // The levels are added as 5, 6', 4 and the gyms with "Zed Gym" first, so the sorted lists
    // expected below can't come from insertion order. "alpha Gym" before "Zed Gym" also needs a
    // sort that ignores case, as a plain byte order puts "Z" before "a".
    meet.eventGroup(1, QStringLiteral("Women"), {"VT", "UB", "BB", "FX"}, 1)
        .level(1, QStringLiteral("5"), QStringLiteral("05"))
        .level(1, QStringLiteral("6'"), QStringLiteral("06"))
        .level(1, QStringLiteral("4"), QStringLiteral("04"))
        .meet(1, QStringLiteral("Open"), 1)
        .meet(2, QStringLiteral("Other"), 1)
        .session(1, QStringLiteral("1"), QStringLiteral("Morning"), 1)
        .session(1, QStringLiteral("2'"), QStringLiteral("Evening"), 1)
        .gym(1, QStringLiteral("Zed Gym"))
        .gym(2, QStringLiteral("alpha Gym"));
    // Zed Gym attends both meets, yet must be listed once for meet 1.
    for (const auto& [meetId, gymId, shortName] : {std::tuple{1, 1, "Zed Gym"}, {1, 2, "alpha Gym"}, {2, 1, "Zed Gym"}})
        meet.row(QStringLiteral("Attend"), {{QStringLiteral("MeetID"), meetId},
                                            {QStringLiteral("GymID"), gymId},
                                            {QStringLiteral("Short_Name"), QString::fromLatin1(shortName)}});
    const auto gymnast = [&](int num, const QString& level, const QString& session, const QString& team) {
        meet.gymnast(1, num, 1, 1, level, session, {{QStringLiteral("Team1"), team}});
    };
    // Gymnasts 2 and 4 share level, session and team, so a list of team IDs that did not drop
    // duplicates would show B' twice.
    gymnast(1, QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("A"));
    gymnast(2, QStringLiteral("6'"), QStringLiteral("2'"), QStringLiteral("B'"));
    gymnast(3, QStringLiteral("4"), QStringLiteral("2'"), QStringLiteral("C"));
    gymnast(4, QStringLiteral("6'"), QStringLiteral("2'"), QStringLiteral("B'"));
    // Team X exists only in meet 2 and must not turn up among the team IDs of meet 1.
    meet.gymnast(2, 5, 1, 1, QStringLiteral("5"), QStringLiteral("1"),
                 {{QStringLiteral("Team1"), QStringLiteral("X")}});
    meet.row(QStringLiteral("AgeDate"), {{QStringLiteral("EventID"), 1},
                                         {QStringLiteral("Level"), QStringLiteral("6'")},
                                         {QStringLiteral("MeetID"), 1},
                                         {QStringLiteral("Age_Date"), QDate(2010, 8, 31)}});
    // Serves both age group tables. The Session column is added only when a session is given, so
    // AgeGrp rows are written without one.
    const auto ageGroup = [&](const QString& table, int ageId, const QString& name, int low,
                              std::optional<QString> session) {
        MeetBuilder::Columns columns{
            {QStringLiteral("EventID"), 1},       {QStringLiteral("Level"), QStringLiteral("6'")},
            {QStringLiteral("MeetID"), 1},        {QStringLiteral("AgeID"), ageId},
            {QStringLiteral("Name"), name},       {QStringLiteral("Low_Age"), low},
            {QStringLiteral("High_Age"), low + 1}};
        if (session)
            columns.insert(QStringLiteral("Session"), *session);
        meet.row(table, columns);
    };
    // Senior has the lower AgeID and is stored first, but Junior is expected first, so the order
    // follows neither the ID nor the insertion.
    ageGroup(QStringLiteral("AgeGrp"), 1, QStringLiteral("Senior"), 13, std::nullopt);
    ageGroup(QStringLiteral("AgeGrp"), 2, QStringLiteral("Junior"), 10, std::nullopt);
    ageGroup(QStringLiteral("SessAgeGrp"), 1, QStringLiteral("Late"), 11, QStringLiteral("2'"));

    ResultChoiceTables tables(*db);
    EXPECT_EQ(column(tables.meets(), &ResultMeetRow::Name), QStringList({"Open", "Other"}));
    ASSERT_EQ(tables.eventGroups().size(), 1);
    EXPECT_EQ(tables.eventGroups().at(0).EventNames.at(3), QStringLiteral("FX"));
    EXPECT_EQ(tables.sessions(1), QStringList({"1", "2'"}));
    EXPECT_EQ(column(tables.attendingGyms(1), &AttendingGymRow::Short_Name), QStringList({"alpha Gym", "Zed Gym"}));

    // An empty session list means no narrowing. Session 2' leaves out level 5, whose only gymnast
    // in meet 1 is in session 1.
    EXPECT_EQ(column(tables.levels(1, 1, {}), &LevelRow::Level), QStringList({"4", "5", "6'"}));
    EXPECT_EQ(column(tables.levels(1, 1, {QStringLiteral("2'")}), &LevelRow::Level), QStringList({"4", "6'"}));
    // No session has this code, so no level may come back. Pasted into the SQL text, its quotes
    // would end the literal and the "or" would match every row; it has to be compared as one
    // value.
    EXPECT_EQ(column(tables.levels(1, 1, {QStringLiteral("1' or '1'='1")}), &LevelRow::Level), QStringList());

    // The first argument picks the team column, 1 for Team1 and 2 for Team2. Four gymnasts give
    // three IDs here, and session 2' with level 6' leaves gymnasts 2 and 4, both B'.
    EXPECT_EQ(tables.teamIds(1, 1, 1, {}, {}), QStringList({"A", "B'", "C"}));
    EXPECT_EQ(tables.teamIds(1, 1, 1, {QStringLiteral("2'")}, {QStringLiteral("6'")}), QStringList({"B'"}));
    EXPECT_TRUE(tables.teamIds(2, 1, 1, {}, {}).isEmpty()) << "no gymnast has a Team2";

    EXPECT_EQ(column(tables.ageGroups(1, 1, QStringLiteral("6'")), &AgeGroupRecord::Name),
              QStringList({"Junior", "Senior"}));
    // Given a session, the groups come from SessAgeGrp instead of AgeGrp, so Junior and Senior are
    // not mixed in with Late.
    EXPECT_EQ(column(tables.ageGroups(1, 1, QStringLiteral("6'"), QStringLiteral("2'")), &AgeGroupRecord::Name),
              QStringList({"Late"}));
    EXPECT_EQ(tables.sessionAgeGroupCount(1, QStringLiteral("2'"), 1, QStringLiteral("6'")), 1);
    EXPECT_EQ(tables.sessionAgeGroupCount(1, QStringLiteral("1"), 1, QStringLiteral("6'")), 0);
    EXPECT_EQ(tables.ageDate(1, QStringLiteral("6'"), 1), QDate(2010, 8, 31));
    // Only level 6' has an AgeDate row; a level without one gives no value rather than an invalid
    // date.
    EXPECT_EQ(tables.ageDate(1, QStringLiteral("5"), 1), std::nullopt);
}

// Without this instantiation the TEST_P above would not run on any engine.
INSTANTIATE_TEST_SUITE_P(Engines, ResultChoiceTablesTest, ::testing::ValuesIn(testEngines()),
                         [](const auto& info) { return engineName(info.param); });
