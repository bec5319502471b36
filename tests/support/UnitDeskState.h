#pragma once

#include "core/LiveScoreState.h"
#include "core/OperatorSettings.h"
#include "core/ScreenRecords.h"
#include "units/ConnectedUnitList.h"
#include "units/DisplayUnitDesk.h"
#include "units/UnitCommandQueue.h"

namespace lumivane::test {

// What a display-unit desk reads, owned here as the main window owns it in the program, for
// tests and benchmarks below the windows.
struct UnitDeskState {
    OperatorSettings settings;
    LiveScoreState liveScores;
    ScreenRecords screens;
    UnitCommandQueue commandQueue;
    ConnectedUnitList connectedUnits;
};

// The desk's view of the state.
inline DisplayUnitDesk::Sources deskSources(UnitDeskState& state)
{
    return {state.connectedUnits, state.commandQueue, state.settings, state.screens, state.liveScores};
}

} // namespace lumivane::test
