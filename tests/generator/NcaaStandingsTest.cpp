// The NCAA arithmetic without a database: best scores, the screen cycle, and the team
// ranking, plain and synchronised to the rotation.
#include "core/LiveScoreState.h"
#include "generator/BestScores.h"
#include "generator/NcaaCycle.h"
#include "generator/NcaaTeamStandings.h"

#include <gtest/gtest.h>

using namespace lumivane;

namespace {

// Feeds hand-made scores and teams to the ranking classes and to the screen cycle, and compares
// the results with tables of expected values. Scores go through bestOf into a team, and teams go
// into NcaaTeamStandings, which ranks them by total. The cycle tests call nextNcaaScreen
// repeatedly on one LiveScoreState, since the position in the cycle lives there between calls.
// Sums are compared as exact doubles, which works because they are rounded as they are added.
BestScores bestOf(std::initializer_list<double> scores)
{
    BestScores best;
    for (double score : scores)
        best.insertBest(score);
    return best;
}

// The outer list runs from event 1, stored at index 0; an empty inner list is an event with
// nothing scored yet. ScoredCount takes the length of the list, so it also counts scores that
// insertBest drops, such as 0.0.
NcaaTeamInfo team(int gymId, const char* squad, std::initializer_list<std::initializer_list<double>> events)
{
    NcaaTeamInfo info;
    info.GymID = gymId;
    info.Squad = QString::fromLatin1(squad);
    std::size_t event = 0;
    for (const auto& scores : events) {
        info.Best[event] = bestOf(scores);
        info.ScoredCount[event] = int(scores.size());
        ++event;
    }
    return info;
}

// Shortens a choice to "-", "T" or, for event 3, "E3", so that a run of ticks reads as one string.
QString choiceText(const NcaaScreenChoice& choice)
{
    switch (choice.kind) {
    case NcaaScreenChoice::Kind::Nothing:
        return QStringLiteral("-");
    case NcaaScreenChoice::Kind::TeamScreen:
        return QStringLiteral("T");
    case NcaaScreenChoice::Kind::EventScreen:
        return QStringLiteral("E%1").arg(choice.event);
    }
    return {};
}

} // namespace

