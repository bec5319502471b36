#pragma once

#include <QString>

namespace lumivane {

// The texts of one event row's Comp, Score and Waiting boxes; all empty for a row that
// shows nothing.
struct ScoreRowText {
    QString comp;
    QString score;
    QString waiting;

    // The competitor number, the score cut to the six characters the box holds ("9.500",
    // "105.50"), and how many queued scores wait behind it.
    static ScoreRowText forScore(int num, double score, int waiting);

    bool isEmpty() const { return comp.isEmpty() && score.isEmpty() && waiting.isEmpty(); }
    bool operator==(const ScoreRowText&) const = default;
};

} // namespace lumivane
