// The team ranking of a meet: which gymnasts form which team, which scores count,
// the team deduction, and the order and tie statuses of the totals.
#include "RankingFixture.h"

#include "tiebreak/RankingError.h"

using namespace lumivane;
using namespace lumivane::test;

namespace {

using TeamRankingTest = RankingTest;

// Throws for a team that isn't there, which fails the test at once instead of letting it read past
// the end. The reference points into the list and is good only while that list is unchanged. Teams
// formed by ID are looked up with gym -1.
const RankedTeam& teamOf(const QList<RankedTeam>& teams, int gymId, const QString& team)
{
    const auto found = std::find_if(teams.begin(), teams.end(),
                                    [&](const auto& rec) { return rec.GymID == gymId && rec.Team == team; });
    if (found == teams.end())
        throw std::runtime_error("team not ranked");
    return *found;
}

TEST_P(TeamRankingTest, CountsTheBestScoresAndPassesOverGymnastsNotFlaggedForTheEvent)
{
    // Gym 1 on event 1; the best score is not flagged for the event.
    gymnast(1, 1, {{"E1Final", 9.5}, {"E1Flag", false}});
    gymnast(2, 1, {{"E1Final", 9.4}, {"E1Flag", true}});
    gymnast(3, 1, {{"E1Final", 9.3}, {"E1Flag", true}});
    gymnast(4, 1, {{"E1Final", 9.2}, {"E1Flag", true}});
    gymnast(5, 1, {{"E1Final", 9.1}, {"E1Flag", true}});
    // Gym 2: a score of 0 takes a counting place but adds nothing.
    gymnast(6, 2, {{"E1Final", 9.0}, {"E1Flag", true}});
    gymnast(7, 2, {{"E1Final", 0.0}, {"E1Flag", true}});
    gymnast(8, 2, {{"E1Final", 0.0}, {"E1Flag", true}});
    // Gym 3 has nothing but zeros: no team.
    gymnast(9, 3, {{"E1Final", 0.0}, {"E1Flag", true}});

    struct Case {
        int scoresToCount;
        bool ncaaMode;
        double gym1;
    };
    // Gym 1 with three counting scores gives 9.5 + 9.4 + 9.3 = 28.2. In ncaaMode the unflagged 9.5
    // is passed over, leaving 9.4 + 9.3 + 9.2 = 27.9. A count of 0 means that every score counts:
    // 46.5, or 37.0 without the 9.5. Gym 2 stays at 9.0 in each case.
    for (const Case& c :
         {Case{3, false, 28.2}, Case{3, true, 27.9}, Case{0, false, 46.5}, Case{0, true, 37.0}, Case{1, true, 9.4}}) {
        TeamRankingRequest request = teamRequest();
        request.scoresToCount = c.scoresToCount;
        request.ncaaMode = c.ncaaMode;
        const auto& teams = rank(request);
        expectRanking(teams, {{"1/*", 0}, {"2/*", 0}});
        EXPECT_EQ(teamOf(teams, 1, "*").Total, c.gym1) << c.scoresToCount << " " << c.ncaaMode;
        // The array elements not listed are zero, so this also checks that the five other events
        // added nothing.
        EXPECT_EQ(teamOf(teams, 1, "*").EventTotal, (std::array<double, 6>{c.gym1}));
        EXPECT_EQ(teamOf(teams, 2, "*").Total, 9.0);
    }
}

TEST_P(TeamRankingTest, AGymnastWithoutAGymIsInNoTeam)
{
    gymnast(1, 1, {{"E1Final", 9.0}, {"Team1", "A"}});
    gymnast(2, 2, {{"E1Final", 9.5}, {"Team1", "A"}, {"AA", 9.5}});
    gymnast(3, 2, {{"E1Final", 9.9}, {"Team1", "A"}, {"AA", 9.9}});
    // The fixture's helper asks for a gym number, so the gym is set to null afterwards.
    m_meet->exec(QStringLiteral("update Gymnasts set Gym = null where Num in (2, 3)"));

    for (const auto designation : {TeamRankingRequest::ByGym, TeamRankingRequest::ById, TeamRankingRequest::ByAA}) {
        TeamRankingRequest request = teamRequest();
        request.designation = designation;
        // Only teams by ID need the column here. All three gymnasts have "A" in it, so if the two
        // without a gym were let in, the total would be 28.4 instead of 9.0.
        if (designation == TeamRankingRequest::ById)
            request.teamField = 1;
        const auto& teams = rank(request);
        ASSERT_EQ(teams.size(), 1) << designation;
        EXPECT_EQ(teams.first().Total, 9.0) << designation;
        // A team formed by ID belongs to no single gym and has -1 in place of one.
        EXPECT_EQ(teams.first().GymID, designation == TeamRankingRequest::ById ? -1 : 1);
    }
}

TEST_P(TeamRankingTest, ByGymWithATeamFieldSplitsAGymAndEachTeamStartsFromItsDeduction)
{
    // Deductions are stored as negative numbers and added to the total.
    m_builder->attend(Meet, 1, -0.5).attend(Meet, 4, -1.0);
    gymnast(1, 1, {{"Team2", "X"}, {"E1Final", 9.0}});
    gymnast(2, 1, {{"Team2", "X"}, {"E1Final", 8.0}});
    gymnast(3, 1, {{"Team2", "Y"}, {"E1Final", 9.5}});
    gymnast(4, 1, {{"E1Final", 9.9}}); // no team ID in the column: in no team
    gymnast(5, 2, {{"Team2", "X"}, {"E1Final", 9.2}});
    gymnast(6, 3, {{"Team2", "Q'R"}, {"E1Final", 9.1}});
    gymnast(7, 4, {{"Team2", "X"}, {"E1Final", 0.0}}); // a deduction but no counting score

    TeamRankingRequest request = teamRequest();
    request.teamField = 2;
    const auto& teams = rank(request);
    // Each team of gym 1 has the gym's whole deduction: X gets 9.0 + 8.0 - 0.5 = 16.5 and Y gets
    // 9.5 - 0.5 = 9.0. That puts Y behind the 9.1 of gym 3, although its score is higher. Gym 4 is
    // not ranked, since a deduction alone makes no team.
    expectRanking(teams, {{"1/X", 0}, {"2/X", 0}, {"3/Q'R", 0}, {"1/Y", 0}});
    EXPECT_EQ(teamOf(teams, 1, "X").Total, 16.5);
    EXPECT_EQ(teamOf(teams, 1, "Y").Total, 9.0);
    EXPECT_EQ(teamOf(teams, 2, "X").Total, 9.2); // no attendance row: no deduction

    // The list of team IDs narrows the ranking to those teams, here with an ID that contains an
    // apostrophe.
    request.teamIds = {QStringLiteral("Q'R"), QStringLiteral("Y")};
    expectRanking(rank(request), {{"3/Q'R", 0}, {"1/Y", 0}});

    // A fresh request clears the team field and the ID list. Gym 1 is then one team, which
    // includes the gymnast without a team ID: 9.0 + 8.0 + 9.5 + 9.9 - 0.5 = 35.9.
    request = teamRequest();
    expectRanking(rank(request), {{"1/*", 0}, {"2/*", 0}, {"3/*", 0}});
    EXPECT_EQ(teamOf(m_team.teams(), 1, "*").Total, 35.9);
}

TEST_P(TeamRankingTest, ByIdFormsTeamsAcrossGymsWithoutDeductions)
{
    // Both gyms of team A have a deduction, so one applied by mistake would show in the totals
    // below.
    m_builder->attend(Meet, 1, -0.5).attend(Meet, 2, -0.5);
    gymnast(1, 1, {{"Team1", "A"}, {"E1Final", 9.5}});
    gymnast(2, 2, {{"Team1", "A"}, {"E1Final", 9.4}});
    gymnast(3, 1, {{"Team1", "A"}, {"E1Final", 9.3}});
    gymnast(4, 3, {{"Team1", "B"}, {"E1Final", 9.6}});
    gymnast(5, 2, {{"E1Final", 9.0}});

    TeamRankingRequest request = teamRequest();
    request.designation = TeamRankingRequest::ById;
    request.teamField = 1;
    request.scoresToCount = 2;
    const auto& teams = rank(request);
    // Team A counts its best two of three, 9.5 + 9.4 = 18.9, from two different gyms. Gymnast 5
    // has no ID in the column and is in neither team.
    expectRanking(teams, {{"-1/A", 0}, {"-1/B", 0}});
    EXPECT_EQ(teamOf(teams, -1, "A").Total, 18.9);

    // Without a field the two best scores of the whole group count, 9.6 + 9.5 = 19.1, and nobody
    // is left out for lack of an ID.
    request.teamField = TeamRankingRequest::NoTeamField; // everyone in one team
    expectRanking(rank(request), {{"-1/*", 0}});
    EXPECT_EQ(m_team.teams().first().Total, 19.1);
}

TEST_P(TeamRankingTest, ByAllAroundKeepsEachGymsBestAllArounders)
{
    gymnast(1, 1, {{"AA", 38.0}, {"E1Final", 9.0}});
    gymnast(2, 1, {{"AA", 37.0}, {"E1Final", 9.2}});
    gymnast(3, 1, {{"AA", 37.0}, {"E1Final", 9.5}}); // level with 2, the better best event
    gymnast(4, 1, {{"AA", 36.0}, {"E1Final", 9.9}});
    gymnast(5, 2, {{"AA", 30.0}, {"E1Final", 8.0}});

    TeamRankingRequest request = teamRequest();
    request.designation = TeamRankingRequest::ByAA;
    // Limits who is in the team, not how many scores count. Gym 1 keeps gymnast 1 for the 38.0
    // and, of the two at 37.0, gymnast 3 for the better event score, which makes 9.0 + 9.5 = 18.5.
    // The 9.9 of gymnast 4 is lost, because the all-around decides first.
    request.allAroundCount = 2;
    const auto& teams = rank(request);
    expectRanking(teams, {{"1/*", 0}, {"2/*", 0}});
    EXPECT_EQ(teamOf(teams, 1, "*").Total, 18.5);
    QList<int> kept;
    for (const TeamGymnast& gymnast : m_team.gymnasts())
        kept << gymnast.Num;
    // Sorted because this test is about who is kept, not about the order in which the engine lists
    // them.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (QList<int>{1, 3, 5}));

    request.allAroundCount = 0; // every all-arounder
    rank(request);
    // All four gymnasts of gym 1 now count: 9.0 + 9.2 + 9.5 + 9.9 = 37.6.
    EXPECT_EQ(teamOf(m_team.teams(), 1, "*").Total, 37.6);
}

TEST_P(TeamRankingTest, EqualTotalsAreDecidedByTheEventTotals)
{
    gymnast(1, 1, {{"E1Final", 9.0}, {"E2Final", 9.5}});
    gymnast(2, 2, {{"E1Final", 9.5}, {"E2Final", 9.0}}); // the same event totals, other events
    gymnast(3, 3, {{"E1Final", 9.25}, {"E2Final", 9.25}});
    gymnast(4, 4, {{"E1Final", 9.6}, {"E2Final", 9.6}});

    TeamRankingRequest request = teamRequest();
    const auto& teams = rank(request);
    // Teams 1 to 3 all total 18.5. The event totals are compared from the highest down, whichever
    // event they come from: teams 1 and 2 both have 9.5 and 9.0 and stay tied, while team 3 has
    // 9.25 first and falls behind. Hence 2 and 3 for the unbroken pair and -3 for the team
    // separated from it.
    expectRanking(teams, {{"4/*", 0}, {"1/*", 2}, {"2/*", 3}, {"3/*", -3}});
    EXPECT_EQ(teamOf(teams, 3, "*").Keys, (std::array<double, 6>{9.25, 9.25}));

    request.scoreKeys = true;
    expectRanking(rank(request), {{"4/*", 0}, {"1/*", 2}, {"2/*", 3}, {"3/*", -3}});
    // The first four keys equal the tied total of 18.5, and the best event total, 9.5, comes only
    // in fifth place. Order and statuses are the same as without score keys.
    EXPECT_EQ(teamOf(m_team.teams(), 1, "*").Keys, (std::array<double, 6>{18.5, 18.5, 18.5, 18.5, 9.5, 0}));
}

TEST_P(TeamRankingTest, NullScoresAndFlagsReadAsZeroAndFalse)
{
    // During a meet, a gymnast who has not competed an event yet has nulls there.
    gymnast(1, 1, {{"E1Final", 9.0}, {"E1Flag", true}});
    gymnast(2, 1, {{"E1Flag", true}});
    gymnast(3, 1, {{"E1Final", 9.5}});
    gymnast(4, 2, {});

    TeamRankingRequest request = teamRequest();
    request.ncaaMode = true;
    // The missing flag of gymnast 3 reads as false, so the 9.5 doesn't count here and the total is
    // 9.0. With the mode off it does, for 18.5.
    expectRanking(rank(request), {{"1/*", 0}});
    EXPECT_EQ(m_team.teams().first().Total, 9.0);
    request.ncaaMode = false;
    rank(request);
    EXPECT_EQ(m_team.teams().first().Total, 18.5);
    // Gymnasts without any score are still loaded, even the one from gym 2, whose team is not
    // ranked.
    EXPECT_EQ(m_team.gymnasts().size(), 4);
}

TEST_P(TeamRankingTest, TotalsOnlyTheGroupsEventsAndNeverMoreThanSix)
{
    MeetBuilder::Columns scores{{"Events", Men}, {"E7AAFinal", 8.0}};
    // Gives events 1 to 6 the scores 9.1 to 9.6.
    for (int k = 1; k <= 6; ++k)
        scores.insert(QStringLiteral("E%1Final").arg(k), 9.0 + k / 10.0);
    gymnast(1, 1, scores);

    struct Case {
        int eventCount;
        int twoScoreEvent;
        double total;
    };
    // Four events make 9.1 + 9.2 + 9.3 + 9.4 = 37.0 and six make 56.1; asking for nine changes
    // nothing. With event 1 as the two-score event, its 9.1 gives way to the 8.0 of E7AAFinal:
    // 56.1 - 9.1 + 8.0 = 55.0. A total of -1 marks the cases where no team is expected, with an
    // event count of zero or less.
    for (const Case& c :
         {Case{4, 0, 37.0}, Case{6, 0, 56.1}, Case{9, 0, 56.1}, Case{6, 1, 55.0}, Case{0, 0, -1}, Case{-3, 0, -1}}) {
        TeamRankingRequest request = teamRequest();
        request.eventGroup = Men;
        request.eventCount = c.eventCount;
        request.twoScoreEvent = c.twoScoreEvent;
        const auto& teams = rank(request);
        if (c.total < 0) {
            EXPECT_TRUE(teams.isEmpty()) << c.eventCount;
            continue;
        }
        ASSERT_EQ(teams.size(), 1) << c.eventCount;
        EXPECT_EQ(teams.first().Total, c.total) << c.eventCount << " " << c.twoScoreEvent;
    }
}

TEST_P(TeamRankingTest, ATeamFieldOutsideTheThreeColumnsIsRefused)
{
    gymnast(1, 1, {{"E1Final", 9.0}});
    // Values on both sides of the valid range. NoTeamField is a separate value that is accepted,
    // so a range check has to let it through.
    for (const int teamField : {0, 4, -2}) {
        TeamRankingRequest request = teamRequest();
        request.teamField = teamField;
        EXPECT_THROW(rank(request), RankingError) << teamField;
        EXPECT_TRUE(m_team.teams().isEmpty());
    }
}

TEST_P(TeamRankingTest, ARankingWithoutTheDatabasesItReadsIsRefused)
{
    gymnast(1, 1, {{"E1Final", 9.0}, {"Team1", "A"}});
    // A ranking of its own, because SetUp has already attached the databases to the fixture's. It
    // gets the table names, so what it lacks is the databases alone.
    TeamRanking ranking;
    ranking.setTableName(m_team.tableName());
    ranking.setAttendTable(m_team.attendTable());
    EXPECT_THROW(ranking.rank(teamRequest()), RankingError);

    ranking.setDatabase(*m_meet); // by gym the deductions need the attendance database too
    EXPECT_THROW(ranking.rank(teamRequest()), RankingError);
    TeamRankingRequest request = teamRequest();
    request.designation = TeamRankingRequest::ById; // by team ID there are none
    request.teamField = 1;
    ranking.rank(request);
    EXPECT_EQ(ranking.teams().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, TeamRankingTest, ::testing::ValuesIn(testEngines()),
                         [](const auto& info) { return engineName(info.param); });

} // namespace
