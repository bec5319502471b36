#include "generator/ScoreQueueStatements.h"

#include "db/SqlDialect.h"

namespace lumivane {

namespace {

// Gaps past this many are read as one range from the first: a queue whose deleted rows left
// many holes is read whole once more rather than through a statement of thousands of lines.
constexpr qsizetype MaxGapsListed = 64;

// The keys above the coverage and in its gaps, written out: the program made the coverage.
QString unreadCondition(const QueueCoverage& coverage)
{
    const QString key = QStringLiteral("ScoreQueue.DataID");
    const QList<QueueCoverage::Range> gaps = coverage.gaps();
    if (gaps.size() > MaxGapsListed)
        return QStringLiteral("%1 >= %2").arg(key).arg(gaps.first().first);
    QString condition = QStringLiteral("%1 > %2").arg(key).arg(coverage.readUpTo());
    for (const QueueCoverage::Range& gap : gaps)
        condition += QStringLiteral(" or %1 between %2 and %3").arg(key).arg(gap.first).arg(gap.last);
    return condition;
}

void addUnmarkedAndOrder(SqlText& sql, const SqlDialect& dialect)
{
    // A key lookup per candidate row: "not in (select ...)" would gather every mark this
    // program ever wrote, once per event and round.
    sql << QStringLiteral("and not exists (select DataID from QueueDone")
        << QStringLiteral("where QueueDone.AppID = %1 and QueueDone.DataID = ScoreQueue.DataID)")
               .arg(ScoreQueueStatements::ApplicationID)
        << QStringLiteral("order by %1, %2")
               .arg(dialect.sortKeyOnly(QStringLiteral("DT")), dialect.sortKeyOnly(QStringLiteral("DataID")));
}

} // namespace

SqlText ScoreQueueStatements::poll(const SqlDialect& dialect, const QueueFilter& filter, int event)
{
    SqlText sql;
    sql << QStringLiteral("select * from ScoreQueue");
    sql.add(QStringLiteral("where MeetID = ?"), {filter.meetId})
        .add(QStringLiteral("and EventID = ?"), {filter.eventId})
        .add(QStringLiteral("and Event = ?"), {event});
    if (!filter.sessions.isEmpty()) {
        for (qsizetype i = 0; i < filter.sessions.size(); ++i)
            sql.add(i == 0 ? QStringLiteral("and (Session = ?") : QStringLiteral("or Session = ?"),
                    {filter.sessions.at(i)});
        sql << QStringLiteral(")");
        // Implied by the exact test above, so it drops nothing; it lets the engine narrow
        // by session through the queue's index, whose session key ignores case.
        sql.addIn(QStringLiteral("and %1 in").arg(dialect.caseInsensitiveKey(QStringLiteral("Session"))),
                  filter.sessions, QStringLiteral("lower(?)"));
    }
    addUnmarkedAndOrder(sql, dialect);
    return sql;
}

SqlText ScoreQueueStatements::unread(const QueueCoverage& coverage)
{
    SqlText sql;
    sql << QStringLiteral("select ScoreQueue.DataID, MeetID, EventID, Event, Session, QueueDone.DataID as MarkedID")
        << QStringLiteral("from ScoreQueue left join QueueDone")
        << QStringLiteral("on QueueDone.AppID = %1 and QueueDone.DataID = ScoreQueue.DataID").arg(ApplicationID)
        << QStringLiteral("where ") + unreadCondition(coverage) << QStringLiteral("order by ScoreQueue.DataID");
    return sql;
}

SqlText ScoreQueueStatements::pollListed(const SqlDialect& dialect, const QList<qint64>& dataIds,
                                         const QueueCoverage& coverage)
{
    SqlText sql;
    sql << QStringLiteral("select * from ScoreQueue");
    if (dataIds.isEmpty()) {
        sql << QStringLiteral("where (") + unreadCondition(coverage) + QLatin1Char(')');
    } else {
        sql << QStringLiteral("where (ScoreQueue.DataID in (%1)").arg(SqlText::integerList(dataIds))
            << QStringLiteral("or ") + unreadCondition(coverage) + QLatin1Char(')');
    }
    addUnmarkedAndOrder(sql, dialect);
    return sql;
}

SqlText ScoreQueueStatements::mark(const QList<qint64>& dataIds)
{
    QStringList rows;
    for (qint64 dataId : dataIds)
        rows << QStringLiteral("(%1, %2)").arg(ApplicationID).arg(dataId);
    return {QStringLiteral("insert into QueueDone (AppID, DataID) values ") + rows.join(QStringLiteral(", "))};
}

} // namespace lumivane
