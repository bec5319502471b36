/*
 * Turns a snapshot of live scores into one JSON text. For each session it first has the standings
 * computed and the gyms read, when there is a database, and then joins them with the snapshot's
 * scores event by event. Sessions are worked out one by one, so a ResultRequestError costs only
 * that session's standings.
 */
#include "results/LiveFeedDocument.h"

#include "core/ScoreFormat.h"
#include "db/Database.h"
#include "results/LiveStandings.h"
#include "results/ResultRequestError.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace lumivane {

namespace {

QString generatorText(LiveSnapshot::Generator generator)
{
    switch (generator) {
    case LiveSnapshot::Generator::Running:
        return QStringLiteral("running");
    case LiveSnapshot::Generator::Paused:
        return QStringLiteral("paused");
    case LiveSnapshot::Generator::Stopped:
        // Leaves the switch to share the final return, which also gives a text to a value outside
        // the enumeration.
        break;
    }
    return QStringLiteral("stopped");
}

// The team a competitor's row shows, as the result rows show it: the gym's short name, or
// the competitor's country when the meet uses international style.
QHash<int, QString> readGyms(Database& meet, int meetId)
{
    bool international = false;
    ResultSet style = meet.query(QStringLiteral("select InternationalStyle from Meets where MeetID = ?"), {meetId});
    // A meet without a row keeps the gym's short name as the text.
    if (style.next())
        international = style.boolean(0);
    QHash<int, QString> gyms;
    // The left join keeps competitors whose gym has no row in Gyms; an inner join would lose their
    // country as well.
    ResultSet rows = meet.query(QStringLiteral("select g.Num, gyms.%1, g.Country from Gymnasts g "
                                               "left join Gyms gyms on gyms.GymID = g.Gym where g.MeetID = ?")
                                    .arg(SqlDialect::name(QStringLiteral("Short Name"))),
                                {meetId});
    // Both texts are in each row, so one query serves both styles: column 2 is the country, column
    // 1 the short name.
    while (rows.next())
        gyms.insert(rows.int32(0), rows.text(international ? 2 : 1));
    return gyms;
}

QJsonValue shownScore(const std::optional<LiveScore>& score, const QHash<int, QString>& gyms)
{
    // JSON null tells a reader that there is no score, which an object with empty texts would not.
    // A competitor missing from gyms still gets an object, with an empty gym.
    if (!score)
        return QJsonValue::Null;
    return QJsonObject{{QStringLiteral("num"), score->num},
                       {QStringLiteral("name"), score->name},
                       {QStringLiteral("gym"), gyms.value(score->num)},
                       {QStringLiteral("score"), formatScore(score->score)}};
}

QJsonArray individuals(const QList<ResultsRow>& rows)
{
    QJsonArray list;
    for (const ResultsRow& row : rows)
        list.append(QJsonObject{{QStringLiteral("place"), row.Place},
                                {QStringLiteral("name"), row.Name},
                                {QStringLiteral("gym"), row.Team},
                                {QStringLiteral("score"), row.Score}});
    return list;
}

QJsonArray teams(const QList<ResultsRow>& rows)
{
    QJsonArray list;
    // The name goes under "team" here, while individuals puts the same field under "gym".
    for (const ResultsRow& row : rows)
        list.append(QJsonObject{{QStringLiteral("place"), row.Place},
                                {QStringLiteral("team"), row.Team},
                                {QStringLiteral("score"), row.Score}});
    return list;
}

} // namespace

LiveFeedDocument::LiveFeedDocument(Database* meet, const TeamOptions& teamOptions)
    : m_meet(meet), m_teamOptions(teamOptions)
{
}

QByteArray LiveFeedDocument::build(const LiveSnapshot& snapshot)
{
    QJsonArray sessions;
    for (const LiveSession& session : snapshot.sessions) {
        // Stays empty without a database or when the computation is refused; the lists below then
        // become empty arrays.
        std::optional<LiveStandings::Standings> computed;
        QHash<int, QString> gyms;
        if (m_meet) {
            try {
                computed =
                    LiveStandings(*m_meet, m_teamOptions).compute(session.meetId, session.eventGroup, session.sessions);
            } catch (const ResultRequestError&) {
                // A session code a request cannot hold: the scores are shown all the same.
            }
            // Outside the try block, so the shown scores have their gyms even when the standings
            // are refused.
            gyms = readGyms(*m_meet, session.meetId);
        }
        QJsonArray events;
        for (qsizetype e = 0; e < session.events.size(); ++e) {
            const LiveEvent& event = session.events.at(e);
            QJsonArray shown;
            for (const LiveScore& earlier : event.shown)
                shown.append(shownScore(earlier, gyms));
            // Standings are matched to events by position, not by name. With six events and four
            // computed, the fifth and sixth get an empty list.
            const bool ranked = computed && e < computed->events.size();
            events.append(QJsonObject{
                {QStringLiteral("name"), event.name},
                {QStringLiteral("now"), shownScore(event.now, gyms)},
                {QStringLiteral("shown"), shown},
                {QStringLiteral("standings"), ranked ? individuals(computed->events.at(e).rows) : QJsonArray()}});
        }
        // standingsAvailable tells standings that could not be computed from those that merely
        // have no rows yet, as both give empty arrays.
        sessions.append(
            QJsonObject{{QStringLiteral("title"), session.title},
                        {QStringLiteral("events"), events},
                        {QStringLiteral("allAround"), computed ? individuals(computed->allAround) : QJsonArray()},
                        {QStringLiteral("teams"), computed ? teams(computed->teams) : QJsonArray()},
                        {QStringLiteral("standingsAvailable"), computed.has_value()}});
    }
    // The time is written in UTC, so its text does not depend on the PC's time zone.
    const QJsonObject document{{QStringLiteral("version"), Version},
                               {QStringLiteral("updated"), snapshot.changed.toUTC().toString(Qt::ISODate)},
                               {QStringLiteral("generator"), generatorText(snapshot.generator)},
                               {QStringLiteral("sessions"), sessions}};
    return QJsonDocument(document).toJson(QJsonDocument::Compact);
}

} // namespace lumivane
