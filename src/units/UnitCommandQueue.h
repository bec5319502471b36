#pragma once

#include "units/UnitCommand.h"

#include <QStringList>
#include <mutex>
#include <vector>

namespace lumivane {

// The commands waiting for display units, in the order they were queued. At most one
// command per unit ID and code waits at a time. Every walk holds the queue's own lock.
class UnitCommandQueue {
public:
    // Queues `code` once per connected line: for `unitId`, or when that is empty for the
    // line's own unit ID. A line whose target already has a command of that code waiting
    // adds nothing (the file name is not compared). No lines, nothing queued.
    void queue(int code, const QString& unitId, const QString& fileName, const QStringList& lineUnitIds);

    // Removes and returns the commands for exactly this unit ID, in queue order.
    std::vector<UnitCommand> takeFor(const QString& unitId);

    // Drops every waiting command.
    void clear();

    std::vector<UnitCommand> pending() const;

private:
    mutable std::mutex m_mutex;
    std::vector<UnitCommand> m_commands;
};

} // namespace lumivane
