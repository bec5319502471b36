/*
 * Builds the NCAA team results screen in two stages. readTeams collects the gyms and gathers each
 * one's best scores and judged counts per event; build passes these to NcaaTeamStandings for
 * ranking and copies the leading places to the rows.
 */
#include "generator/NcaaTeamScreenBuilder.h"

#include "core/ScoreFormat.h"
#include "core/ScreenRecords.h"
#include "db/Database.h"
#include "db/MeetTables.h"
#include "generator/NcaaTeamRows.h"

namespace lumivane {

namespace {

constexpr int TeamResults = 1; // ResType of a team results screen

} // namespace

NcaaTeamScreenBuilder::NcaaTeamScreenBuilder(Database& db) : m_db(db)
{
}

QList<NcaaTeamInfo> NcaaTeamScreenBuilder::readTeams(int meetId, const EventGroupRow& group, const QString& session)
{
    QList<NcaaTeamInfo> teams;
    {
        // The block ends the gym result set before the member queries begin.
        ResultSet gyms = m_db.query(NcaaTeamRows::teams(meetId, group.EventID, session));
        // Gyms arrive in gym order, so that order, not the score, decides which teams are kept
        // beyond the limit.
        while (teams.size() < NcaaTeamStandings::MaxTeams && gyms.next()) {
            NcaaTeamInfo team;
            team.GymID = gyms.int32(0);
            teams.append(team);
        }
    }

    const int events = group.shownEvents();
    for (NcaaTeamInfo& team : teams) {
        SqlText sql = NcaaTeamRows::members(meetId, team.GymID, group.EventID, session);
        sql << QStringLiteral("order by Num");
        ResultSet members = m_db.query(sql);
        for (bool first = true; members.next(); first = false) {
            // Only the member with the lowest Num sets the squad. If that one has none, the
            // default "A" stays, even when later members have a squad.
            if (first && !members.isNull(QStringLiteral("Squad")))
                team.Squad = members.text(QStringLiteral("Squad"));
            for (int event = 1; event <= events; ++event) {
                if (!members.boolean(QStringLiteral("E%1Flag").arg(event)))
                    continue;
                team.Best[std::size_t(event - 1)].insertBest(members.score(QStringLiteral("E%1Final").arg(event)));
                // The final score is inserted for every flagged member, but only one with a first
                // judge's score raises the count. With five flagged and three judged, ScoredCount
                // is 3, which is what the synchronised ranking compares.
                if (!members.isNull(QStringLiteral("E%1S1").arg(event)))
                    ++team.ScoredCount[std::size_t(event - 1)];
            }
        }
    }
    return teams;
}

void NcaaTeamScreenBuilder::build(int meetId, const EventGroupRow& group, const QString& session, bool synchronize,
                                  ResultsScreen& screen)
{
    const QList<NcaaTeamTotal> ranking =
        NcaaTeamStandings(group.shownEvents(), group.NCAAScores).rank(readTeams(meetId, group, session), synchronize);

    screen.ResType = TeamResults;
    screen.Title.clear();
    screen.EvName.clear();
    for (std::size_t row = 0; row < screen.Rows.size(); ++row) {
        ResultsRow& line = screen.Rows[row];
        // Rows past the ranking are cleared, so teams of an earlier screen do not linger. Gym
        // names are looked up only for the rows shown.
        if (qsizetype(row) < ranking.size()) {
            const NcaaTeamTotal& team = ranking[qsizetype(row)];
            line.Place = QString::number(team.Place);
            line.Team = NcaaTeamRows::gymName(m_db, team.GymID);
            line.Score = formatScore(team.Total);
        } else {
            line.Place.clear();
            line.Team.clear();
            line.Score.clear();
        }
    }
}

} // namespace lumivane