TEST(BestScores, KeepsTheSixBestPositiveScoresBestFirst)
{
    const struct {
        std::initializer_list<double> inserted;
        std::array<double, 6> kept;
    } cases[] = {
        {{9.5, 9.7, 9.6}, {9.7, 9.6, 9.5, 0, 0, 0}},
        {{9.1, 9.8, 9.2, 9.7, 9.3, 9.6, 9.4, 9.5}, {9.8, 9.7, 9.6, 9.5, 9.4, 9.3}},
        {{9.5, 9.5}, {9.5, 9.5, 0, 0, 0, 0}},
        {{-1.0, 0.0}, {0, 0, 0, 0, 0, 0}},
        {{9.0, 9.0, 9.0, 9.0, 9.0, 9.0, 8.0, 9.0}, {9.0, 9.0, 9.0, 9.0, 9.0, 9.0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bestOf(c.inserted).scores(), c.kept);
}

// A negative count sums nothing; 0 and counts above six sum all that is held. Three gives 9.9 +
// 9.8 + 9.7 = 29.4, and all six give 57.9.
TEST(BestScores, SumsTheCountingScoresRoundedAfterEveryAddition)
{
    const BestScores best = bestOf({9.9, 9.8, 9.7, 9.6, 9.5, 9.4});
    const struct {
        int count;
        double sum;
    } cases[] = {{-1, 0.0}, {1, 9.9}, {3, 29.4}, {5, 48.5}, {6, 57.9}, {0, 57.9}, {7, 57.9}, {99, 57.9}};
    for (const auto& c : cases)
        EXPECT_EQ(best.sumBest(c.count), c.sum) << c.count;

    // 9.1 + 9.2 + 9.3 is 27.599999999999998 in binary floating point.
    EXPECT_EQ(bestOf({9.1, 9.2, 9.3}).sumBest(3), 27.6);
    // Inserting in the opposite order must give the same sum, and a count of 0 covers just the
    // three scores present.
    EXPECT_EQ(bestOf({9.1, 9.2, 9.3}).sumBest(3), bestOf({9.3, 9.2, 9.1}).sumBest(0));
}

// With four events, the teams on events 5 and 6 are passed over. A count of 9 still stops at event
// 6, and a count of 0 leaves only the team results. Events without a team are skipped, so teams on
// 1 and 3 give E1 E3 and then T, or E1 again when only events are shown.
TEST(NcaaCycle, ShowsTheEventsWithATeamAndTheTeamResultsAsTheModeSays)
{
    const struct {
        NcaaShowMode mode;
        std::array<int, 6> gyms; // the team on events 1..6, -1 for none
        int numEvents;
        const char* ticks;
    } cases[] = {
        {NcaaShowMode::EventsAndTeams, {5, -1, 7, -1, 9, 9}, 4, "E1 E3 T E1 E3 T"},
        {NcaaShowMode::EventsOnly, {5, -1, 7, -1, 9, 9}, 4, "E1 E3 E1 E3 E1 E3"},
        {NcaaShowMode::TeamsOnly, {5, -1, 7, -1, 9, 9}, 4, "T T T"},
        {NcaaShowMode::EventsAndTeams, {-1, -1, -1, -1, -1, -1}, 4, "T T T"},
        {NcaaShowMode::EventsOnly, {-1, -1, -1, -1, -1, -1}, 4, "- - -"},
        {NcaaShowMode::EventsOnly, {-1, -1, -1, 4, -1, -1}, 4, "E4 E4 E4"},
        {NcaaShowMode::EventsAndTeams, {1, 2, 3, 4, 5, 6}, 9, "E1 E2 E3 E4 E5 E6 T E1"},
        {NcaaShowMode::EventsAndTeams, {1, 2, 3, 4, 5, 6}, 0, "T T"},
    };
    for (const auto& c : cases) {
        // One state serves all ticks of a case, as each call continues from the position the last
        // one left; a new case starts afresh.
        LiveScoreState state;
        for (int event = 1; event <= 6; ++event)
            state.eventTeams.at(event, 1).GymID = c.gyms[std::size_t(event - 1)];
        QStringList shown;
        const int ticks = int(QString::fromLatin1(c.ticks).split(QLatin1Char(' ')).size());
        for (int tick = 0; tick < ticks; ++tick)
            shown << choiceText(nextNcaaScreen(c.mode, c.numEvents, state));
        EXPECT_EQ(shown.join(QLatin1Char(' ')), QLatin1String(c.ticks)) << int(c.mode) << " " << c.numEvents;
        EXPECT_GE(state.ncaaIndex, 1);
    }
}

// No event of this new state has a team. Position 3 therefore finds nothing and returns to 1;
// position 5, already past the four events, gives the team results and also returns to 1.
TEST(NcaaCycle, NothingToShowTakesThePositionBackToTheFirstEvent)
{
    LiveScoreState state;
    state.ncaaIndex = 3;
    EXPECT_EQ(nextNcaaScreen(NcaaShowMode::EventsOnly, 4, state), NcaaScreenChoice{});
    EXPECT_EQ(state.ncaaIndex, 1);
    state.ncaaIndex = 5;
    EXPECT_EQ(nextNcaaScreen(NcaaShowMode::EventsAndTeams, 4, state).kind, NcaaScreenChoice::Kind::TeamScreen);
    EXPECT_EQ(state.ncaaIndex, 1);
}

TEST(NcaaCycle, TheTeamResultsTakeThePositionBackToTheFirstEvent)
{
    LiveScoreState state;
    for (int event = 1; event <= 4; ++event)
        state.eventTeams.at(event, 1).GymID = event;
    // Two events shown, then the team results alone: showing both again begins with event 1.
    for (const char* shown : {"E1", "E2"})
        EXPECT_EQ(choiceText(nextNcaaScreen(NcaaShowMode::EventsAndTeams, 4, state)), QLatin1String(shown));
    EXPECT_EQ(choiceText(nextNcaaScreen(NcaaShowMode::TeamsOnly, 4, state)), QStringLiteral("T"));
    // Without this step back, the next call would go on with E3.
    EXPECT_EQ(state.ncaaIndex, 1);
    EXPECT_EQ(choiceText(nextNcaaScreen(NcaaShowMode::EventsAndTeams, 4, state)), QStringLiteral("E1"));
}

TEST(NcaaTeamStandings, SynchronisedTotalsCompareTheTeamsAtTheSamePointOfTheRotation)
{
    // Four events, five scores count. Squad A began on event 1: five scores on events 1 and
    // 2, three so far on event 3. Squad B began on event 2: five on events 2 and 3, four so
    // far on event 4.
    const QList<NcaaTeamInfo> teams{
        team(1, "A", {{9.9, 9.8, 9.7, 9.6, 9.5}, {9.0, 9.1, 9.2, 9.3, 9.4}, {9.85, 9.75, 9.65}, {}}),
        team(2, "B", {{}, {9.5, 9.5, 9.5, 9.5, 9.5}, {9.6, 9.6, 9.6, 9.6, 9.6}, {9.7, 9.7, 9.7, 9.7}}),
    };
    const NcaaTeamStandings standings(4, 5);
    // An event is complete once it has the five counting scores. The walk starts at the squad's
    // first event: team 1 reads 5, 5, 3 and team 2, from event 2, reads 5, 5, 4. Both have two
    // complete events, and the third number is the partial count.
    EXPECT_EQ(standings.completeEvents(teams[0]), 2);
    EXPECT_EQ(standings.completeEvents(teams[1]), 2);
    EXPECT_EQ(standings.partialCount(teams[0]), 3);
    EXPECT_EQ(standings.partialCount(teams[1]), 4);

    // minComplete 2, minPartial 3: A counts events 1 and 2 and the best three of event 3
    // (48.5 + 46.0 + 29.25); B events 2 and 3 and the best three of event 4 (47.5 + 48.0 +
    // 29.1), not all four scores it has there.
    EXPECT_EQ(standings.rank(teams, true), (QList<NcaaTeamTotal>{{2, 124.6, 1}, {1, 123.75, 2}}));
    // The plain ranking has no common cut-off, so team 2 adds all four scores of event 4: 47.5 +
    // 48.0 + 38.8 = 134.3. Team 1 has only three on its third event and stays at 123.75.
    EXPECT_EQ(standings.rank(teams, false), (QList<NcaaTeamTotal>{{2, 134.3, 1}, {1, 123.75, 2}}));
}

TEST(NcaaTeamStandings, TeamsWithoutAPartialEventAddNoPartialScores)
{
    // B has finished two events and started none: minPartial is 0, so A's three scores on
    // its third event do not count either.
    const QList<NcaaTeamInfo> teams{
        team(1, "A", {{9.0, 9.0}, {9.0, 9.0}, {9.5}, {}}),
        team(2, "C", {{}, {}, {9.1, 9.1}, {9.2, 9.2}}),
    };
    const NcaaTeamStandings standings(4, 2);
    // Gym 1 gets 18.0 + 18.0 and gym 2 gets 18.2 + 18.4. Had the 9.5 counted, gym 1 would lead
    // with 45.5.
    EXPECT_EQ(standings.rank(teams, true), (QList<NcaaTeamTotal>{{2, 36.6, 1}, {1, 36.0, 2}}))
        << "C began on event 3: events 3 and 4 count";
}

// Places skip after a tie: two teams at 9.0 are both first and the next is third. Tied teams stay
// in input order, and a total of 0.0 is still ranked.
TEST(NcaaTeamStandings, EqualTotalsShareAPlaceAndKeepTheirOrder)
{
    const struct {
        std::initializer_list<double> totals;
        QList<NcaaTeamTotal> ranking;
    } cases[] = {
        {{9.0, 9.0, 8.0}, {{1, 9.0, 1}, {2, 9.0, 1}, {3, 8.0, 3}}},
        {{8.0, 9.0, 9.0}, {{2, 9.0, 1}, {3, 9.0, 1}, {1, 8.0, 3}}},
        {{9.0, 8.5, 8.5, 8.0}, {{1, 9.0, 1}, {2, 8.5, 2}, {3, 8.5, 2}, {4, 8.0, 4}}},
        {{0.0, 0.0}, {{1, 0.0, 1}, {2, 0.0, 1}}},
    };
    for (const auto& c : cases) {
        QList<NcaaTeamInfo> teams;
        // One event with one counting score makes the team's total equal to the given number; gym
        // ids run 1, 2, 3 in list order.
        for (double total : c.totals)
            teams << team(int(teams.size()) + 1, "A", {{total}});
        EXPECT_EQ(NcaaTeamStandings(1, 1).rank(teams, false), c.ranking);
    }
}

// The cut comes before the sorting: gyms 21 and 22 have the highest scores, 10.0, yet are left out
// for standing past the twentieth place in the list. Gym 20 leads with 7.0 and gym 1 is last with
// 5.1.
TEST(NcaaTeamStandings, RanksTheFirstTwentyTeamsOnly)
{
    QList<NcaaTeamInfo> teams;
    for (int gym = 1; gym <= 22; ++gym)
        teams << team(gym, "A", {{gym > 20 ? 10.0 : 5.0 + gym * 0.1}});
    const QList<NcaaTeamTotal> ranking = NcaaTeamStandings(1, 1).rank(teams, false);
    ASSERT_EQ(ranking.size(), 20);
    EXPECT_EQ(ranking.first().GymID, 20);
    EXPECT_EQ(ranking.last().GymID, 1);
}

// The offset is the letter's position from A, counted from 0, modulo the number of events: H is 7,
// giving 3 of four events, and Z is 25, giving 1. Lower case counts like upper case. An empty
// squad, a character that is no letter, or zero events gives 0.
TEST(NcaaTeamStandings, SquadLettersGiveTheStartingEvent)
{
    const struct {
        const char* squad;
        int numEvents;
        int offset;
    } cases[] = {
        {"A", 4, 0}, {"B", 4, 1}, {"D", 4, 3}, {"E", 4, 0}, {"H", 4, 3}, {"I", 4, 0}, {"Z", 4, 1},
        {"b", 4, 1}, {"f", 6, 5}, {"", 4, 0},  {"1", 4, 0}, {" ", 4, 0}, {"-", 4, 0}, {"C", 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NcaaTeamStandings::squadOffset(QString::fromLatin1(c.squad), c.numEvents), c.offset)
            << "'" << c.squad << "' of " << c.numEvents;
}
