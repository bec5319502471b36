#pragma once

#include "JudgedScore.h"

namespace lumivane {

class Database;

// Writes judged scores into a gymnast's row and keeps the all-around (AA) consistent with
// the event finals, as the scoring program does.
class GymnastScoreWriter {
public:
    explicit GymnastScoreWriter(Database& db) : m_db(db) {}

    // Writes event 1..6. On the group's two-attempt event a second attempt goes into slot
    // 7: the event final is then the average of both, and E7AAFinal (the score that counts
    // toward the all-around) is the first attempt. Returns the event final written.
    double write(int meetId, int num, int event, int twoScoreEvent, const JudgedScore& score,
                 const JudgedScore* secondAttempt);

private:
    void writeSlot(int meetId, int num, int slot, const JudgedScore& score, const QString& finalColumn, double final);
    void updateAllAround(int meetId, int num, int twoScoreEvent);

    Database& m_db;
};

} // namespace lumivane
