#include "generator/ScoreQueueStatements.h"

#include "db/SqlDialect.h"

namespace lumivane {

SqlText ScoreQueueStatements::poll(const SqlDialect& dialect, const QueueFilter& filter, int event)
{
    SqlText sql;
    sql << QStringLiteral("select * from ScoreQueue") << QStringLiteral("where MeetID = %1").arg(filter.meetId)
        << QStringLiteral("and EventID = %1").arg(filter.eventId) << QStringLiteral("and Event = %1").arg(event);
    if (!filter.sessions.isEmpty()) {
        QStringList chosen;
        for (const QString& session : filter.sessions) {
            chosen << SqlDialect::text(session);
            sql << (chosen.size() == 1 ? QStringLiteral("and (Session = ") : QStringLiteral("or Session = "))
                       + chosen.constLast();
        }
        sql << QStringLiteral(")");
        // Implied by the exact test above, so it drops nothing; it lets the engine narrow
        // by session through the queue's index, whose session key ignores case.
        for (QString& literal : chosen)
            literal = QStringLiteral("lower(%1)").arg(literal);
        sql << QStringLiteral("and %1 in (%2)")
                   .arg(dialect.caseInsensitiveKey(QStringLiteral("Session")), chosen.join(QStringLiteral(", ")));
    }
    // A key lookup per candidate row: "not in (select ...)" would gather every mark this
    // program ever wrote, once per event and round.
    sql << QStringLiteral("and not exists (select DataID from QueueDone")
        << QStringLiteral("where QueueDone.AppID = %1 and QueueDone.DataID = ScoreQueue.DataID)").arg(ApplicationID)
        << QStringLiteral("order by %1").arg(dialect.sortKeyOnly(QStringLiteral("DT")));
    return sql;
}

SqlText ScoreQueueStatements::mark(qint64 dataId)
{
    return {QStringLiteral("insert into QueueDone (AppID, DataID) values (%1, %2)").arg(ApplicationID).arg(dataId)};
}

} // namespace lumivane
