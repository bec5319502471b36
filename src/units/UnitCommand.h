#pragma once

#include <QString>

namespace lumivane {

// Command codes of the display-unit protocol.
namespace CommandCode {
constexpr int Nothing = 1001;
constexpr int ShowGraphic = 1003;
constexpr int RestartAdCycle = 1004;
constexpr int ClearGraphics = 1007;
constexpr int LiveScores = 1018;
constexpr int NCAAEvent = 1019;
constexpr int Countdown = 1021;
constexpr int Results = 1022;
} // namespace CommandCode

// One command waiting for one display unit.
struct UnitCommand {
    QString UnitID;
    int Command = 0;
    QString FileName; // only for ShowGraphic
};

} // namespace lumivane
