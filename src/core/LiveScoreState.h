#pragma once

#include "core/DisplaySlot.h"

#include <array>

namespace lumivane {

// What the live-score generator shares with the display units: the slot of every event of
// both generators, the headings captured at Start and the NCAA team bookkeeping. Lives on
// the main thread.
struct LiveScoreState {
    PerEventAndGenerator<DisplaySlot> displaySlots;
    std::array<GeneratorHeading, GeneratorCount> headings{}; // [0] generator 1
    // NCAA mode: the team last shown on each event, and how many events each generator uses.
    PerEventAndGenerator<EventTeam> eventTeams;
    std::array<int, GeneratorCount> eventTeamCounts{};
    int ncaaIndex = 1; // the next NCAA screen of the cycle
};

} // namespace lumivane
