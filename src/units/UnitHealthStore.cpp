#include "units/UnitHealthStore.h"

#include "core/MonotonicClock.h"
#include "units/UnitCommand.h"
#include "units/UnitIdRule.h"

#include <algorithm>

namespace lumivane {

namespace {

constexpr qint64 LateIntervals = 2;
constexpr qint64 LostIntervals = 5;

int codeOf(const XmlRpcValue& record)
{
    const XmlRpcValue* command = record.member(QStringLiteral("command"));
    return command != nullptr ? command->toInt() : 0;
}

} // namespace

UnitHealthStore::State UnitHealthStore::stateAfter(qint64 silenceMs, qint64 intervalMs)
{
    if (silenceMs >= std::min(LostIntervals * intervalMs, LostAfterMs))
        return State::Lost;
    if (silenceMs >= LateIntervals * intervalMs)
        return State::Late;
    return State::Polling;
}

QString UnitHealthStore::stateName(State state)
{
    switch (state) {
    case State::Polling:
        return QStringLiteral("polling");
    case State::Late:
        return QStringLiteral("late");
    case State::Lost:
        return QStringLiteral("lost");
    }
    return {};
}

void UnitHealthStore::recordCheck(const QString& unitId, const QString& address, const XmlRpcValue& reply)
{
    if (!UnitIdRule::isValid(unitId))
        return;
    const qint64 now = m_clock.now();
    const std::lock_guard lock(m_mutex);
    if (m_units.size() >= MaxUnits && !m_units.contains(unitId))
        m_units.erase(std::min_element(m_units.begin(), m_units.end(), [](const auto& left, const auto& right) {
            return left.second.lastPoll < right.second.lastPoll;
        }));
    Entry& entry = m_units[unitId];
    if (entry.lastPoll != 0)
        entry.intervalMs = std::max<qint64>(now - entry.lastPoll, 1);
    entry.lastPoll = now;
    entry.address = address;
    for (const XmlRpcValue& record : reply.items())
        apply(entry, record);
}

void UnitHealthStore::apply(Entry& entry, const XmlRpcValue& record)
{
    switch (codeOf(record)) {
    case CommandCode::ClearGraphics:
    case CommandCode::RestartAdCycle:
        entry.liveScores.reset();
        entry.heldScreen.reset();
        break;
    case CommandCode::LiveScores:
        entry.liveScores = record;
        break;
    case CommandCode::Countdown: {
        const XmlRpcValue* status = record.member(QStringLiteral("status"));
        if (status == nullptr || status->toInt() != 0)
            entry.heldScreen = record;
        else if (entry.heldScreen && codeOf(*entry.heldScreen) == CommandCode::Countdown)
            entry.heldScreen.reset();
        break;
    }
    case CommandCode::ShowGraphic:
    case CommandCode::NCAAEvent:
    case CommandCode::Results:
        entry.heldScreen = record;
        break;
    default: // 1001 and codes no screen is made of
        break;
    }
}

std::vector<UnitHealthStore::Unit> UnitHealthStore::units() const
{
    const qint64 now = m_clock.now();
    const std::lock_guard lock(m_mutex);
    std::vector<Unit> units;
    units.reserve(m_units.size());
    for (const auto& [unitId, entry] : m_units) {
        Unit unit{unitId, entry.address, std::max<qint64>(now - entry.lastPoll, 0),
                  entry.intervalMs != 0 ? entry.intervalMs : AssumedIntervalMs, State::Polling};
        unit.state = stateAfter(unit.sinceLastPollMs, unit.intervalMs);
        units.push_back(std::move(unit));
    }
    return units;
}

XmlRpcValue UnitHealthStore::screenOf(const QString& unitId) const
{
    XmlRpcValue records = XmlRpcValue::array();
    const std::lock_guard lock(m_mutex);
    const auto found = m_units.find(unitId);
    if (found != m_units.end()) {
        if (found->second.liveScores)
            records.append(*found->second.liveScores);
        if (found->second.heldScreen)
            records.append(*found->second.heldScreen);
    }
    return records;
}

} // namespace lumivane
