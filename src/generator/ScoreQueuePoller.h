#pragma once

#include "generator/PollingView.h"

#include <optional>

namespace lumivane {

class Database;
class MonotonicClock;
class ResultSet;
class RoundMarks;
struct LiveScoreState;
struct OperatorSettings;

// One polling round of the live-score generator: for every event of each generator in use
// whose slot is not holding a score, the oldest queue row not yet taken goes into the
// slot, is marked as taken and holds the slot for RefreshInterval seconds; then the slots
// whose hold time has run out are released, to be polled again at the next round.
//
// A database error ends the round where it happens and leaves the poller: the slots keep
// what they had, and the marks of that round are not written, so its scores are taken
// again at a later round.
class ScoreQueuePoller {
public:
    // The hold time is the setting RefreshInterval as it is when a score is taken.
    ScoreQueuePoller(LiveScoreState& liveScores, const OperatorSettings& settings, const MonotonicClock& clock,
                     PollingView& view);

    void runRound(Database& db);

private:
    struct QueuedScore {
        qint64 dataId = 0;
        DisplaySlot slot;
        int waiting = 0; // rows behind this one
    };

    void pollGenerator(Database& db, RoundMarks& marks, int generator, const PollingSelection& selection);
    void pollEvent(Database& db, RoundMarks& marks, int event, int generator, int meetId, int eventId,
                   const SessionTexts& sessions);
    std::optional<QueuedScore> oldestQueued(Database& db, int event, int meetId, int eventId,
                                            const SessionTexts& sessions) const;
    static DisplaySlot slotFromRow(const ResultSet& row);
    void markTeam(Database& db, int meetId, int num, int event, int generator);
    void release(int generator, int numEvents);
    qint64 holdUntil() const;

    LiveScoreState& m_liveScores;
    const OperatorSettings& m_settings;
    const MonotonicClock& m_clock;
    PollingView& m_view;
};

} // namespace lumivane
