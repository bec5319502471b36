#include "generator/ScoreQueueStatements.h"

#include "db/SqlDialect.h"

namespace lumivane {

SqlText ScoreQueueStatements::poll(int meetId, int eventId, int event, const SessionTexts& sessions)
{
    SqlText sql;
    sql << QStringLiteral("select * from ScoreQueue")
        << QStringLiteral("where MeetID = %1").arg(meetId)
        << QStringLiteral("and EventID = %1").arg(eventId)
        << QStringLiteral("and Event = %1").arg(event);
    const QString& primary = sessions.at(0);
    if (!primary.isEmpty()) {
        sql << QStringLiteral("and (Session = ") + SqlDialect::text(primary);
        for (std::size_t i = 1; i < sessions.size(); ++i) {
            if (!sessions.at(i).isEmpty())
                sql << QStringLiteral("or Session = ") + SqlDialect::text(sessions.at(i));
        }
        sql << QStringLiteral(")");
    }
    sql << QStringLiteral("and DataID not in (select DataId from QueueDone where AppID = %1)").arg(ApplicationID)
        << QStringLiteral("order by DT");
    return sql;
}

SqlText ScoreQueueStatements::mark(qint64 dataId)
{
    return {QStringLiteral("insert into QueueDone (AppID, DataID) values (%1, %2)").arg(ApplicationID).arg(dataId)};
}

} // namespace lumivane
