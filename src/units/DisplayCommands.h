#pragma once

#include <QString>

namespace lumivane {

struct SharedState;

// The queueing operations through which the operator and the screen producers hand their
// screens to the display units. Each fills nothing itself: the caller fills the screen
// record first. "Main unit" is the setting UnitID at the time of the call; empty means
// every connected unit.
class DisplayCommands {
public:
    explicit DisplayCommands(SharedState& state);

    // Queues `code` for `unitId` (empty: every connected unit); nothing without connections.
    void QueueCommand(int code, const QString& unitId, const QString& fileName = {});

    void QueueCountdown();                        // 1021 for the main unit (TimerInfo)
    void QueueResults(const QString& unitId);     // 1022 (LeaderData)
    void QueueNCAAEvent();                        // 1019 for the main unit (NCAAData)
    void QueueClear(const QString& unitId);       // 1007
    void QueueRestartAdCycle();                   // 1004 for the main unit
    // 1003 for the main unit with the file name as the operator typed it, completed by
    // graphicFileName(); a blank value queues nothing.
    void QueueGraphic(const QString& typed);

    // A name without an extension in its last path element gets ".BMP" ("logo" and "logo."
    // become "logo.BMP"); any other name is kept as typed.
    static QString graphicFileName(const QString& typed);

private:
    SharedState& m_state;
};

} // namespace lumivane
