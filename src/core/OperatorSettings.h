#pragma once

#include <QString>

namespace lumivane {

// The operator settings of section "Options" that the program acts on.
struct OperatorSettings {
    int RefreshInterval = 60;              // seconds a live score holds its slot
    int CycleRate = 20;                    // seconds between dual-session and NCAA screens
    bool OpenScoring = false;              // stored and shown only
    QString UnitID = QStringLiteral("F1"); // main scoreboard unit; empty: every connected unit
};

} // namespace lumivane
