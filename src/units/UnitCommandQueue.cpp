#include "units/UnitCommandQueue.h"

#include <algorithm>

namespace lumivane {

void UnitCommandQueue::queue(int code, const QString& unitId, const QString& fileName, const QStringList& lineUnitIds)
{
    const std::lock_guard lock(m_mutex);
    for (const QString& lineUnitId : lineUnitIds) {
        const QString& target = unitId.isEmpty() ? lineUnitId : unitId;
        const bool waiting = std::any_of(m_commands.begin(), m_commands.end(), [&](const UnitCommand& command) {
            return command.Command == code && command.UnitID == target;
        });
        if (!waiting)
            m_commands.push_back(UnitCommand{target, code, fileName});
    }
}

std::vector<UnitCommand> UnitCommandQueue::takeFor(const QString& unitId)
{
    const std::lock_guard lock(m_mutex);
    std::vector<UnitCommand> taken;
    std::vector<UnitCommand> kept;
    for (UnitCommand& command : m_commands)
        (command.UnitID == unitId ? taken : kept).push_back(std::move(command));
    m_commands = std::move(kept);
    return taken;
}

void UnitCommandQueue::clear()
{
    const std::lock_guard lock(m_mutex);
    m_commands.clear();
}

std::vector<UnitCommand> UnitCommandQueue::pending() const
{
    const std::lock_guard lock(m_mutex);
    return m_commands;
}

} // namespace lumivane
