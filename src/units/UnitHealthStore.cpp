/*
 * Follows units by their "check" polls: recordCheck() updates the entry for a unit ID and address
 * with the poll time, the measured interval and the screens in the reply. units() and screenOf()
 * read those entries under the same lock, while recordLateAndLost() compares each silence with the
 * state last recorded. The state readers get is computed afresh at each call; the recorded one
 * serves to log each change once. Log records are collected under the lock and written after it is
 * released.
 */
#include "units/UnitHealthStore.h"

#include "core/LogKinds.h"
#include "core/MonotonicClock.h"
#include "units/UnitCommand.h"
#include "units/UnitIdRule.h"

#include <algorithm>

namespace lumivane {

namespace {

constexpr qint64 LateIntervals = 2;
constexpr qint64 LostIntervals = 5;

// A record without a command gives 0, which matches no named case in apply().
int codeOf(const XmlRpcValue& record)
{
    const XmlRpcValue* command = record.member(QStringLiteral("command"));
    return command != nullptr ? command->toInt() : 0;
}

// What a record of a unit's change says of it: where it polls from, its interval as
// measured (none after a single poll) and how long it has been silent.
LogFields changeFields(const QString& unitId, const QString& address, qint64 intervalMs, qint64 silentMs)
{
    LogFields fields{{"unit", unitId}, {"address", address}};
    if (intervalMs != 0)
        fields.append({"intervalMs", intervalMs});
    fields.append({"silentMs", silentMs});
    return fields;
}

} // namespace

// At a 3000 ms interval a unit is late from 6000 and lost from 15000. At 10000 the cap makes it
// lost at 15000, before two intervals have passed, so the test for Lost has to come first.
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
    case State::Moved:
        return QStringLiteral("moved");
    }
    return {};
}

void UnitHealthStore::recordCheck(const QString& unitId, const QString& address, const XmlRpcValue& reply)
{
    if (!UnitIdRule::isValid(unitId))
        return;
    const qint64 now = m_clock.now();
    const Key key(unitId, address);
    std::optional<std::pair<const LogKind*, LogFields>> change;
    {
        const std::lock_guard lock(m_mutex);
        // Only a new key in a full store pushes out the entry with the oldest poll; a unit already
        // known never causes an eviction.
        if (m_units.size() >= MaxUnits && !m_units.contains(key))
            m_units.erase(std::min_element(m_units.begin(), m_units.end(), [](const auto& left, const auto& right) {
                return left.second.lastPoll < right.second.lastPoll;
            }));
        const auto [found, firstSeen] = m_units.try_emplace(key);
        Entry& entry = found->second;
        // The change is built before the entry is updated, because the silence it reports runs
        // from the previous poll.
        if (firstSeen)
            change.emplace(&LogKinds::UnitFirstSeen, LogFields{{"unit", unitId}, {"address", address}});
        else if (entry.recorded != State::Polling)
            change.emplace(&LogKinds::UnitBack, changeFields(unitId, address, entry.intervalMs, now - entry.lastPoll));
        entry.recorded = State::Polling;
        // The interval is the latest gap, not an average: polls at 5000 and 8000 give 3000. It is
        // at least 1 because 0 means polled once.
        if (entry.lastPoll != 0)
            entry.intervalMs = std::max<qint64>(now - entry.lastPoll, 1);
        entry.lastPoll = now;
        for (const XmlRpcValue& record : reply.items())
            apply(entry, record);
    }
    if (change && m_log != nullptr)
        m_log->record(*change->first, std::move(change->second));
}

void UnitHealthStore::recordLateAndLost()
{
    if (m_log == nullptr)
        return;
    const qint64 now = m_clock.now();
    std::vector<std::pair<const LogKind*, LogFields>> changes;
    {
        const std::lock_guard lock(m_mutex);
        for (auto& [key, entry] : m_units) {
            const qint64 silentMs = now - entry.lastPoll;
            const State state = stateAfter(silentMs, entry.intervalMs != 0 ? entry.intervalMs : AssumedIntervalMs);
            // The state can only get worse here, so a unit found late twice is recorded once, and
            // one may go from Polling straight to Lost. Only recordCheck() sets it back to
            // Polling.
            const bool worse = (state == State::Late && entry.recorded == State::Polling)
                               || (state == State::Lost && entry.recorded != State::Lost);
            if (!worse)
                continue;
            entry.recorded = state;
            changes.emplace_back(state == State::Lost ? &LogKinds::UnitLost : &LogKinds::UnitLate,
                                 changeFields(key.first, key.second, entry.intervalMs, silentMs));
        }
    }
    for (auto& [kind, fields] : changes)
        m_log->record(*kind, std::move(fields));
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
        // A countdown without a status counts as shown. Status 0 removes only a held countdown, so
        // results that have replaced it stay on screen.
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
    std::vector<Unit> units;
    {
        const std::lock_guard lock(m_mutex);
        units.reserve(m_units.size());
        for (const auto& [key, entry] : m_units) {
            // The clock was read before the lock was taken, so a poll recorded in between may be
            // later than now; the clamp keeps the silence from going negative.
            Unit unit{key.first,
                      key.second,
                      std::max<qint64>(now - entry.lastPoll, 0),
                      entry.intervalMs != 0 ? entry.intervalMs : AssumedIntervalMs,
                      State::Polling,
                      {}};
            unit.state = stateAfter(unit.sinceLastPollMs, unit.intervalMs);
            units.push_back(std::move(unit));
        }
    }
    // The entries of one unit ID are next to each other.
    for (auto first = units.begin(); first != units.end();) {
        const auto last =
            std::find_if(first, units.end(), [&](const Unit& unit) { return unit.unitId != first->unitId; });
        compareAddresses(first, last);
        first = last;
    }
    return units;
}

void UnitHealthStore::compareAddresses(std::vector<Unit>::iterator first, std::vector<Unit>::iterator last)
{
    if (std::next(first) == last)
        return;
    const auto polledLast = std::min_element(
        first, last, [](const Unit& left, const Unit& right) { return left.sinceLastPollMs < right.sinceLastPollMs; });
    // The address that polled last cannot become Moved, so a unit silent everywhere still shows as
    // late or lost there. With silences of 20000 and 1000 ms, the first becomes Moved.
    for (auto unit = first; unit != last; ++unit)
        if (unit->state != State::Polling && unit->sinceLastPollMs > polledLast->sinceLastPollMs)
            unit->state = State::Moved;
    // Each address still on time lists the others that are: two polling addresses name each other,
    // while late, lost or moved ones name nobody.
    for (auto unit = first; unit != last; ++unit) {
        if (unit->state != State::Polling)
            continue;
        for (auto other = first; other != last; ++other)
            if (other != unit && other->state == State::Polling)
                unit->alsoPollingFrom.append(other->address);
    }
}

XmlRpcValue UnitHealthStore::screenOf(const QString& unitId) const
{
    XmlRpcValue records = XmlRpcValue::array();
    const std::lock_guard lock(m_mutex);
    // Points into the map, so the lock must last until the records are appended.
    const Entry* latest = nullptr;
    // An empty address sorts before any other, so the walk starts at the ID's first entry and ends
    // where the ID changes.
    for (auto entry = m_units.lower_bound(Key(unitId, QString()));
         entry != m_units.end() && entry->first.first == unitId; ++entry)
        if (latest == nullptr || entry->second.lastPoll > latest->lastPoll)
            latest = &entry->second;
    if (latest != nullptr) {
        if (latest->liveScores)
            records.append(*latest->liveScores);
        if (latest->heldScreen)
            records.append(*latest->heldScreen);
    }
    return records;
}

} // namespace lumivane
