#pragma once

#include "units/XmlRpcValue.h"

#include <QString>
#include <QStringList>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace lumivane {

class EventLog;
class MonotonicClock;

// What the desk knows of every unit that has called "check": where it polls from, when it
// last did, how often it polls and the last screen it was sent. Kept per unit ID and
// address, so a caller elsewhere using a unit's ID adds a line of its own instead of
// rewriting the unit's. Written by the main thread at every reply, read by the service's
// I/O thread for the operator's previews, hence the lock. Reading never takes a command
// from anyone.
//
// Given a venue log, it records each change of a unit's state at an address once, never a
// poll: first seen and back (after it was recorded late or lost) at the poll itself, late
// and lost when recordLateAndLost() finds them, as time passes.
class UnitHealthStore {
public:
    // Moved: no longer on time here, and the unit ID has polled from another address since.
    enum class State { Polling, Late, Lost, Moved };

    // Polling intervals are measured; until a unit has polled twice, this one is assumed.
    static constexpr qint64 AssumedIntervalMs = 3000;
    // A unit is lost after five of its intervals, but never later than this.
    static constexpr qint64 LostAfterMs = 15000;
    // Units kept at most: a caller inventing unit IDs cannot grow the store without bound;
    // beyond it the unit silent longest is forgotten. Only IDs that UnitIdRule accepts are
    // kept, so what the store holds, and /status.json shows, stays small.
    static constexpr std::size_t MaxUnits = 1000;

    struct Unit {
        QString unitId;
        QString address;
        qint64 sinceLastPollMs = 0;
        qint64 intervalMs = AssumedIntervalMs;
        State state = State::Polling;
        // While this one polls on time, the other addresses that do under its unit ID: two
        // units share one ID, and each misses the commands the other takes.
        QStringList alsoPollingFrom;
    };

    explicit UnitHealthStore(const MonotonicClock& clock) : m_clock(clock) {}

    // The venue log that learns of the units' changes; set before the first poll.
    void recordTo(EventLog& log) { m_log = &log; }

    // The state of a unit silent for `silenceMs` that polls every `intervalMs`: late after
    // two intervals, lost after five or after LostAfterMs, whichever comes first.
    static State stateAfter(qint64 silenceMs, qint64 intervalMs);
    static QString stateName(State state);

    // A "check" of `unitId` from `address` was answered with `reply`.
    void recordCheck(const QString& unitId, const QString& address, const XmlRpcValue& reply);

    // Every known unit and address, ordered by unit ID and address, with its state now.
    std::vector<Unit> units() const;
    // Records the units that have turned late or lost since they were last recorded (the
    // main thread calls it every second or so).
    void recordLateAndLost();
    // What the unit (the address it polled from last) shows now, as the records that build it from a blank screen: the
    // last live scores (1018) it was sent, then the screen that holds over them (1003, 1019, 1021 or 1022), each only
    // while no clear (1007) or restart (1004) came after it and a countdown only until its status 0. A browser unit
    // keeps its screen by the same rule. An empty array for a unit that shows nothing or was never heard of.
    XmlRpcValue screenOf(const QString& unitId) const;

private:
    // Unit ID and address.
    using Key = std::pair<QString, QString>;

    struct Entry {
        qint64 lastPoll = 0;
        qint64 intervalMs = 0;           // 0: polled once only
        State recorded = State::Polling; // as the venue log last had it
        std::optional<XmlRpcValue> liveScores;
        std::optional<XmlRpcValue> heldScreen;
    };

    static void apply(Entry& entry, const XmlRpcValue& record);
    // Marks the entries of one unit ID that it has left, and those it shares.
    static void compareAddresses(std::vector<Unit>::iterator first, std::vector<Unit>::iterator last);

    const MonotonicClock& m_clock;
    EventLog* m_log = nullptr;
    mutable std::mutex m_mutex;
    std::map<Key, Entry> m_units;
};

} // namespace lumivane
