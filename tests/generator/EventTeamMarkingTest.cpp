// NCAA bookkeeping: a team is on one event of a generator at a time.
#include "generator/EventTeamMarking.h"

#include "ui/main/SharedState.h"

#include <gtest/gtest.h>

using namespace lumivane;

namespace {

// The reset must come first, as it also sets the event counts to 0 and would wipe the ones given
// here.
void withEvents(SharedState& state, int generator1, int generator2)
{
    resetEventTeams(state.liveScores);
    state.liveScores.eventTeamCounts = {generator1, generator2};
}

} // namespace

// The arguments after the scores are team, event and generator; the table is indexed by event and
// generator, both from 1.
TEST(EventTeamMarking, ATeamMovesFromEventToEvent)
{
    SharedState state;
    withEvents(state, 4, 4);
    markTeamOnEvent(state.liveScores, 7, 1, 1);
    markTeamOnEvent(state.liveScores, 8, 2, 1);
    markTeamOnEvent(state.liveScores, 7, 1, 2); // the other generator keeps its own book
    state.liveScores.eventTeams.at(1, 1).Count = 3;

    // Team 7 moves from event 1 to event 4 of generator 1. Its old slot goes back to -1 with a
    // count of 0, while team 8 and generator 2's entry for team 7 stay.
    markTeamOnEvent(state.liveScores, 7, 4, 1);
    EXPECT_EQ(state.liveScores.eventTeams.at(1, 1).GymID, -1);
    EXPECT_EQ(state.liveScores.eventTeams.at(1, 1).Count, 0);
    EXPECT_EQ(state.liveScores.eventTeams.at(4, 1).GymID, 7);
    EXPECT_EQ(state.liveScores.eventTeams.at(2, 1).GymID, 8);
    EXPECT_EQ(state.liveScores.eventTeams.at(1, 2).GymID, 7);
}

TEST(EventTeamMarking, TheSameTeamAgainKeepsTheEventScreensCount)
{
    SharedState state;
    withEvents(state, 4, 0);
    markTeamOnEvent(state.liveScores, 7, 2, 1);
    state.liveScores.eventTeams.at(2, 1).Count = 5;
    // Marking a team where it already is must not restart the count; only a change of team sets it
    // to 0, as the next step shows.
    markTeamOnEvent(state.liveScores, 7, 2, 1);
    EXPECT_EQ(state.liveScores.eventTeams.at(2, 1).Count, 5);

    markTeamOnEvent(state.liveScores, 9, 2, 1); // another team takes the event
    EXPECT_EQ(state.liveScores.eventTeams.at(2, 1).GymID, 9);
    EXPECT_EQ(state.liveScores.eventTeams.at(2, 1).Count, 0);
}

TEST(EventTeamMarking, OnlyEventsInUseAreClearedAndCountsBeyondSixAreSix)
{
    SharedState state;
    withEvents(state, 2, 0);
    state.liveScores.eventTeams.at(5, 1) = {7, 1}; // left over beyond the group's events
    // With two events in use, only events 1 and 2 are searched for the team, so the leftover at
    // event 5 survives.
    markTeamOnEvent(state.liveScores, 7, 1, 1);
    EXPECT_EQ(state.liveScores.eventTeams.at(5, 1).GymID, 7);

    // 40 is taken as 6, so the next mark clears events 1 and 5 too. Generator 2's negative count
    // does not stop its mark on event 6 from being recorded.
    state.liveScores.eventTeamCounts = {40, -3};
    markTeamOnEvent(state.liveScores, 7, 2, 1); // clears events 1 .. 6, never past them
    EXPECT_EQ(state.liveScores.eventTeams.at(1, 1).GymID, -1);
    EXPECT_EQ(state.liveScores.eventTeams.at(5, 1).GymID, -1);
    markTeamOnEvent(state.liveScores, 3, 6, 2);
    EXPECT_EQ(state.liveScores.eventTeams.at(6, 2).GymID, 3);
}

// An empty slot is GymID -1 with Count 0. Both generators are cleared, whatever their counts were.
TEST(EventTeamMarking, ResetLeavesNoTeamAndNoEvents)
{
    SharedState state;
    withEvents(state, 4, 6);
    markTeamOnEvent(state.liveScores, 7, 3, 2);
    resetEventTeams(state.liveScores);
    for (int event = 1; event <= MaxEvents; ++event) {
        for (int generator = 1; generator <= GeneratorCount; ++generator) {
            EXPECT_EQ(state.liveScores.eventTeams.at(event, generator).GymID, -1);
            EXPECT_EQ(state.liveScores.eventTeams.at(event, generator).Count, 0);
        }
    }
    EXPECT_EQ(state.liveScores.eventTeamCounts, (std::array<int, 2>{0, 0}));
}
