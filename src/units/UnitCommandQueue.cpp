/*
 * Holds commands per unit ID from queue() until takeFor() hands them over and erases the unit's
 * entry, so an entry exists only while it has commands. One mutex guards the map and the order
 * counter, and log records are written after it is released. Expiry and eviction happen only
 * inside queue(), so the passing of time alone removes nothing.
 */
#include "units/UnitCommandQueue.h"

#include "core/LogKinds.h"

#include <QSet>
#include <algorithm>

namespace lumivane {

// The reference points at this object's own clock, which is declared before it; a copied queue
// would refer to the source's clock.
UnitCommandQueue::UnitCommandQueue() : m_clock(m_steadyClock)
{
}

UnitCommandQueue::UnitCommandQueue(const MonotonicClock& clock) : m_clock(clock)
{
}

void UnitCommandQueue::queue(int code, const QString& unitId, const QString& fileName,
                             const QStringList& connectedUnitIds)
{
    if (connectedUnitIds.isEmpty())
        return;
    const qint64 now = m_clock.now();
    const QSet<QString> connected(connectedUnitIds.begin(), connectedUnitIds.end());
    QStringList queuedFor;
    {
        const std::lock_guard lock(m_mutex);
        // Forgetting first can free places before makeRoom() has to evict a unit.
        forgetAbsentUnits(connected, now);
        for (const QString& connectedUnitId : connectedUnitIds) {
            // With a named unit the target is the same on every pass, so once it is queued the
            // duplicate check below stops the rest: three connected IDs still give one command.
            const QString& target = unitId.isEmpty() ? connectedUnitId : unitId;
            auto unit = m_units.find(target);
            if (unit == m_units.end()) {
                if (!makeRoom(connected))
                    continue;
                unit = m_units.insert(target, UnitCommands{});
            }
            unit->lastSeen = now;
            const bool waiting = std::any_of(unit->commands.begin(), unit->commands.end(),
                                             [&](const Waiting& waiting) { return waiting.command.Command == code; });
            if (!waiting) {
                unit->commands.push_back(Waiting{++m_lastOrder, now, UnitCommand{target, code, fileName}});
                queuedFor.append(target);
            }
        }
    }
    if (m_log == nullptr)
        return;
    for (const QString& target : std::as_const(queuedFor)) {
        LogFields fields{{"unit", target}, {"command", code}};
        if (!fileName.isEmpty())
            fields.append({"file", fileName});
        m_log->record(LogKinds::CommandQueued, std::move(fields));
    }
}

std::vector<UnitCommand> UnitCommandQueue::takeFor(const QString& unitId, const QString& address)
{
    std::vector<UnitCommand> taken;
    // Kept beside the commands so that the waits can be logged after the lock is released and the
    // entry is gone.
    std::vector<qint64> queuedAt;
    {
        const std::lock_guard lock(m_mutex);
        const auto unit = m_units.find(unitId);
        if (unit == m_units.end())
            return taken;
        taken.reserve(unit->commands.size());
        for (Waiting& waiting : unit->commands) {
            taken.push_back(std::move(waiting.command));
            queuedAt.push_back(waiting.queuedAt);
        }
        m_units.erase(unit);
    }
    if (m_log != nullptr) {
        const qint64 now = m_clock.now();
        for (std::size_t i = 0; i < taken.size(); ++i)
            m_log->record(LogKinds::CommandDelivered, {{"unit", unitId},
                                                       {"address", address},
                                                       {"command", taken[i].Command},
                                                       {"waitedMs", now - queuedAt[i]}});
    }
    return taken;
}

void UnitCommandQueue::clear()
{
    const std::lock_guard lock(m_mutex);
    m_units.clear();
}

std::vector<UnitCommand> UnitCommandQueue::pending() const
{
    std::vector<Waiting> all;
    {
        const std::lock_guard lock(m_mutex);
        for (const UnitCommands& unit : m_units)
            all.insert(all.end(), unit.commands.begin(), unit.commands.end());
    }
    // The hash yields units in no particular order; the counter shared by all units restores the
    // order of queueing.
    std::sort(all.begin(), all.end(), [](const Waiting& a, const Waiting& b) { return a.order < b.order; });
    std::vector<UnitCommand> commands;
    commands.reserve(all.size());
    for (Waiting& waiting : all)
        commands.push_back(std::move(waiting.command));
    return commands;
}

qsizetype UnitCommandQueue::unitCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_units.size();
}

void UnitCommandQueue::forgetAbsentUnits(const QSet<QString>& connected, qint64 now)
{
    // A unit last seen at 10000 ms goes at 310000, not yet at 309999; a connected one stays
    // however old its time is.
    m_units.removeIf([&](const QHash<QString, UnitCommands>::iterator unit) {
        return now - unit->lastSeen >= ForgetAfter && !connected.contains(unit.key());
    });
}

bool UnitCommandQueue::makeRoom(const QSet<QString>& connected)
{
    if (m_units.size() < MaxUnitIds)
        return true;
    // The ID seen longest ago that is on no connection goes; its unit, if it ever comes
    // back, has missed screens that were stale by then anyway.
    auto oldest = m_units.end();
    for (auto unit = m_units.begin(); unit != m_units.end(); ++unit) {
        if (!connected.contains(unit.key()) && (oldest == m_units.end() || unit->lastSeen < oldest->lastSeen))
            oldest = unit;
    }
    // A connected unit is never chosen, so when all 1024 are connected nothing goes and queue()
    // skips the new target.
    if (oldest == m_units.end())
        return false;
    m_units.erase(oldest);
    return true;
}

} // namespace lumivane
