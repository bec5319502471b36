#pragma once

#include <QString>

namespace lumivane {

class ConnectedUnitList;
class UnitCommandQueue;
struct OperatorSettings;

// The queueing operations through which the operator and the screen producers hand their
// screens to the display units. Each fills nothing itself: the caller fills the screen
// record first. "Main unit" is the setting UnitID at the time of the call; empty means
// every connected unit.
class DisplayCommands {
public:
    DisplayCommands(UnitCommandQueue& queue, const ConnectedUnitList& units, const OperatorSettings& settings);

    // Queues `code` for `unitId` (empty: every connected unit); nothing without connections.
    void queueCommand(int code, const QString& unitId, const QString& fileName = {});

    void queueCountdown();                    // 1021 for the main unit (TimerInfo)
    void queueResults(const QString& unitId); // 1022 (LeaderData)
    void queueNcaaEvent();                    // 1019 for the main unit (NCAAData)
    void queueClear(const QString& unitId);   // 1007
    void queueRestartAdCycle();               // 1004 for the main unit
    // 1003 for the main unit with the file name as the operator typed it, completed by
    // graphicFileName(); a blank value queues nothing.
    void queueGraphic(const QString& typed);

    // A name without an extension in its last path element gets ".BMP" ("logo" and "logo."
    // become "logo.BMP"); any other name is kept as typed.
    static QString graphicFileName(const QString& typed);

private:
    UnitCommandQueue& m_queue;
    const ConnectedUnitList& m_units;
    const OperatorSettings& m_settings;
};

} // namespace lumivane
