/*
 * Records one judged event for a gymnast already in the database: it loads the stored finals, lets
 * GymnastScores work out the result, writes back the columns that changed hands and returns the
 * event's final score.
 */
#include "GymnastScoreWriter.h"

#include "GymnastScores.h"

#include "db/Database.h"

namespace lumivane {

double GymnastScoreWriter::write(int meetId, int num, int event, int twoScoreEvent, const JudgedScore& score,
                                 const JudgedScore* secondAttempt)
{
    GymnastScores scores;
    {
        // The inner block destroys the result set before the update runs. Without a matching row,
        // scores simply stays empty.
        ResultSet row = m_db.query(QStringLiteral("select %1 from Gymnasts where MeetID = ? and Num = ?")
                                       .arg(GymnastScores::finalColumns().join(QStringLiteral(", "))),
                                   {meetId, num});
        if (row.next()) {
            for (const QString& column : GymnastScores::finalColumns())
                scores.setFinal(column, row.score(column));
        }
    }
    const double final = scores.record(event, twoScoreEvent, score, secondAttempt);

    QStringList assignments;
    QVariantList values;
    for (const QString& column : scores.written()) {
        assignments << column + QStringLiteral(" = ?");
        values << scores.value(column);
    }
    // Added last, because the where clause's placeholders follow those of the assignments.
    values << meetId << num;
    m_db.exec(QStringLiteral("update Gymnasts set %1 where MeetID = ? and Num = ?")
                  .arg(assignments.join(QStringLiteral(", "))),
              values);
    return final;
}

} // namespace lumivane
