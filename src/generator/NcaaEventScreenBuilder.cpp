/*
 * Builds the screen for one event: team name, line-up with scores, event score and team score. The
 * team comes from the shared bookkeeping in LiveScoreState, and its Count is rewritten there with
 * the number of gymnasts listed. The line-up query gives the event score, and a second query over
 * all team members adds the other events to it.
 */
#include "generator/NcaaEventScreenBuilder.h"

#include "core/LiveScoreState.h"
#include "core/ScoreFormat.h"
#include "core/ScreenRecords.h"
#include "db/Database.h"
#include "db/MeetTables.h"
#include "generator/BestScores.h"
#include "generator/NcaaTeamRows.h"

namespace lumivane {

namespace {

constexpr int EventScoreWidth = 6;
constexpr int TeamScoreWidth = 7;

} // namespace

NcaaEventScreenBuilder::NcaaEventScreenBuilder(Database& db, LiveScoreState& liveScores)
    : m_db(db), m_liveScores(liveScores)
{
}

QString NcaaEventScreenBuilder::screenScore(double score, int width)
{
    // Cuts before padding, so the result has exactly `width` characters: "9.850" in 6 becomes "
    // 9.850".
    return formatScore(score).left(width).rightJustified(width);
}

void NcaaEventScreenBuilder::build(int meetId, const EventGroupRow& group, int event, NcaaEventScreen& screen)
{
    EventTeam& team = m_liveScores.eventTeams.at(event, 1);
    const int gymId = team.GymID;
    screen.Team = gymId == -1 ? QString() : NcaaTeamRows::gymName(m_db, gymId);
    screen.EvName = group.EventNames.at(std::size_t(event - 1));
    // Count and all lines are reset first, so an event without a team, or a line-up shorter than
    // the screen, shows blanks instead of earlier names.
    team.Count = 0;
    for (NcaaEventLine& line : screen.Scores)
        line = NcaaEventLine{QStringLiteral(" "), QStringLiteral(" ")};

    double eventScore = 0.0;
    double teamScore = 0.0;
    // Without a team both totals stay 0.0 and are still written to the screen below.
    if (gymId != -1) {
        // For event 3 the added text filters on E3Flag and sorts on E3Order, with Num deciding
        // between equal orders.
        SqlText sql = NcaaTeamRows::members(meetId, gymId, group.EventID);
        // A flagged gymnast without a running order yet comes after those with one.
        sql << QStringLiteral("and E%1Flag = %2").arg(event).arg(SqlDialect::boolean(true))
            << QStringLiteral("order by (E%1Order is null), E%1Order, Num").arg(event);
        ResultSet lineUp = m_db.query(sql);
        BestScores best;
        const QString finalColumn = QStringLiteral("E%1Final").arg(event);
        const QString firstJudge = QStringLiteral("E%1S1").arg(event);
        // The count is tested before next(), so reading stops once six lines are filled. Count is
        // also the index of the next free line.
        while (team.Count < LineUp && lineUp.next()) {
            const double score = lineUp.score(finalColumn);
            best.insertBest(score);
            NcaaEventLine& line = screen.Scores.at(std::size_t(team.Count++));
            line.Name =
                lineUp.text(QStringLiteral("First_Name")) + QLatin1Char(' ') + lineUp.text(QStringLiteral("Last_Name"));
            // Not judged yet: the name without a score.
            if (!lineUp.isNull(firstJudge))
                line.Score = screenScore(score, EventScoreWidth);
        }
        // Only the gymnasts read above are in `best`, so a seventh flagged one cannot raise the
        // event score.
        eventScore = best.sumBest(group.NCAAScores);
        teamScore = addOtherEvents(eventScore, meetId, group, gymId, event);
    }
    screen.EvScore = screenScore(eventScore, EventScoreWidth);
    screen.TmScore = screenScore(teamScore, TeamScoreWidth);
}

// Starts from the event score passed in and leaves `event` out of both loops, so it is not counted
// twice: for event 2 of 4, the best scores of events 1, 3 and 4 are added.
double NcaaEventScreenBuilder::addOtherEvents(double teamScore, int meetId, const EventGroupRow& group, int gymId,
                                              int event)
{
    const int events = capEventCount(m_liveScores.eventTeamCounts[0]);
    std::array<BestScores, MaxEvents> best;
    ResultSet members = m_db.query(NcaaTeamRows::members(meetId, gymId, group.EventID));
    while (members.next()) {
        for (int other = 1; other <= events; ++other) {
            // Every flagged member counts here; the six-gymnast limit of the line-up does not
            // apply.
            if (other != event && members.boolean(QStringLiteral("E%1Flag").arg(other)))
                best[std::size_t(other - 1)].insertBest(members.score(QStringLiteral("E%1Final").arg(other)));
        }
    }
    for (int other = 1; other <= events; ++other) {
        if (other != event)
            teamScore = roundScore(teamScore + best[std::size_t(other - 1)].sumBest(group.NCAAScores));
    }
    return teamScore;
}

} // namespace lumivane
