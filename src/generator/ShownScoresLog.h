#pragma once

#include "core/DisplaySlot.h"
#include "core/EventLog.h"

#include <QDateTime>
#include <optional>

namespace lumivane {

class MonotonicClock;
class WallClock;
struct LiveScoreState;
struct RoundResult;

// The live scores as the venue log tells them. A score goes on the board when a polling
// round takes it into its event's slot, and comes off when the next score of that event
// replaces it, when its hold time has ended and no score followed, or when the generator
// stops. Its "score.off" record carries both times (wall clock) and how long it was shown
// (monotonic clock, so a change of the PC's clock cannot distort it).
class ShownScoresLog {
public:
    ShownScoresLog(EventLog& log, const LiveScoreState& liveScores, const MonotonicClock& clock,
                   const WallClock& wallClock);

    // A polling round's result, just before it is applied to the slots: up to where the
    // round ended, as the slots will take it.
    void roundFinished(const RoundResult& result);
    // Stop: the scores shown come off the board.
    void generatorStopped();
    // Start: scores still in their slots from before a stop go on the board again.
    void generatorStarted();

private:
    struct Shown {
        qint64 dataId = 0;
        int meetId = 0;
        int generator = 0;
        int event = 0;
        DisplaySlot slot;
        QDateTime on;
        qint64 onTick = 0;
        bool onBoard = true;
    };

    void putOn(Shown shown);
    void takeOff(Shown& shown, const QString& reason);
    LogFields fields(const Shown& shown) const;

    EventLog& m_log;
    const LiveScoreState& m_liveScores;
    const MonotonicClock& m_clock;
    const WallClock& m_wallClock;
    PerEventAndGenerator<std::optional<Shown>> m_scores;
    bool m_active = false; // between Start and Stop
};

} // namespace lumivane
