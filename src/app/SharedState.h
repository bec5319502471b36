#pragma once

#include "generator/DisplaySlot.h"
#include "units/ConnectedUnitList.h"
#include "units/ScreenRecords.h"
#include "units/UnitCommandQueue.h"

#include <QString>
#include <array>

namespace lumivane {

// The operator settings of section "Options" that the program acts on.
struct OperatorSettings {
    int RefreshInterval = 60; // seconds a live score holds its slot
    int CycleRate = 20;       // seconds between dual-session and NCAA screens
    bool OpenScoring = false; // stored and shown only
    QString UnitID = QStringLiteral("F1"); // main scoreboard unit; empty: every connected unit
};

// Everything the main window owns and shares with the parts that need it. Lives on the main
// thread; the main window creates it and hands out references.
struct SharedState {
    OperatorSettings settings;

    // Live scores (one polling engine per program, two generators).
    PerEventAndGenerator<TDisplay_Data> DisplayData;
    std::array<TSettings, GeneratorCount> Settings{}; // [0] generator 1
    PerEventAndGenerator<TEventTeam> EventTeam;
    std::array<int, GeneratorCount> EventTeamCount{};
    int NCAAIndex = 1;

    // Screen records: a producer fills one and queues its command; "check" reads it when
    // it replies.
    TTimerInfo TimerInfo;
    TLeaderData LeaderData;
    TNCAAData NCAAData;

    // Display units: the commands waiting for them and the open connections (lstIP).
    UnitCommandQueue CommandQueue;
    ConnectedUnitList connectedUnits;
};

} // namespace lumivane
