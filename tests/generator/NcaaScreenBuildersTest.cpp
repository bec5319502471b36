// The NCAA event and team screens read from a meet database, on every engine.
#include "MeetBuilder.h"
#include "ScratchDatabase.h"

#include "core/LiveScoreState.h"
#include "core/ScreenRecords.h"
#include "db/MeetTables.h"
#include "generator/NcaaEventScreenBuilder.h"
#include "generator/NcaaTeamScreenBuilder.h"

#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

namespace {

constexpr int Meet = 1;
constexpr int Group = 3;

// A gymnast's columns for one event: flagged, in the running order, judged with `score`.
MeetBuilder::Columns onEvent(int event, double score, int order = 1)
{
    return {{QStringLiteral("E%1Flag").arg(event), true},
            {QStringLiteral("E%1Order").arg(event), order},
            {QStringLiteral("E%1Final").arg(event), score},
            {QStringLiteral("E%1S1").arg(event), score}};
}

MeetBuilder::Columns merged(std::initializer_list<MeetBuilder::Columns> parts)
{
    MeetBuilder::Columns all;
    for (const MeetBuilder::Columns& part : parts)
        all.insert(part);
    return all;
}

// One row of a screen as "place|team|score" (and the name, which the team screen keeps).
QStringList rowsOf(const ResultsScreen& screen)
{
    QStringList rows;
    for (const ResultsRow& row : screen.Rows)
        rows << QStringLiteral("%1|%2|%3|%4").arg(row.Place, row.Team, row.Score, row.Name);
    return rows;
}

class NcaaScreens : public ::testing::TestWithParam<SqlEngine> {
protected:
    void SetUp() override
    {
        m_scratch = std::make_unique<ScratchDatabase>(GetParam());
        m_db = m_scratch->createMeetSchema();
        meet()
            .eventGroup(
                Group, QStringLiteral("NCAA W"),
                {QStringLiteral("Vault"), QStringLiteral("Bars"), QStringLiteral("Beam"), QStringLiteral("Floor")}, 0,
                5)
            .level(Group, QStringLiteral("D1"))
            .meet(Meet, QStringLiteral("Quad Meet"), Group)
            .session(Meet, QStringLiteral("1"), QStringLiteral("Quad"), Group)
            .session(Meet, QStringLiteral("O'B"), QStringLiteral("Quoted"), Group)
            .gym(1, QStringLiteral("State U"))
            .gym(2, QStringLiteral("Tech"))
            .gym(3, QStringLiteral("O'Malley"));
        m_liveScores.eventTeamCounts[0] = 4;
    }

    MeetBuilder meet() { return MeetBuilder(*m_db); }
    // A team member (Team1 given) of a gym in session 1 unless the columns say otherwise.
    void member(int num, int gym, const MeetBuilder::Columns& columns, const QString& session = QStringLiteral("1"))
    {
        MeetBuilder::Columns all{{QStringLiteral("Team1"), QStringLiteral("T%1").arg(gym)},
                                 {QStringLiteral("First_Name"), QStringLiteral("Ann")},
                                 {QStringLiteral("Last_Name"), QStringLiteral("No%1").arg(num)}};
        all.insert(columns);
        meet().gymnast(Meet, num, gym, Group, QStringLiteral("D1"), session, all);
    }
    static EventGroupRow group(int ncaaScores)
    {
        return EventGroupRow{
            Group, QStringLiteral("NCAA W"), 4, {"Vault", "Bars", "Beam", "Floor", "", ""}, ncaaScores};
    }
    NcaaEventScreen eventScreen(int event, int gym, int ncaaScores)
    {
        m_liveScores.eventTeams.at(event, 1) = EventTeam{gym, 0};
        NcaaEventScreen screen;
        NcaaEventScreenBuilder(*m_db, m_liveScores).build(Meet, group(ncaaScores), event, screen);
        return screen;
    }
    ResultsScreen teamScreen(int ncaaScores, const QString& session, bool synchronize = false)
    {
        ResultsScreen screen;
        screen.Title = QStringLiteral("old title");
        screen.EvName = QStringLiteral("old event");
        for (ResultsRow& row : screen.Rows)
            row = ResultsRow{QStringLiteral("9"), QStringLiteral("kept"), QStringLiteral("old"), QStringLiteral("0")};
        NcaaTeamScreenBuilder(*m_db).build(Meet, group(ncaaScores), session, synchronize, screen);
        return screen;
    }

