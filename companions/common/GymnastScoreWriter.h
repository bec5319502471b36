#pragma once

#include "JudgedScore.h"

namespace lumivane {

class Database;

// Writes judged scores into a gymnast's row and keeps the all-around (AA) consistent with
// the event finals, as the scoring program does (see GymnastScores).
class GymnastScoreWriter {
public:
    explicit GymnastScoreWriter(Database& db) : m_db(db) {}

    // Writes event 1..6 (a second attempt only on the group's two-attempt event) and
    // returns the event final written.
    double write(int meetId, int num, int event, int twoScoreEvent, const JudgedScore& score,
                 const JudgedScore* secondAttempt);

private:
    Database& m_db;
};

} // namespace lumivane
