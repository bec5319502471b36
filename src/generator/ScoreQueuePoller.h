#pragma once

#include "generator/PollingRound.h"
#include "generator/PollingView.h"

namespace lumivane {

class Database;
class MonotonicClock;
struct LiveScoreState;
struct OperatorSettings;

// One polling round of the live-score generator: for every event of each generator in use
// whose slot is not holding a score, the oldest queue row not yet taken goes into the
// slot, is marked as taken and holds the slot for RefreshInterval seconds; then the slots
// whose hold time has run out are released, to be polled again at the next round.
//
// A round has three steps: its plan is read from the window and the slots, its database
// work runs (here or on another thread), and its result is applied to the slots and the
// window in one step. A database error ends the round where it happens: the events before
// it keep what the round gave them, the rest keep what they had, and the release pass is
// skipped; the error is thrown when the result is applied.
class ScoreQueuePoller {
public:
    // The hold time is the setting RefreshInterval as it is when the result is applied.
    ScoreQueuePoller(LiveScoreState& liveScores, const OperatorSettings& settings, const MonotonicClock& clock,
                     PollingView& view);

    // A whole round on the calling thread with the given connection.
    void runRound(Database& db);
    // Start was pressed: the next round reads the queue and this program's marks afresh.
    void restart() { m_afresh = true; }

    // What the next round polls, read from the window and the slots as they are now.
    RoundPlan nextPlan();
    void apply(const RoundResult& result);

private:
    void applyOutcome(const EventOutcome& outcome);
    void release(int generator, int numEvents);
    qint64 holdUntil() const;

    LiveScoreState& m_liveScores;
    const OperatorSettings& m_settings;
    const MonotonicClock& m_clock;
    PollingView& m_view;
    PollingRound m_round; // the rounds run by runRound
    bool m_afresh = false;
};

} // namespace lumivane
