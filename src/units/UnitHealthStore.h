#pragma once

#include "units/XmlRpcValue.h"

#include <QString>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace lumivane {

class MonotonicClock;

// What the desk knows of every unit that has called "check": where it polls from, when it
// last did, how often it polls and the last screen it was sent. Written by the main thread
// at every reply, read by the service's I/O thread for the operator's previews, hence the
// lock. Reading never takes a command from anyone.
class UnitHealthStore {
public:
    enum class State { Polling, Late, Lost };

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
    };

    explicit UnitHealthStore(const MonotonicClock& clock) : m_clock(clock) {}

    // The state of a unit silent for `silenceMs` that polls every `intervalMs`: late after
    // two intervals, lost after five or after LostAfterMs, whichever comes first.
    static State stateAfter(qint64 silenceMs, qint64 intervalMs);
    static QString stateName(State state);

    // A "check" of `unitId` from `address` was answered with `reply`.
    void recordCheck(const QString& unitId, const QString& address, const XmlRpcValue& reply);

    // Every known unit, ordered by unit ID, with its state now.
    std::vector<Unit> units() const;
    // What the unit shows now, as the records that build it from a blank screen: the last
    // live scores (1018) it was sent, then the screen that holds over them (1003, 1019,
    // 1021 or 1022), each only while no clear (1007) or restart (1004) came after it and
    // a countdown only until its status 0. A browser unit keeps its screen by the same
    // rule. An empty array for a unit that shows nothing or was never heard of.
    XmlRpcValue screenOf(const QString& unitId) const;

private:
    struct Entry {
        QString address;
        qint64 lastPoll = 0;
        qint64 intervalMs = 0; // 0: polled once only
        std::optional<XmlRpcValue> liveScores;
        std::optional<XmlRpcValue> heldScreen;
    };

    static void apply(Entry& entry, const XmlRpcValue& record);

    const MonotonicClock& m_clock;
    mutable std::mutex m_mutex;
    std::map<QString, Entry> m_units;
};

} // namespace lumivane
