/*
 * Reads the choices offered for a result from the meet database, with one query per call and
 * nothing cached, so each call sees the tables as they are then. Values from the caller are bound
 * to question marks; what is put into the SQL text itself is column names, table names and the
 * marks. The queries with optional filters grow their text and their value list side by side, and
 * both must keep the same order.
 */
#include "results/ResultChoiceTables.h"

#include "db/Database.h"

namespace lumivane {

namespace {

// A count of 3 gives "?,?,?". A count of 0 gives an empty text, which would leave "in ()", so the
// callers add the condition just for lists that are not empty.
QString placeholders(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// Must be called in the same order as the matching marks are added to the SQL, since values are
// bound by position.
void appendAll(QVariantList& values, const QStringList& texts)
{
    for (const QString& text : texts)
        values << text;
}

} // namespace

ResultChoiceTables::ResultChoiceTables(Database& meet) : m_meet(meet)
{
}

QList<ResultMeetRow> ResultChoiceTables::meets()
{
    QList<ResultMeetRow> meets;
    ResultSet rows = m_meet.query(QStringLiteral("select MeetID, Name, Def_EventID, UseAgeDiv, NCAAMode, ScoreMethod, "
                                                 "InternationalStyle from Meets order by MeetID"));
    while (rows.next())
        meets << ResultMeetRow{rows.int32(QStringLiteral("MeetID")),
                               rows.text(QStringLiteral("Name")),
                               rows.int32(QStringLiteral("Def_EventID")),
                               rows.boolean(QStringLiteral("UseAgeDiv")),
                               rows.boolean(QStringLiteral("NCAAMode")),
                               rows.int32(QStringLiteral("ScoreMethod")),
                               rows.boolean(QStringLiteral("InternationalStyle"))};
    return meets;
}

QList<ResultEventGroupRow> ResultChoiceTables::eventGroups()
{
    QList<ResultEventGroupRow> groups;
    // Group is an SQL keyword, so the column name goes through SqlDialect::name() here, while the
    // result is read under the plain name.
    ResultSet rows = m_meet.query(QStringLiteral("select EventID, %1, Level_Name, NumEvents, TwoScore, Event1, Event2, "
                                                 "Event3, Event4, Event5, Event6 from Events order by EventID")
                                      .arg(SqlDialect::name(QStringLiteral("Group"))));
    while (rows.next()) {
        ResultEventGroupRow group;
        group.EventID = rows.int32(QStringLiteral("EventID"));
        group.Group = rows.text(QStringLiteral("Group"));
        group.Level_Name = rows.text(QStringLiteral("Level_Name"));
        group.NumEvents = rows.int32(QStringLiteral("NumEvents"));
        group.TwoScore = rows.int32(QStringLiteral("TwoScore"));
        // The names are read as Event1 up to MaxEvents, and the query above lists Event1 to
        // Event6. Raising MaxEvents beyond six needs more columns there. Event 1 is stored at
        // index 0.
        for (int e = 1; e <= MaxEvents; ++e)
            group.EventNames.at(e - 1) = rows.text(QStringLiteral("Event%1").arg(e));
        groups << group;
    }
    return groups;
}

QStringList ResultChoiceTables::sessions(int meetId)
{
    QStringList sessions;
    ResultSet rows =
        m_meet.query(QStringLiteral("select Session from Sessions where MeetID = ? order by Session"), {meetId});
    while (rows.next())
        sessions << rows.text(0);
    return sessions;
}

QList<AttendingGymRow> ResultChoiceTables::attendingGyms(int meetId)
{
    QList<AttendingGymRow> gyms;
    // The sort expression comes from the dialect of the open database, so that names differing in
    // case sort together.
    ResultSet rows = m_meet.query(QStringLiteral("select GymID, Short_Name from Attend where MeetID = ? order by %1")
                                      .arg(m_meet.dialect().caseInsensitiveKey(QStringLiteral("Short_Name"))),
                                  {meetId});
    while (rows.next())
        gyms << AttendingGymRow{rows.int32(0), rows.text(1)};
    return gyms;
}

QList<LevelRow> ResultChoiceTables::levels(int meetId, int eventId, const QStringList& sessions)
{
    const QString level = SqlDialect::name(QStringLiteral("Level"));
    SqlText sql;
    // LevelSort is selected although it is not returned, because a distinct query can in general
    // sort just by columns it selects. It also takes part in the distinct test. The join leaves
    // out levels of gymnasts that have no matching row in Levels.
    sql << QStringLiteral("select distinct Events, Gymnasts.%1, LevelSort from Gymnasts, Levels").arg(level)
        << QStringLiteral("where MeetID = ?") << QStringLiteral("and Events = ?")
        << QStringLiteral("and Gymnasts.%1 = Levels.%1 and Gymnasts.Events = Levels.EventID").arg(level);
    QVariantList values{meetId, eventId};
    // No sessions means no session condition, so the levels of all sessions of the meet are found.
    // With two sessions the text gains "and Session in (?,?)" and the two values follow meetId and
    // eventId.
    if (!sessions.isEmpty()) {
        sql << QStringLiteral("and Session in (%1)").arg(placeholders(sessions.size()));
        appendAll(values, sessions);
    }
    sql << QStringLiteral("order by LevelSort");
    QList<LevelRow> levels;
    ResultSet rows = m_meet.query(sql.text(), values);
    while (rows.next())
        levels << LevelRow{rows.int32(0), rows.text(1)};
    return levels;
}

QStringList ResultChoiceTables::teamIds(int teamField, int meetId, int eventId, const QStringList& sessions,
                                        const QStringList& levels)
{
    // A column name cannot be bound as a value, so it is built from a number held between 1 and 3:
    // 2 gives Team2, and -1 gives Team1. A caller that has chosen no team ID column therefore
    // still gets the IDs of Team1.
    const QString column = QStringLiteral("Team%1").arg(qBound(1, teamField, 3));
    SqlText sql;
    sql << QStringLiteral("select distinct %1 from Gymnasts").arg(column) << QStringLiteral("where MeetID = ?")
        << QStringLiteral("and Events = ?");
    QVariantList values{meetId, eventId};
    if (!sessions.isEmpty()) {
        sql << QStringLiteral("and Session in (%1)").arg(placeholders(sessions.size()));
        appendAll(values, sessions);
    }
    // The level values must follow the session values, as their marks do in the text. Either
    // filter can be absent without disturbing the other.
    if (!levels.isEmpty()) {
        sql << QStringLiteral("and Gymnasts.%1 in (%2)")
                   .arg(SqlDialect::name(QStringLiteral("Level")), placeholders(levels.size()));
        appendAll(values, levels);
    }
    // Gymnasts without a team ID are left out when the column is null; an empty text is not null
    // and would still be listed.
    sql << QStringLiteral("and %1 is not null").arg(column) << QStringLiteral("order by %1").arg(column);
    QStringList teamIds;
    ResultSet rows = m_meet.query(sql.text(), values);
    while (rows.next())
        teamIds << rows.text(0);
    return teamIds;
}

QList<AgeGroupRecord> ResultChoiceTables::ageGroups(int meetId, int eventId, const QString& level,
                                                    const std::optional<QString>& session)
{
    SqlText sql;
    // The presence of a session selects the table: SessAgeGrp with one, AgeGrp without. An
    // optional that holds an empty text still counts as present.
    sql << QStringLiteral("select Name, Use_Dates, Start_Date, End_Date, Low_Age, High_Age from %1")
               .arg(session ? QStringLiteral("SessAgeGrp") : QStringLiteral("AgeGrp"))
        << QStringLiteral("where MeetID = ? and EventID = ? and %1 = ?").arg(SqlDialect::name(QStringLiteral("Level")));
    QVariantList values{meetId, eventId, level};
    if (session) {
        // This condition comes last, so its value can be appended after the three fixed ones. It
        // belongs to SessAgeGrp alone and is left out for the meet's own groups.
        sql << QStringLiteral("and Session = ?");
        values << *session;
    }
    // AgeID settles the order of groups that start at the same age, so the list stays the same
    // from call to call.
    sql << QStringLiteral("order by Low_Age, AgeID");
    QList<AgeGroupRecord> groups;
    ResultSet rows = m_meet.query(sql.text(), values);
    while (rows.next())
        groups << AgeGroupRecord{rows.text(QStringLiteral("Name")),       rows.boolean(QStringLiteral("Use_Dates")),
                                 rows.date(QStringLiteral("Start_Date")), rows.date(QStringLiteral("End_Date")),
                                 rows.int32(QStringLiteral("Low_Age")),   rows.int32(QStringLiteral("High_Age"))};
    return groups;
}

int ResultChoiceTables::sessionAgeGroupCount(int meetId, const QString& session, int eventId, const QString& level)
{
    // The values follow the marks of this query, with the session second; in ageGroups() it is
    // last. The result has the form that useSessionAgeGroups() takes, where 0 leads to the meet's
    // age groups.
    ResultSet rows = m_meet.query(QStringLiteral("select count(*) from SessAgeGrp where MeetID = ? and Session = ? "
                                                 "and EventID = ? and %1 = ?")
                                      .arg(SqlDialect::name(QStringLiteral("Level"))),
                                  {meetId, session, eventId, level});
    return rows.next() ? rows.int32(0) : 0;
}

std::optional<QDate> ResultChoiceTables::ageDate(int eventId, const QString& level, int meetId)
{
    ResultSet rows =
        m_meet.query(QStringLiteral("select Age_Date from AgeDate where EventID = ? and %1 = ? and MeetID = ?")
                         .arg(SqlDialect::name(QStringLiteral("Level"))),
                     {eventId, level, meetId});
    // Without a row for this event group, level and meet the result is nullopt, so the caller can
    // tell a missing entry from a stored date. If several rows match, the first one is used.
    if (!rows.next())
        return std::nullopt;
    return rows.date(0);
}

} // namespace lumivane
