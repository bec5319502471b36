/*
 * Turns judged scores into named column values of one gymnast's row and keeps the running
 * all-around in step with them. A caller seeds the finals the row already holds with setFinal,
 * calls record for an event, then reads written and value to build its update. Each record call
 * fills the event's slot through recordSlot, adds slot 7 on the two-attempt event, and last
 * recomputes AA from m_finals. That order matters, because the sum reads finals the same call has
 * just stored.
 */
#include "GymnastScores.h"

namespace lumivane {

namespace {

constexpr int Slots = 7;
constexpr int JudgeColumns = 7;

QVariant nullScore()
{
    return QVariant(QMetaType::fromType<double>());
}

QString finalColumn(int slot)
{
    return slot == Slots ? QStringLiteral("E7AAFinal") : QStringLiteral("E%1Final").arg(slot);
}

} // namespace

const QStringList& GymnastScores::finalColumns()
{
    static const QStringList all = [] {
        QStringList names;
        for (int slot = 1; slot <= Slots; ++slot)
            names << finalColumn(slot);
        return names;
    }();
    return all;
}

const QStringList& GymnastScores::columns()
{
    static const QStringList all = [] {
        QStringList names;
        for (int slot = 1; slot <= Slots; ++slot) {
            for (int j = 1; j <= JudgeColumns; ++j)
                names << QStringLiteral("E%1S%2").arg(slot).arg(j);
            names << QStringLiteral("E%1Adj").arg(slot) << finalColumn(slot) << QStringLiteral("E%1Start").arg(slot)
                  << QStringLiteral("E%1BScore").arg(slot);
        }
        names << QStringLiteral("AA");
        return names;
    }();
    return all;
}

double GymnastScores::record(int event, int twoScoreEvent, const JudgedScore& score, const JudgedScore* secondAttempt)
{
    // With attempts of 9.50 and 9.30 the event final becomes 9.40, while E7AAFinal keeps 9.50 for
    // the all-around.
    double final = score.final;
    if (event == twoScoreEvent && secondAttempt)
        final = roundScore((score.final + secondAttempt->final) / 2.0);
    recordSlot(event, score, finalColumn(event), final);

    if (event == twoScoreEvent) {
        if (secondAttempt) {
            recordSlot(Slots, *secondAttempt, finalColumn(Slots), score.final);
        } else {
            // allAround reads E7AAFinal in place of this event's own final, so it must be set even
            // when there is only one attempt.
            writeFinal(finalColumn(Slots), score.final);
        }
    }
    set(QStringLiteral("AA"), allAround(twoScoreEvent));
    return final;
}

QVariant GymnastScores::value(const QString& column) const
{
    return m_values.value(column, nullScore());
}

void GymnastScores::recordSlot(int slot, const JudgedScore& score, const QString& finalColumn, double final)
{
    // Judge columns past the panel's size are written as null, so marks from a larger earlier
    // panel do not linger.
    for (int j = 1; j <= JudgeColumns; ++j)
        set(QStringLiteral("E%1S%2").arg(slot).arg(j),
            j <= score.judges.size() ? QVariant(score.judges.at(j - 1)) : nullScore());
    set(QStringLiteral("E%1Adj").arg(slot), score.adjust);
    writeFinal(finalColumn, final);
    set(QStringLiteral("E%1Start").arg(slot), score.start);
    set(QStringLiteral("E%1BScore").arg(slot), score.bScore);
}

void GymnastScores::writeFinal(const QString& column, double value)
{
    set(column, value);
    m_finals.insert(column, value);
}

void GymnastScores::set(const QString& column, const QVariant& value)
{
    // A column recorded twice keeps its first place in the list and takes the newer value.
    if (!m_values.contains(column))
        m_written << column;
    m_values.insert(column, value);
}

double GymnastScores::allAround(int twoScoreEvent) const
{
    double sum = 0.0;
    // An event without a stored final adds 0.0. The sum is rounded after each addition, so
    // floating-point residue does not build up.
    for (int event = 1; event <= 6; ++event)
        sum = roundScore(sum + m_finals.value(event == twoScoreEvent ? finalColumn(Slots) : finalColumn(event)));
    return sum;
}

} // namespace lumivane
