#include "GymnastScoreWriter.h"

#include "db/Database.h"

namespace lumivane {

namespace {

QVariant nullDouble()
{
    return QVariant(QMetaType::fromType<double>());
}

} // namespace

double GymnastScoreWriter::write(int meetId, int num, int event, int twoScoreEvent, const JudgedScore& score,
                                 const JudgedScore* secondAttempt)
{
    double final = score.final;
    if (event == twoScoreEvent && secondAttempt)
        final = roundScore((score.final + secondAttempt->final) / 2.0);
    writeSlot(meetId, num, event, score, QStringLiteral("E%1Final").arg(event), final);

    if (event == twoScoreEvent) {
        if (secondAttempt) {
            writeSlot(meetId, num, 7, *secondAttempt, QStringLiteral("E7AAFinal"), score.final);
        } else {
            m_db.exec(QStringLiteral("update Gymnasts set E7AAFinal = ? where MeetID = ? and Num = ?"),
                      {score.final, meetId, num});
        }
    }
    updateAllAround(meetId, num, twoScoreEvent);
    return final;
}

void GymnastScoreWriter::writeSlot(int meetId, int num, int slot, const JudgedScore& score, const QString& finalColumn,
                                   double final)
{
    QStringList assignments;
    QVariantList values;
    for (int j = 1; j <= 7; ++j) {
        assignments << QStringLiteral("E%1S%2 = ?").arg(slot).arg(j);
        values << (j <= score.judges.size() ? QVariant(score.judges.at(j - 1)) : nullDouble());
    }
    assignments << QStringLiteral("E%1Adj = ?").arg(slot) << finalColumn + QStringLiteral(" = ?")
                << QStringLiteral("E%1Start = ?").arg(slot) << QStringLiteral("E%1BScore = ?").arg(slot);
    values << score.adjust << final << score.start << score.bScore << meetId << num;
    m_db.exec(QStringLiteral("update Gymnasts set %1 where MeetID = ? and Num = ?")
                  .arg(assignments.join(QStringLiteral(", "))),
              values);
}

void GymnastScoreWriter::updateAllAround(int meetId, int num, int twoScoreEvent)
{
    ResultSet row = m_db.query(QStringLiteral("select E1Final, E2Final, E3Final, E4Final, E5Final, E6Final, E7AAFinal "
                                              "from Gymnasts where MeetID = ? and Num = ?"),
                               {meetId, num});
    if (!row.next())
        return;
    double allAround = 0.0;
    for (int event = 1; event <= 6; ++event) {
        const QString column =
            event == twoScoreEvent ? QStringLiteral("E7AAFinal") : QStringLiteral("E%1Final").arg(event);
        allAround = roundScore(allAround + row.real(column));
    }
    m_db.exec(QStringLiteral("update Gymnasts set AA = ? where MeetID = ? and Num = ?"), {allAround, meetId, num});
}

} // namespace lumivane
