#pragma once

#include "units/UnitCommand.h"
#include "units/XmlRpcValue.h"

namespace lumivane {

struct LiveScoreState;
struct ScreenRecords;

// The command records of the "check" reply, filled from the shared screen records and
// display slots as they are when the reply is built.
class UnitRecords {
public:
    // The record of a queued command (1003, 1004, 1007, 1019, 1021, 1022; any other code
    // carries only "command").
    static XmlRpcValue command(const UnitCommand& command, const ScreenRecords& screens);
    // The live-score record 1018 with one club record, or two when `dual`.
    static XmlRpcValue liveScores(const LiveScoreState& liveScores, int cycleRate, bool dual);
    // 1001: nothing for this unit.
    static XmlRpcValue nothing();
};

} // namespace lumivane
