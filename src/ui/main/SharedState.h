#pragma once

#include "core/LiveScoreState.h"
#include "core/OperatorSettings.h"
#include "core/ScreenRecords.h"
#include "units/ConnectedUnitList.h"
#include "units/UnitCommandQueue.h"

namespace lumivane {

// Everything the main window owns and shares with the parts that need it: each part gets
// references to the slices it uses. Lives on the main thread.
struct SharedState {
    OperatorSettings settings;
    LiveScoreState liveScores;
    ScreenRecords screens;
    // Display units: the commands waiting for them and the open connections (lstIP).
    UnitCommandQueue commandQueue;
    ConnectedUnitList connectedUnits;
};

} // namespace lumivane
