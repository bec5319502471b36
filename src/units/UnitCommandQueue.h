#pragma once

#include "core/MonotonicClock.h"
#include "units/UnitCommand.h"

#include <QHash>
#include <QStringList>
#include <mutex>
#include <vector>

namespace lumivane {

class EventLog;

// The commands waiting for display units, in the order they were queued, kept per unit ID
// so that a unit's "check" walks its own commands only. At most one command per unit ID
// and code waits at a time. Every walk holds the queue's own lock.
//
// A unit ID that is on no connection and has not called for ForgetAfter loses what waits
// for it, and at most MaxUnitIds IDs hold commands: a client inventing a new ID before
// every queued screen (or a unit that is gone for good) cannot make the queue grow
// without end. A unit that is connected, or that comes back within that time, gets every
// command queued for it, in order. Given a venue log, every command queued and every one
// delivered is recorded there, the delivered one with how long it waited.
class UnitCommandQueue {
public:
    static constexpr qint64 ForgetAfter = 5 * 60 * 1000; // ms
    // Far above the connection cap, so IDs on open connections are never the ones dropped.
    static constexpr qsizetype MaxUnitIds = 1024;

    // On the system's steady clock.
    UnitCommandQueue();
    explicit UnitCommandQueue(const MonotonicClock& clock);
    UnitCommandQueue(const UnitCommandQueue&) = delete;
    UnitCommandQueue& operator=(const UnitCommandQueue&) = delete;

    // The venue log that learns of the commands queued and delivered.
    void recordTo(EventLog& log) { m_log = &log; }

    // Queues `code` once per connected unit ID (ConnectedUnitList::everyUnitIds()): for
    // `unitId`, or when that is empty for that unit ID itself. A target that already has a
    // command of that code waiting gets nothing more (the file name is not compared). No
    // connection, nothing queued.
    void queue(int code, const QString& unitId, const QString& fileName, const QStringList& connectedUnitIds);

    // Removes and returns the commands for exactly this unit ID, in queue order: they are
    // delivered now, to the unit calling from `address` (for the venue log).
    std::vector<UnitCommand> takeFor(const QString& unitId, const QString& address = {});

    // Drops every waiting command.
    void clear();

    // Every waiting command, in queue order.
    std::vector<UnitCommand> pending() const;
    // How many unit IDs have commands waiting.
    qsizetype unitCount() const;

private:
    struct Waiting {
        quint64 order;
        qint64 queuedAt; // on the queue's clock
        UnitCommand command;
    };
    struct UnitCommands {
        std::vector<Waiting> commands;
        qint64 lastSeen = 0; // queued for, or on a connection line when something was queued
    };

    void forgetAbsentUnits(const QSet<QString>& connected, qint64 now);
    bool makeRoom(const QSet<QString>& connected);

    SteadyClock m_steadyClock;
    const MonotonicClock& m_clock;
    EventLog* m_log = nullptr;
    mutable std::mutex m_mutex;
    QHash<QString, UnitCommands> m_units;
    quint64 m_lastOrder = 0;
};

} // namespace lumivane
