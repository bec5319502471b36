#include "generator/NcaaTeamRows.h"

#include "db/Database.h"

namespace lumivane {

namespace {

void addTeamMemberLines(SqlText& sql, int eventId, const QString& session)
{
    sql << QStringLiteral("and Scratched = %1").arg(SqlDialect::boolean(false))
        << QStringLiteral("and Events = %1").arg(eventId)
        << QStringLiteral("and (Team1 <> '' or Team2 <> '' or Team3 <> '')");
    // The session box's text is the operator's: a quote in it stays inside the literal.
    if (!session.isEmpty())
        sql << QStringLiteral("and Session = ") + SqlDialect::text(session);
}

} // namespace

SqlText NcaaTeamRows::teams(int meetId, int eventId, const QString& session)
{
    SqlText sql;
    sql << QStringLiteral("select distinct Gym from Gymnasts") << QStringLiteral("where MeetID = %1").arg(meetId);
    addTeamMemberLines(sql, eventId, session);
    sql << QStringLiteral("order by Gym");
    return sql;
}

SqlText NcaaTeamRows::members(int meetId, int gymId, int eventId, const QString& session)
{
    SqlText sql;
    sql << QStringLiteral("select * from Gymnasts") << QStringLiteral("where MeetID = %1").arg(meetId)
        << QStringLiteral("and Gym = %1").arg(gymId);
    addTeamMemberLines(sql, eventId, session);
    return sql;
}

QString NcaaTeamRows::gymName(Database& db, int gymId)
{
    SqlText sql;
    sql << QStringLiteral("select %1 from Gyms").arg(SqlDialect::name(QStringLiteral("Short Name")))
        << QStringLiteral("where GymID = %1").arg(gymId);
    ResultSet gym = db.query(sql);
    return gym.next() ? gym.text(0) : QStringLiteral("Not Found");
}

} // namespace lumivane