    std::unique_ptr<ScratchDatabase> m_scratch;
    std::unique_ptr<Database> m_db;
    LiveScoreState m_liveScores;
};

} // namespace

TEST(NcaaEventScreenScores, AreRightAlignedAndCutToTheirWidth)
{
    const struct {
        double score;
        int width;
        const char* text;
    } cases[] = {
        {9.85, 6, " 9.850"}, {39.4, 7, " 39.400"},  {10.0, 6, "10.000"},   {0.0, 6, " 0.000"},
        {0.0, 7, "  0.000"}, {49.125, 6, "49.125"}, {197.7, 7, "197.700"}, {123.456, 6, "123.45"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NcaaEventScreenBuilder::screenScore(c.score, c.width), QLatin1String(c.text)) << c.score;
}

TEST_P(NcaaScreens, EventScreenListsTheFirstSixOfTheRunningOrder)
{
    // Eight on bars, entered out of running order; the fourth is not judged yet. The seventh
    // and eighth score best but are neither listed nor counted.
    const struct {
        int order;
        double score; // 0: not judged
    } lineUp[] = {{3, 9.7}, {1, 9.8}, {8, 10.0}, {2, 9.85}, {7, 9.95}, {4, 0.0}, {6, 9.6}, {5, 9.9}};
    int num = 100;
    for (const auto& g : lineUp) {
        MeetBuilder::Columns columns = onEvent(2, g.score, g.order);
        columns[QStringLiteral("Last_Name")] = QStringLiteral("O%1").arg(g.order);
        if (g.score == 0.0) {
            columns[QStringLiteral("E2Final")] = QVariant(QMetaType::fromType<double>());
            columns[QStringLiteral("E2S1")] = QVariant(QMetaType::fromType<double>());
        }
        if (g.order <= 2)
            columns.insert(onEvent(1, g.order == 1 ? 9.5 : 9.6));
        if (g.order == 3) // judged on beam but not flagged there: does not count
            columns.insert({{QStringLiteral("E3Final"), 9.9}, {QStringLiteral("E3S1"), 9.9}});
        if (g.order == 4)
            columns.insert(onEvent(4, 9.0));
        member(++num, 1, columns);
    }
    // Not on the team's line-up: scratched, without a team ID, another gym.
    member(201, 1, merged({onEvent(2, 10.0, 0), {{QStringLiteral("Scratched"), true}}}));
    member(202, 1, merged({onEvent(2, 10.0, 0), {{QStringLiteral("Team1"), QString()}}}));
    member(203, 2, onEvent(2, 10.0, 0));

    const NcaaEventScreen screen = eventScreen(2, 1, 5);
    EXPECT_EQ(screen.Team, QStringLiteral("State U"));
    EXPECT_EQ(screen.EvName, QStringLiteral("Bars"));
    QStringList lines;
    for (const NcaaEventLine& line : screen.Scores)
        lines << line.Name + QLatin1Char('=') + line.Score;
    EXPECT_EQ(lines, (QStringList{"Ann O1= 9.800", "Ann O2= 9.850", "Ann O3= 9.700", "Ann O4= ", "Ann O5= 9.900",
                                  "Ann O6= 9.600"}));
    EXPECT_EQ(m_liveScores.eventTeams.at(2, 1).Count, 6);
    // Best five of the six listed: 9.9 + 9.85 + 9.8 + 9.7 + 9.6.
    EXPECT_EQ(screen.EvScore, QStringLiteral("48.850"));
    // Plus vault 9.6 + 9.5 and floor 9.0; the unflagged beam score does not count.
    EXPECT_EQ(screen.TmScore, QStringLiteral(" 76.950"));
}

TEST_P(NcaaScreens, EventScreenCountsTheScoresThatCount)
{
    for (int num = 1; num <= 6; ++num)
        member(num, 3, merged({onEvent(1, 9.0, num), onEvent(2, 9.5, num)}));
    const struct {
        int ncaaScores;
        const char* evScore;
        const char* tmScore;
    } cases[] = {
        {0, "54.000", "111.000"}, {5, "45.000", " 92.500"},  {7, "54.000", "111.000"},
        {1, " 9.000", " 18.500"}, {-1, " 0.000", "  0.000"},
    };
    for (const auto& c : cases) {
        const NcaaEventScreen screen = eventScreen(1, 3, c.ncaaScores);
        EXPECT_EQ(screen.Team, QStringLiteral("O'Malley"));
        EXPECT_EQ(screen.EvScore, QLatin1String(c.evScore)) << c.ncaaScores;
        EXPECT_EQ(screen.TmScore, QLatin1String(c.tmScore)) << c.ncaaScores;
    }

    // One gymnast per event: 9.85 on vault is sent as " 9.850", the team's 39.4 as " 39.400".
    member(11, 2, onEvent(1, 9.85));
    member(12, 2, onEvent(2, 9.9));
    member(13, 2, onEvent(3, 9.8));
    member(14, 2, onEvent(4, 9.85));
    const NcaaEventScreen tech = eventScreen(1, 2, 1);
    EXPECT_EQ(tech.Scores[0].Score, QStringLiteral(" 9.850"));
    EXPECT_EQ(tech.Scores[1].Name, QStringLiteral(" "));
    EXPECT_EQ(tech.EvScore, QStringLiteral(" 9.850"));
    EXPECT_EQ(tech.TmScore, QStringLiteral(" 39.400"));
}

TEST_P(NcaaScreens, EventScreenWithoutAKnownTeam)
{
    const struct {
        int gym;
        const char* team;
    } cases[] = {{-1, ""}, {42, "Not Found"}};
    for (const auto& c : cases) {
        const NcaaEventScreen screen = eventScreen(4, c.gym, 5);
        EXPECT_EQ(screen.Team, QLatin1String(c.team));
        EXPECT_EQ(screen.EvName, QStringLiteral("Floor"));
        for (const NcaaEventLine& line : screen.Scores) {
            EXPECT_EQ(line.Name, QStringLiteral(" "));
            EXPECT_EQ(line.Score, QStringLiteral(" "));
        }
        EXPECT_EQ(screen.EvScore, QStringLiteral(" 0.000"));
        EXPECT_EQ(screen.TmScore, QStringLiteral("  0.000"));
    }
}

TEST_P(NcaaScreens, TeamScreenRanksTheTeamsOfTheSession)
{
    // Two count. State U: 19.0 on vault and 9.0 on bars; Tech: 18.0 on vault and 10.0 on
    // beam, the same 28.0; O'Malley competes in session O'B only.
    member(1, 1, onEvent(1, 9.5));
    member(2, 1, merged({onEvent(1, 9.5), onEvent(2, 9.0)}));
    member(3, 1, merged({onEvent(2, 10.0), {{QStringLiteral("Team1"), QString()}}}));
    member(4, 2, merged({onEvent(1, 9.0), onEvent(3, 10.0)}));
    member(5, 2, onEvent(1, 9.0));
    member(6, 2, merged({onEvent(1, 10.0), {{QStringLiteral("Scratched"), true}}}));
    member(7, 3, onEvent(4, 9.9), QStringLiteral("O'B"));

    const ResultsScreen all = teamScreen(2, QString());
    EXPECT_EQ(all.ResType, 1);
    EXPECT_TRUE(all.Title.isEmpty());
    EXPECT_TRUE(all.EvName.isEmpty());
    EXPECT_EQ(rowsOf(all), (QStringList{"1|State U|28.000|kept", "1|Tech|28.000|kept", "3|O'Malley|9.900|kept",
                                        "|||kept", "|||kept", "|||kept", "|||kept"}));

    const struct {
        const char* session;
        QStringList firstRows;
    } sessions[] = {
        {"1", {"1|State U|28.000|kept", "1|Tech|28.000|kept", "|||kept"}},
        {"O'B", {"1|O'Malley|9.900|kept", "|||kept"}},
        {"x' or '1'='1", {"|||kept"}},
    };
    for (const auto& s : sessions)
        EXPECT_EQ(rowsOf(teamScreen(2, QString::fromLatin1(s.session))).mid(0, s.firstRows.size()), s.firstRows)
            << s.session;
}

TEST_P(NcaaScreens, TeamScreenReadsSquadsAndJudgedScores)
{
    // State U, squad "b" on its first row: five flagged on vault, three of them judged; one
    // judged on beam without the flag. Tech has no squad: "A".
    for (int num = 1; num <= 5; ++num) {
        MeetBuilder::Columns columns = onEvent(1, 9.0 + num * 0.1, num);
        if (num > 3)
            columns.remove(QStringLiteral("E1S1"));
        columns[QStringLiteral("Squad")] = num == 1 ? QStringLiteral("b") : QStringLiteral("Q");
        member(num, 1, columns);
    }
    member(6, 1, {{QStringLiteral("E3Final"), 9.9}, {QStringLiteral("E3S1"), 9.9}});
    member(7, 2, onEvent(2, 9.0));

    const QList<NcaaTeamInfo> teams = NcaaTeamScreenBuilder(*m_db).readTeams(Meet, group(5), QString());
    ASSERT_EQ(teams.size(), 2);
    EXPECT_EQ(teams[0].GymID, 1);
    EXPECT_EQ(teams[0].Squad, QStringLiteral("b"));
    EXPECT_EQ(teams[0].ScoredCount, (std::array<int, 6>{3, 0, 0, 0, 0, 0}));
    // As the columns hold them: 4-byte floats.
    EXPECT_EQ(teams[0].Best[0].scores(),
              (std::array<double, 6>{9.5, double(9.4f), double(9.3f), double(9.2f), double(9.1f), 0.0}));
    EXPECT_EQ(teams[0].Best[2].scores(), (std::array<double, 6>{}));
    EXPECT_EQ(teams[1].GymID, 2);
    EXPECT_EQ(teams[1].Squad, QStringLiteral("A"));
    EXPECT_EQ(teams[1].ScoredCount, (std::array<int, 6>{0, 1, 0, 0, 0, 0}));
}

TEST_P(NcaaScreens, SynchronisedTeamScreenFollowsEachSquadsRotation)
{
    // Two count. State U (squad A) has finished vault and begun bars; Tech (squad B) has
    // finished bars and begun beam. Both count one complete event and one score of the next.
    member(1, 1, merged({onEvent(1, 9.0), onEvent(2, 9.8), {{QStringLiteral("Squad"), QStringLiteral("A")}}}));
    member(2, 1, onEvent(1, 9.0));
    member(3, 1, onEvent(2, 9.7)); // flagged on bars, not judged yet
    m_db->exec(QStringLiteral("update Gymnasts set E2S1 = NULL where Num = 3"));
    member(4, 2, merged({onEvent(2, 9.5), onEvent(3, 9.9), {{QStringLiteral("Squad"), QStringLiteral("B")}}}));
    member(5, 2, merged({onEvent(2, 9.5), onEvent(1, 10.0)}));
    m_db->exec(QStringLiteral("update Gymnasts set E1S1 = NULL, E1Final = NULL where Num = 5"));

    EXPECT_EQ(rowsOf(teamScreen(2, QString(), true)).mid(0, 3),
              (QStringList{"1|Tech|28.900|kept", "2|State U|27.800|kept", "|||kept"}));
    // Plain: State U adds both bars scores, 18.0 + 19.5.
    EXPECT_EQ(rowsOf(teamScreen(2, QString(), false)).mid(0, 2),
              (QStringList{"1|State U|37.500|kept", "2|Tech|28.900|kept"}));
}

TEST_P(NcaaScreens, ScoresAreTheFloatsTheColumnsHold)
{
    // 9.8135, written as the double a writer may store, is the float 9.81350040435791: shown
    // and added as 9.814, like the 9.814 beside it, on every engine.
    member(1, 1, merged({onEvent(1, 9.8135, 1), onEvent(2, 9.8135, 1)}));
    member(2, 1, merged({onEvent(1, 9.814, 2), onEvent(2, 9.814, 2)}));
    const NcaaEventScreen screen = eventScreen(1, 1, 5);
    EXPECT_EQ(screen.Scores[0].Score, QStringLiteral(" 9.814"));
    EXPECT_EQ(screen.EvScore, QStringLiteral("19.628"));
    EXPECT_EQ(screen.TmScore, QStringLiteral(" 39.256"));
    EXPECT_EQ(rowsOf(teamScreen(5, QString())).mid(0, 1), QStringList{"1|State U|39.256|kept"});
}

TEST_P(NcaaScreens, TeamScreenTakesTheFirstTwentyGyms)
{
    for (int gym = 4; gym <= 22; ++gym)
        meet().gym(gym, QStringLiteral("Gym %1").arg(gym));
    for (int gym = 1; gym <= 22; ++gym)
        member(gym, gym, onEvent(1, gym > 20 ? 10.0 : 8.0 + gym * 0.05));

    QStringList expected;
    for (int gym = 20; gym > 13; --gym)
        expected << QStringLiteral("%1|Gym %2|%3|kept").arg(21 - gym).arg(gym).arg(8.0 + gym * 0.05, 0, 'f', 3);
    EXPECT_EQ(rowsOf(teamScreen(5, QString())), expected) << "gyms 21 and 22 are past the twentieth";
}

INSTANTIATE_TEST_SUITE_P(Engines, NcaaScreens, ::testing::ValuesIn(testEngines()),
                         [](const auto& info) { return engineName(info.param); });
