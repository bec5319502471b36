/*
 * Copies the meets, the event groups and the last used meet into memory, where the find methods
 * and meetToSelect work without a database. Sessions are queried on each call and not kept.
 * Pointers from the find methods point into the lists, so they must not be used after close,
 * another open or, for groups, a reload.
 */
#include "db/MeetTables.h"

#include "db/Database.h"

namespace lumivane {

// m_open is set last, so a query that throws leaves isOpen false, even if some lists are already
// filled.
void MeetTables::open(Database& db)
{
    close();
    reloadEventGroups(db);

    ResultSet meets = db.query(SqlText{QStringLiteral("select MeetID, Name, Def_EventID"), QStringLiteral("from Meets"),
                                       QStringLiteral("order by MeetID")});
    while (meets.next())
        m_meets.append({meets.int32(QStringLiteral("MeetID")), meets.text(QStringLiteral("Name")),
                        meets.int32(QStringLiteral("Def_EventID"))});

    ResultSet host = db.query(SqlText{QStringLiteral("select LastMeet"), QStringLiteral("from Host")});
    if (host.next())
        m_lastMeet = host.int32(QStringLiteral("LastMeet"));
    m_open = true;
}

void MeetTables::close()
{
    m_open = false;
    m_meets.clear();
    m_eventGroups.clear();
    m_lastMeet.reset();
}

void MeetTables::reloadEventGroups(Database& db)
{
    SqlText sql;
    // Group is a reserved word in SQL, so the query takes its name from SqlDialect::name; the
    // result is read under the plain name.
    sql << QStringLiteral("select EventID, %1, NumEvents, NCAAScores,").arg(SqlDialect::name(QStringLiteral("Group")))
        << QStringLiteral("Event1, Event2, Event3, Event4, Event5, Event6") << QStringLiteral("from Events")
        << QStringLiteral("order by EventID");
    ResultSet rows = db.query(sql);
    QList<EventGroupRow> groups;
    while (rows.next()) {
        EventGroupRow group;
        group.EventID = rows.int32(QStringLiteral("EventID"));
        group.Group = rows.text(QStringLiteral("Group"));
        group.NumEvents = rows.int32(QStringLiteral("NumEvents"));
        group.NCAAScores = rows.int32(QStringLiteral("NCAAScores"));
        // Columns count from 1 and the array from 0: Event6 goes to index 5.
        for (int e = 1; e <= MaxEvents; ++e)
            group.EventNames.at(e - 1) = rows.text(QStringLiteral("Event%1").arg(e));
        groups.append(group);
    }
    // Replaced only after the last row is read, so a failed reload keeps the old groups.
    m_eventGroups = groups;
}

const MeetRow* MeetTables::findMeet(int meetId) const
{
    const auto found =
        std::find_if(m_meets.cbegin(), m_meets.cend(), [meetId](const MeetRow& m) { return m.MeetID == meetId; });
    return found != m_meets.cend() ? &*found : nullptr;
}

const EventGroupRow* MeetTables::findEventGroup(int eventId) const
{
    const auto found = std::find_if(m_eventGroups.cbegin(), m_eventGroups.cend(),
                                    [eventId](const EventGroupRow& g) { return g.EventID == eventId; });
    return found != m_eventGroups.cend() ? &*found : nullptr;
}

std::optional<int> MeetTables::meetToSelect() const
{
    if (!m_lastMeet || m_meets.isEmpty())
        return std::nullopt;
    if (findMeet(*m_lastMeet))
        return *m_lastMeet;
    // With meets 3 and 8 and a LastMeet of 5, this gives 3, the lowest MeetID, because open sorts
    // by it.
    return m_meets.first().MeetID;
}

QList<SessionRow> MeetTables::readSessions(Database& db, int meetId)
{
    SqlText sql;
    sql << QStringLiteral("select Session, %1").arg(SqlDialect::name(QStringLiteral("Desc")))
        << QStringLiteral("from Sessions");
    sql.add(QStringLiteral("where MeetID = ?"), {meetId}) << QStringLiteral("order by Session");
    ResultSet rows = db.query(sql);
    QList<SessionRow> sessions;
    while (rows.next())
        sessions.append({rows.text(QStringLiteral("Session")), rows.text(QStringLiteral("Desc"))});
    return sessions;
}

} // namespace lumivane
