/*
 * Composes the SQL that selects team gyms and their members, and looks up a gym's short name. Both
 * selections share one set of conditions, so a gym is listed by the same rule that later picks its
 * members.
 */
#include "generator/NcaaTeamRows.h"

#include "db/Database.h"

namespace lumivane {

namespace {

// Each line begins with "and", so the caller must have written a where clause already.
void addTeamMemberLines(SqlText& sql, int eventId, const QString& session)
{
    sql << QStringLiteral("and Scratched = %1").arg(SqlDialect::boolean(false));
    sql.add(QStringLiteral("and Events = ?"), {eventId});
    // The brackets keep the "or" from undoing the conditions before it. A null team column does
    // not compare as true, so it does not qualify a gymnast.
    sql << QStringLiteral("and (Team1 <> '' or Team2 <> '' or Team3 <> '')");
    if (!session.isEmpty())
        sql.add(QStringLiteral("and Session = ?"), {session});
}

} // namespace

SqlText NcaaTeamRows::teams(int meetId, int eventId, const QString& session)
{
    SqlText sql;
    sql << QStringLiteral("select distinct Gym from Gymnasts");
    sql.add(QStringLiteral("where MeetID = ?"), {meetId});
    addTeamMemberLines(sql, eventId, session);
    sql << QStringLiteral("order by Gym");
    return sql;
}

// Sets no order, so callers can append further conditions and their own "order by".
SqlText NcaaTeamRows::members(int meetId, int gymId, int eventId, const QString& session)
{
    SqlText sql;
    sql << QStringLiteral("select * from Gymnasts");
    sql.add(QStringLiteral("where MeetID = ?"), {meetId}).add(QStringLiteral("and Gym = ?"), {gymId});
    addTeamMemberLines(sql, eventId, session);
    return sql;
}

QString NcaaTeamRows::gymName(Database& db, int gymId)
{
    SqlText sql;
    sql << QStringLiteral("select %1 from Gyms").arg(SqlDialect::name(QStringLiteral("Short Name")));
    sql.add(QStringLiteral("where GymID = ?"), {gymId});
    ResultSet gym = db.query(sql);
    return gym.next() ? gym.text(0) : QStringLiteral("Not Found");
}

} // namespace lumivane
