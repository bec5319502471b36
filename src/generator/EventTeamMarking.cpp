#include "generator/EventTeamMarking.h"

#include "app/SharedState.h"

namespace lumivane {

void MarkTeamOnEvent(SharedState& state, int gymId, int event, int generator)
{
    TEventTeam& entry = state.EventTeam.at(event, generator);
    if (entry.GymID == gymId)
        return;
    const int events = CapEventCount(state.EventTeamCount.at(generator - 1));
    for (int other = 1; other <= events; ++other) {
        TEventTeam& elsewhere = state.EventTeam.at(other, generator);
        if (elsewhere.GymID == gymId)
            elsewhere = TEventTeam{};
    }
    entry = TEventTeam{gymId, 0};
}

void ResetEventTeams(SharedState& state)
{
    for (int event = 1; event <= MaxEvents; ++event) {
        for (int generator = 1; generator <= GeneratorCount; ++generator)
            state.EventTeam.at(event, generator) = TEventTeam{};
    }
    state.EventTeamCount.fill(0);
}

} // namespace lumivane
