/*
 * Prepares a start of score generation: registers the application, reads a heading for each
 * generator from the database and puts headings and event counts into the shared live-score state.
 * run() drives the steps and returns either a refusal or nullopt when the start may go ahead. The
 * second generator is checked and read only for a dual request. captureSettings() touches no
 * shared state; its heading stays local to run() until the checks are over.
 */
#include "generator/GeneratorStart.h"

#include "core/LiveScoreState.h"
#include "db/Database.h"
#include "generator/EventTeamMarking.h"
#include "generator/ScoreQueueStatements.h"

namespace lumivane {

QString GeneratorStart::sessionRequiredMessage()
{
    return QStringLiteral("A session number must be entered for dual-session generation");
}

QString GeneratorStart::sessionsMustDifferMessage()
{
    return QStringLiteral("The sessions must be different in a dual session using the same events");
}

GeneratorStart::GeneratorStart(Database& db, LiveScoreState& liveScores) : m_db(db), m_liveScores(liveScores)
{
}

std::optional<StartRefusal> GeneratorStart::run(const StartRequest& request)
{
    registerApplication(m_db);
    const GeneratorHeading first = captureSettings(m_db, request.meetId, request.generators[0]);

    // This sets every count to 0, so it has to come before the counts are filled in below.
    resetEventTeams(m_liveScores);
    m_liveScores.eventTeamCounts[0] = first.NumEvents;

    std::optional<GeneratorHeading> second;
    if (request.dual) {
        if (std::optional<StartRefusal> refusal = checkDualSessions(request))
            return refusal;
        second = captureSettings(m_db, request.meetId, request.generators[1]);
        m_liveScores.eventTeamCounts[1] = second->NumEvents;
    }

    // Headings are stored only after the last possible refusal, so a refused start leaves the
    // previous ones in place.
    m_liveScores.headings[0] = first;
    // Without dual-session display generator 2 keeps what it had; nothing sends it.
    if (second)
        m_liveScores.headings[1] = *second;
    return std::nullopt;
}

void GeneratorStart::registerApplication(Database& db)
{
    const int appId = ScoreQueueStatements::ApplicationID;
    bool registered = false;
    {
        SqlText sql;
        sql << QStringLiteral("select AppID from ScoreApps");
        sql.add(QStringLiteral("where AppID = ?"), {appId});
        registered = db.query(sql).next();
    }
    // Inserted only when the query found no row, so repeated starts do not add the application
    // again.
    if (!registered)
        db.exec(QStringLiteral("insert into ScoreApps (AppID, AppName) values (?, ?)"),
                {appId, ScoreQueueStatements::applicationName()});
}

std::optional<StartRefusal> GeneratorStart::checkDualSessions(const StartRequest& request)
{
    const GeneratorRequest& first = request.generators[0];
    const GeneratorRequest& second = request.generators[1];
    if (first.primarySession.isEmpty())
        return StartRefusal{sessionRequiredMessage(), 1};
    if (second.primarySession.isEmpty())
        return StartRefusal{sessionRequiredMessage(), 2};
    // Only the pair of session and event group has to differ: session 1 on groups 5 and 6 passes,
    // session 1 twice on group 5 is refused.
    if (first.primarySession == second.primarySession && first.eventId == second.eventId)
        return StartRefusal{sessionsMustDifferMessage(), 1};
    return std::nullopt;
}

GeneratorHeading GeneratorStart::captureSettings(Database& db, int meetId, const GeneratorRequest& generator)
{
    GeneratorHeading settings;
    // Outside dual mode the session may be empty; the title then keeps its default, as it does
    // when the meet has no such session.
    if (!generator.primarySession.isEmpty()) {
        SqlText sql;
        // Desc is an SQL keyword, so name() writes it quoted and in lower case.
        sql << QStringLiteral("select Session, %1 from Sessions").arg(SqlDialect::name(QStringLiteral("Desc")));
        sql.add(QStringLiteral("where MeetID = ?"), {meetId})
            .add(QStringLiteral("and Session = ?"), {generator.primarySession});
        ResultSet session = db.query(sql);
        if (session.next())
            settings.Title =
                session.text(QStringLiteral("Session")) + QStringLiteral(" - ") + session.text(QStringLiteral("Desc"));
    }

    SqlText sql;
    sql << QStringLiteral("select * from Events");
    sql.add(QStringLiteral("where EventID = ?"), {generator.eventId});
    ResultSet group = db.query(sql);
    if (group.next()) {
        // The capped count also bounds the loop below, which puts Event1 into slot 0, Event2 into
        // slot 1 and so on. An unknown event group leaves the count and names at their defaults.
        settings.NumEvents = capEventCount(group.int32(QStringLiteral("NumEvents")));
        for (int event = 1; event <= settings.NumEvents; ++event)
            settings.EventNames[event - 1] = group.text(QStringLiteral("Event%1").arg(event));
    }
    return settings;
}

} // namespace lumivane
