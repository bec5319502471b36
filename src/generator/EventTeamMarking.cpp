/*
 * Keeps the team entries of the shared live-score state so that a gym stands on one event per
 * generator.
 */
#include "generator/EventTeamMarking.h"

#include "core/LiveScoreState.h"

namespace lumivane {

void markTeamOnEvent(LiveScoreState& state, int gymId, int event, int generator)
{
    EventTeam& entry = state.eventTeams.at(event, generator);
    // Returning here keeps the entry's second value, which a new marking sets back to 0.
    if (entry.GymID == gymId)
        return;
    // Generators count from 1, the counts array from 0.
    const int events = capEventCount(state.eventTeamCounts.at(generator - 1));
    for (int other = 1; other <= events; ++other) {
        EventTeam& elsewhere = state.eventTeams.at(other, generator);
        if (elsewhere.GymID == gymId)
            elsewhere = EventTeam{};
    }
    entry = EventTeam{gymId, 0};
}

void resetEventTeams(LiveScoreState& state)
{
    for (int event = 1; event <= MaxEvents; ++event) {
        for (int generator = 1; generator <= GeneratorCount; ++generator)
            state.eventTeams.at(event, generator) = EventTeam{};
    }
    state.eventTeamCounts.fill(0);
}

} // namespace lumivane
