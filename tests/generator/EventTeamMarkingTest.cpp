// NCAA bookkeeping: a team is on one event of a generator at a time.
#include "generator/EventTeamMarking.h"

#include "core/LiveScoreState.h"

#include <gtest/gtest.h>

using namespace lumivane;

namespace {

void withEvents(LiveScoreState& state, int generator1, int generator2)
{
    resetEventTeams(state);
    state.eventTeamCounts = {generator1, generator2};
}

} // namespace

TEST(EventTeamMarking, ATeamMovesFromEventToEvent)
{
    LiveScoreState state;
    withEvents(state, 4, 4);
    markTeamOnEvent(state, 7, 1, 1);
    markTeamOnEvent(state, 8, 2, 1);
    markTeamOnEvent(state, 7, 1, 2); // the other generator keeps its own book
    state.eventTeams.at(1, 1).Count = 3;

    markTeamOnEvent(state, 7, 4, 1);
    EXPECT_EQ(state.eventTeams.at(1, 1).GymID, -1);
    EXPECT_EQ(state.eventTeams.at(1, 1).Count, 0);
    EXPECT_EQ(state.eventTeams.at(4, 1).GymID, 7);
    EXPECT_EQ(state.eventTeams.at(2, 1).GymID, 8);
    EXPECT_EQ(state.eventTeams.at(1, 2).GymID, 7);
}

TEST(EventTeamMarking, TheSameTeamAgainKeepsTheEventScreensCount)
{
    LiveScoreState state;
    withEvents(state, 4, 0);
    markTeamOnEvent(state, 7, 2, 1);
    state.eventTeams.at(2, 1).Count = 5;
    markTeamOnEvent(state, 7, 2, 1);
    EXPECT_EQ(state.eventTeams.at(2, 1).Count, 5);

    markTeamOnEvent(state, 9, 2, 1); // another team takes the event
    EXPECT_EQ(state.eventTeams.at(2, 1).GymID, 9);
    EXPECT_EQ(state.eventTeams.at(2, 1).Count, 0);
}

TEST(EventTeamMarking, OnlyEventsInUseAreClearedAndCountsBeyondSixAreSix)
{
    LiveScoreState state;
    withEvents(state, 2, 0);
    state.eventTeams.at(5, 1) = {7, 1}; // left over beyond the group's events
    markTeamOnEvent(state, 7, 1, 1);
    EXPECT_EQ(state.eventTeams.at(5, 1).GymID, 7);

    state.eventTeamCounts = {40, -3};
    markTeamOnEvent(state, 7, 2, 1); // clears events 1 .. 6, never past them
    EXPECT_EQ(state.eventTeams.at(1, 1).GymID, -1);
    EXPECT_EQ(state.eventTeams.at(5, 1).GymID, -1);
    markTeamOnEvent(state, 3, 6, 2);
    EXPECT_EQ(state.eventTeams.at(6, 2).GymID, 3);
}

TEST(EventTeamMarking, ResetLeavesNoTeamAndNoEvents)
{
    LiveScoreState state;
    withEvents(state, 4, 6);
    markTeamOnEvent(state, 7, 3, 2);
    resetEventTeams(state);
    for (int event = 1; event <= MaxEvents; ++event) {
        for (int generator = 1; generator <= GeneratorCount; ++generator) {
            EXPECT_EQ(state.eventTeams.at(event, generator).GymID, -1);
            EXPECT_EQ(state.eventTeams.at(event, generator).Count, 0);
        }
    }
    EXPECT_EQ(state.eventTeamCounts, (std::array<int, 2>{0, 0}));
}
