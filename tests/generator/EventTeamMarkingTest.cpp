// NCAA bookkeeping: a team is on one event of a generator at a time.
#include "app/SharedState.h"
#include "generator/EventTeamMarking.h"

#include <gtest/gtest.h>

using namespace lumivane;

namespace {

void withEvents(SharedState& state, int generator1, int generator2)
{
    ResetEventTeams(state);
    state.EventTeamCount = {generator1, generator2};
}

} // namespace

TEST(EventTeamMarking, ATeamMovesFromEventToEvent)
{
    SharedState state;
    withEvents(state, 4, 4);
    MarkTeamOnEvent(state, 7, 1, 1);
    MarkTeamOnEvent(state, 8, 2, 1);
    MarkTeamOnEvent(state, 7, 1, 2); // the other generator keeps its own book
    state.EventTeam.at(1, 1).Count = 3;

    MarkTeamOnEvent(state, 7, 4, 1);
    EXPECT_EQ(state.EventTeam.at(1, 1).GymID, -1);
    EXPECT_EQ(state.EventTeam.at(1, 1).Count, 0);
    EXPECT_EQ(state.EventTeam.at(4, 1).GymID, 7);
    EXPECT_EQ(state.EventTeam.at(2, 1).GymID, 8);
    EXPECT_EQ(state.EventTeam.at(1, 2).GymID, 7);
}

TEST(EventTeamMarking, TheSameTeamAgainKeepsTheEventScreensCount)
{
    SharedState state;
    withEvents(state, 4, 0);
    MarkTeamOnEvent(state, 7, 2, 1);
    state.EventTeam.at(2, 1).Count = 5;
    MarkTeamOnEvent(state, 7, 2, 1);
    EXPECT_EQ(state.EventTeam.at(2, 1).Count, 5);

    MarkTeamOnEvent(state, 9, 2, 1); // another team takes the event
    EXPECT_EQ(state.EventTeam.at(2, 1).GymID, 9);
    EXPECT_EQ(state.EventTeam.at(2, 1).Count, 0);
}

TEST(EventTeamMarking, OnlyEventsInUseAreClearedAndCountsBeyondSixAreSix)
{
    SharedState state;
    withEvents(state, 2, 0);
    state.EventTeam.at(5, 1) = {7, 1}; // left over beyond the group's events
    MarkTeamOnEvent(state, 7, 1, 1);
    EXPECT_EQ(state.EventTeam.at(5, 1).GymID, 7);

    state.EventTeamCount = {40, -3};
    MarkTeamOnEvent(state, 7, 2, 1); // clears events 1 .. 6, never past them
    EXPECT_EQ(state.EventTeam.at(1, 1).GymID, -1);
    EXPECT_EQ(state.EventTeam.at(5, 1).GymID, -1);
    MarkTeamOnEvent(state, 3, 6, 2);
    EXPECT_EQ(state.EventTeam.at(6, 2).GymID, 3);
}

TEST(EventTeamMarking, ResetLeavesNoTeamAndNoEvents)
{
    SharedState state;
    withEvents(state, 4, 6);
    MarkTeamOnEvent(state, 7, 3, 2);
    ResetEventTeams(state);
    for (int event = 1; event <= MaxEvents; ++event) {
        for (int generator = 1; generator <= GeneratorCount; ++generator) {
            EXPECT_EQ(state.EventTeam.at(event, generator).GymID, -1);
            EXPECT_EQ(state.EventTeam.at(event, generator).Count, 0);
        }
    }
    EXPECT_EQ(state.EventTeamCount, (std::array<int, 2>{0, 0}));
}
