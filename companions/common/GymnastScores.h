#pragma once

#include "JudgedScore.h"

#include <QHash>
#include <QStringList>
#include <QVariant>

namespace lumivane {

// The score columns of one gymnast's row as the scoring program fills them: a judged score
// goes into its event's slot, and the all-around (AA) follows the event finals.
class GymnastScores {
public:
    // The finals the all-around adds up: E1Final ... E6Final and E7AAFinal.
    static const QStringList& finalColumns();
    // Every column record() may write, for rows written whole.
    static const QStringList& columns();

    // A final the row already holds, so that the all-around counts it.
    void setFinal(const QString& column, double value) { m_finals.insert(column, value); }

    // Records event 1..6. On the group's two-attempt event a second attempt goes into slot
    // 7: the event final is then the average of both, and E7AAFinal (the score that counts
    // toward the all-around) is the first attempt. Returns the event final.
    double record(int event, int twoScoreEvent, const JudgedScore& score, const JudgedScore* secondAttempt);

    // The columns recorded so far, in the order first written.
    const QStringList& written() const { return m_written; }
    // A recorded value; null for a column not recorded.
    QVariant value(const QString& column) const;

private:
    void recordSlot(int slot, const JudgedScore& score, const QString& finalColumn, double final);
    void writeFinal(const QString& column, double value);
    void set(const QString& column, const QVariant& value);
    double allAround(int twoScoreEvent) const;

    QHash<QString, double> m_finals;
    QHash<QString, QVariant> m_values;
    QStringList m_written;
};

} // namespace lumivane
