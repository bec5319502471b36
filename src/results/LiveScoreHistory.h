#pragma once

#include "core/DisplaySlot.h"
#include "results/LiveSnapshot.h"

#include <QDateTime>
#include <QList>
#include <array>

namespace lumivane {

struct LiveScoreState;

// The scores each event of each generator has put on the boards since Start, for the
// spectators' page: every time a slot holds a score other than the one it held before,
// that score is added to its event's list. At most `Kept` per event are kept.
class LiveScoreHistory {
public:
    static constexpr qsizetype Kept = 10;

    void clear();
    // Takes in the slots of `generator` as they are now.
    void observe(const LiveScoreState& liveScores, int generator);
    // The events of `generator` as its heading names them: the score on the board now (a
    // slot that is not empty) and the ones shown before it, oldest first.
    QList<LiveEvent> events(const LiveScoreState& liveScores, int generator) const;

private:
    struct Shown {
        LiveScore score;
        QDateTime queued; // the queue row's time: the same competitor scored again is news
    };

    QList<Shown>& of(int event, int generator) { return m_shown.at(event - 1).at(generator - 1); }
    const QList<Shown>& of(int event, int generator) const { return m_shown.at(event - 1).at(generator - 1); }

    std::array<std::array<QList<Shown>, GeneratorCount>, MaxEvents> m_shown;
};

} // namespace lumivane
