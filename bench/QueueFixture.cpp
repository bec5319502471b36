/*
 * Builds a large queue with one recursive SQL insert in which the row number n alone decides meet,
 * session, group, event and time, then marks those rows as done for AppID 2 and 3. ScorePoster
 * later adds twelve rows per round to meet 1 and leaves them unmarked. It uses the groups and the
 * meet that fillQueue creates, so fillQueue has to run first, with at least two sessions if
 * session 2 is to exist.
 */
#include "QueueFixture.h"

#include "MeetBuilder.h"
#include "RowInserter.h"

namespace lumivane::bench {

void fillQueue(Database& db, const QueueLayout& layout, int rows)
{
    test::MeetBuilder meet(db);
    const QStringList events{QStringLiteral("E1"), QStringLiteral("E2"), QStringLiteral("E3"),
                             QStringLiteral("E4"), QStringLiteral("E5"), QStringLiteral("E6")};
    meet.eventGroup(1, QStringLiteral("Women"), events).eventGroup(2, QStringLiteral("Men"), events);
    for (int m = 1; m <= layout.meets; ++m) {
        meet.meet(m, QStringLiteral("Meet %1").arg(m), 1);
        for (int s = 1; s <= layout.sessions; ++s)
            meet.session(m, QString::number(s), QStringLiteral("Session %1").arg(s), 1);
    }
    meet.scoreApp(2, QStringLiteral("Web Results")).scoreApp(3, QStringLiteral("Lumivane"));

    // Both layout counts divide here, so neither may be zero. 1200 rows over 2 meets of 3 sessions
    // give 200 each; 1000 rows give 166, and the modulo below sends the 4 left over back to meet
    // 1, session 1.
    const int perSession = std::max(1, rows / (layout.meets * layout.sessions));
    const QString postedAt =
        db.dialect().isPostgres()
            ? QStringLiteral("timestamp '2025-01-01 08:00:00' + n * interval '1 second'")
            : QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', '2025-01-01 08:00:00', '+' || n || ' seconds')");
    SqlText sql;
    // With 200 rows a session and 2 meets of 3 sessions, n = 601 gives meet 600 / 600 % 2 + 1 = 2,
    // session 600 / 200 % 3 + 1 = 1, group 1 and event 1.
    sql << QStringLiteral("insert into ScoreQueue (MeetID, EventID, Event, Session, DT, Num, %1, Score, FName, LName)")
               .arg(SqlDialect::name(QStringLiteral("Level")))
        << QStringLiteral("with recursive seq(n) as (select 1 union all select n + 1 from seq where n < %1)").arg(rows)
        << QStringLiteral("select (n - 1) / %1 % %2 + 1, (n - 1) / 6 % 2 + 1, (n - 1) % 6 + 1,")
               .arg(perSession * layout.sessions)
               .arg(layout.meets)
        << QStringLiteral("cast((n - 1) / %1 % %2 + 1 as varchar(3)),").arg(perSession).arg(layout.sessions)
        << postedAt + QStringLiteral(", n % 1000 + 100, '4', 9.5, 'First', 'Last'") << QStringLiteral("from seq");
    db.exec(sql);

    db.exec(QStringLiteral("insert into QueueDone (AppID, DataID) select 2, DataID from ScoreQueue"));
    db.exec(QStringLiteral("insert into QueueDone (AppID, DataID) select 3, DataID from ScoreQueue"));
    // What the server's own maintenance does to a table that has taken many rows.
    const QString maintain =
        db.dialect().isPostgres() ? QStringLiteral("vacuum analyze %1") : QStringLiteral("analyze %1");
    // PostgreSQL refuses vacuum inside a transaction block, so fillQueue must not be called within
    // an open one.
    db.exec(maintain.arg(QStringLiteral("ScoreQueue")));
    db.exec(maintain.arg(QStringLiteral("QueueDone")));
}

void ScorePoster::postRound()
{
    const QStringList columns{QStringLiteral("MeetID"),  QStringLiteral("EventID"), QStringLiteral("Event"),
                              QStringLiteral("Session"), QStringLiteral("DT"),      QStringLiteral("Num"),
                              QStringLiteral("Level"),   QStringLiteral("Score"),   QStringLiteral("FName"),
                              QStringLiteral("LName")};
    Transaction transaction(m_db);
    for (int group = 1; group <= 2; ++group) {
        for (int event = 1; event <= 6; ++event) {
            // The June start keeps these times after the filled rows, which begin in January one
            // second apart: the 151 days between leave room for about 13 million rows.
            m_next = m_next.addSecs(1);
            RowInserter(m_db).insert(QStringLiteral("ScoreQueue"), columns,
                                     {1, group, event, QString::number(group), SqlDialect::timestampText(m_next),
                                      100 + event, QStringLiteral("4"), 9.5, QStringLiteral("First"),
                                      QStringLiteral("Last")});
        }
    }
    transaction.commit();
}

} // namespace lumivane::bench
