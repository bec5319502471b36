/*
 * Fills a test database with the rows of a meet, one call for each row. Each method for a certain
 * table gathers its arguments into a map from column name to value and passes it to row(), which
 * inserts it at once through m_rows. All of them return the builder itself, so calls can be
 * chained, and rows are inserted in the order of the calls. Tables without a method of their own
 * can be filled through row() directly.
 */
#include "MeetBuilder.h"

namespace lumivane::test {

MeetBuilder::MeetBuilder(Database& db) : m_rows(db)
{
}

MeetBuilder& MeetBuilder::row(const QString& table, const Columns& columns)
{
    // Names and values are handed over as two lists, paired by position; this works because keys()
    // and values() run in the same order.
    m_rows.insert(table, columns.keys(), columns.values());
    return *this;
}

MeetBuilder& MeetBuilder::eventGroup(int eventId, const QString& name, const QStringList& events, int twoScore,
                                     int ncaaScores)
{
    Columns columns{{QStringLiteral("EventID"), eventId},
                    {QStringLiteral("Group"), name},
                    {QStringLiteral("NumEvents"), int(events.size())},
                    {QStringLiteral("TwoScore"), twoScore},
                    {QStringLiteral("NCAAScores"), ncaaScores}};
    // All six event columns are written whatever the length of the list, since value() gives an
    // empty string past its end. Four events store NumEvents 4 and leave Event5 and Event6 empty.
    // Pass no more than six, because NumEvents takes the full length.
    for (int e = 1; e <= 6; ++e)
        columns.insert(QStringLiteral("Event%1").arg(e), events.value(e - 1));
    return row(QStringLiteral("Events"), columns);
}

MeetBuilder& MeetBuilder::level(int eventId, const QString& level, const QString& levelSort)
{
    // Without a sort key of its own, a level sorts by its name.
    return row(QStringLiteral("Levels"), {{QStringLiteral("EventID"), eventId},
                                          {QStringLiteral("Level"), level},
                                          {QStringLiteral("LevelSort"), levelSort.isEmpty() ? level : levelSort}});
}

MeetBuilder& MeetBuilder::meet(int meetId, const QString& name, int defaultGroup, const Columns& more)
{
    // The arguments are put in after `more`, so they win over a column of the same name in it.
    Columns columns = more;
    columns.insert(QStringLiteral("MeetID"), meetId);
    columns.insert(QStringLiteral("Name"), name);
    columns.insert(QStringLiteral("Def_EventID"), defaultGroup);
    return row(QStringLiteral("Meets"), columns);
}

MeetBuilder& MeetBuilder::session(int meetId, const QString& code, const QString& description, int eventId)
{
    return row(QStringLiteral("Sessions"), {{QStringLiteral("MeetID"), meetId},
                                            {QStringLiteral("Session"), code},
                                            {QStringLiteral("Desc"), description},
                                            {QStringLiteral("EventID"), eventId}});
}

MeetBuilder& MeetBuilder::gym(int gymId, const QString& shortName, const QString& officialName)
{
    return row(QStringLiteral("Gyms"),
               {{QStringLiteral("GymID"), gymId},
                {QStringLiteral("Short Name"), shortName},
                {QStringLiteral("Official Name"), officialName.isEmpty() ? shortName : officialName}});
}

MeetBuilder& MeetBuilder::attend(int meetId, int gymId, double teamDeduction)
{
    return row(QStringLiteral("Attend"), {{QStringLiteral("MeetID"), meetId},
                                          {QStringLiteral("GymID"), gymId},
                                          {QStringLiteral("TeamND"), teamDeduction}});
}

MeetBuilder& MeetBuilder::gymnast(int meetId, int num, int gymId, int eventId, const QString& level,
                                  const QString& session, const Columns& more)
{
    // The order decides who wins. Scratched goes in first as a default that `more` may replace,
    // while the columns set after `more` cannot be overridden by it: with num 5, a `more` of
    // Scratched true and Num 9 stores Scratched true and Num 5.
    Columns columns{{QStringLiteral("Scratched"), false}};
    columns.insert(more);
    columns.insert(QStringLiteral("MeetID"), meetId);
    columns.insert(QStringLiteral("Num"), num);
    columns.insert(QStringLiteral("Gym"), gymId);
    // This table keeps the event group's number under Events; Levels and Sessions call it EventID.
    columns.insert(QStringLiteral("Events"), eventId);
    columns.insert(QStringLiteral("Level"), level);
    columns.insert(QStringLiteral("Session"), session);
    return row(QStringLiteral("Gymnasts"), columns);
}

MeetBuilder& MeetBuilder::host(int lastMeet, const QString& tieBreak)
{
    return row(QStringLiteral("Host"),
               {{QStringLiteral("LastMeet"), lastMeet}, {QStringLiteral("TieBreak"), tieBreak}});
}

MeetBuilder& MeetBuilder::scoreApp(int appId, const QString& name)
{
    return row(QStringLiteral("ScoreApps"), {{QStringLiteral("AppID"), appId}, {QStringLiteral("AppName"), name}});
}

} // namespace lumivane::test
