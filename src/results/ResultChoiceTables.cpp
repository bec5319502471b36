#include "results/ResultChoiceTables.h"

#include "db/Database.h"

namespace lumivane {

namespace {

QString placeholders(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

void appendAll(QVariantList& values, const QStringList& texts)
{
    for (const QString& text : texts)
        values << text;
}

QString columnList(const QStringList& columns)
{
    QStringList names;
    for (const QString& column : columns)
        names << SqlDialect::name(column);
    return names.join(QStringLiteral(", "));
}

} // namespace

ResultChoiceTables::ResultChoiceTables(Database& meet) : m_meet(meet)
{
}

ChoiceRecords ResultChoiceTables::read(const QString& sql, const QVariantList& values, const QStringList& columns)
{
    ChoiceRecords records{columns, {}};
    ResultSet rows = m_meet.query(sql, values);
    while (rows.next()) {
        QVariantList row;
        row.reserve(columns.size());
        for (int c = 0; c < columns.size(); ++c)
            row << rows.value(c);
        records.rows << row;
    }
    return records;
}

ChoiceRecords ResultChoiceTables::meets()
{
    const QStringList columns{QStringLiteral("MeetID"),
                              QStringLiteral("Name"),
                              QStringLiteral("Def_EventID"),
                              QStringLiteral("UseAgeDiv"),
                              QStringLiteral("NCAAMode"),
                              QStringLiteral("ScoreMethod"),
                              QStringLiteral("InternationalStyle")};
    return read(QStringLiteral("select %1 from Meets order by MeetID").arg(columnList(columns)), {}, columns);
}

ChoiceRecords ResultChoiceTables::eventGroups()
{
    QStringList columns{QStringLiteral("EventID"), QStringLiteral("Group"), QStringLiteral("Level_Name"),
                        QStringLiteral("NumEvents"), QStringLiteral("TwoScore")};
    for (int event = 1; event <= 6; ++event)
        columns << QStringLiteral("Event%1").arg(event);
    return read(QStringLiteral("select %1 from Events order by EventID").arg(columnList(columns)), {}, columns);
}

ChoiceRecords ResultChoiceTables::sessions(int meetId)
{
    return read(QStringLiteral("select MeetID, Session from Sessions where MeetID = ? order by Session"), {meetId},
                {QStringLiteral("MeetID"), QStringLiteral("Session")});
}

ChoiceRecords ResultChoiceTables::attendingGyms(int meetId)
{
    return read(QStringLiteral("select MeetID, GymID, Short_Name from Attend where MeetID = ? order by %1")
                    .arg(m_meet.dialect().caseInsensitiveKey(QStringLiteral("Short_Name"))),
                {meetId}, {QStringLiteral("MeetID"), QStringLiteral("GymID"), QStringLiteral("Short_Name")});
}

ChoiceRecords ResultChoiceTables::levels(int meetId, int eventId, const QStringList& sessions)
{
    const QString level = SqlDialect::name(QStringLiteral("Level"));
    SqlText sql;
    sql << QStringLiteral("select distinct Events, Gymnasts.%1, LevelSort from Gymnasts, Levels").arg(level)
        << QStringLiteral("where MeetID = ?") << QStringLiteral("and Events = ?")
        << QStringLiteral("and Gymnasts.%1 = Levels.%1 and Gymnasts.Events = Levels.EventID").arg(level);
    QVariantList values{meetId, eventId};
    if (!sessions.isEmpty()) {
        sql << QStringLiteral("and Session in (%1)").arg(placeholders(sessions.size()));
        appendAll(values, sessions);
    }
    sql << QStringLiteral("order by LevelSort");
    return read(sql.text(), values, {QStringLiteral("Events"), QStringLiteral("Level"), QStringLiteral("LevelSort")});
}

ChoiceRecords ResultChoiceTables::teamIds(int teamField, int meetId, int eventId, const QStringList& sessions,
                                          const QStringList& levels)
{
    const QString column = QStringLiteral("Team%1").arg(qBound(1, teamField, 3));
    SqlText sql;
    sql << QStringLiteral("select distinct %1 from Gymnasts").arg(column) << QStringLiteral("where MeetID = ?")
        << QStringLiteral("and Events = ?");
    QVariantList values{meetId, eventId};
    if (!sessions.isEmpty()) {
        sql << QStringLiteral("and Session in (%1)").arg(placeholders(sessions.size()));
        appendAll(values, sessions);
    }
    if (!levels.isEmpty()) {
        sql << QStringLiteral("and Gymnasts.%1 in (%2)")
                   .arg(SqlDialect::name(QStringLiteral("Level")), placeholders(levels.size()));
        appendAll(values, levels);
    }
    sql << QStringLiteral("and %1 is not null").arg(column) << QStringLiteral("order by %1").arg(column);
    return read(sql.text(), values, {column});
}

ChoiceRecords ResultChoiceTables::ageGroups(int meetId, int eventId, const QString& level,
                                            const std::optional<QString>& session)
{
    const QStringList columns{QStringLiteral("EventID"),    QStringLiteral("Level"),    QStringLiteral("MeetID"),
                              QStringLiteral("Name"),       QStringLiteral("Low_Age"),  QStringLiteral("High_Age"),
                              QStringLiteral("Start_Date"), QStringLiteral("End_Date"), QStringLiteral("Use_Dates")};
    SqlText sql;
    sql << QStringLiteral("select %1 from %2")
               .arg(columnList(columns), session ? QStringLiteral("SessAgeGrp") : QStringLiteral("AgeGrp"))
        << QStringLiteral("where MeetID = ? and EventID = ? and %1 = ?").arg(SqlDialect::name(QStringLiteral("Level")));
    QVariantList values{meetId, eventId, level};
    if (session) {
        sql << QStringLiteral("and Session = ?");
        values << *session;
    }
    sql << QStringLiteral("order by Low_Age, AgeID");
    return read(sql.text(), values, columns);
}

int ResultChoiceTables::sessionAgeGroupCount(int meetId, const QString& session, int eventId, const QString& level)
{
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
    if (!rows.next())
        return std::nullopt;
    return rows.date(0);
}

} // namespace lumivane
