#include "tiebreak/TeamRanking.h"

#include "core/ScoreFormat.h"
#include "db/Database.h"
#include "tiebreak/EventColumn.h"
#include "tiebreak/RankingError.h"
#include "tiebreak/RankingFilter.h"
#include "tiebreak/ScoreSums.h"
#include "tiebreak/TieMarking.h"

#include <algorithm>
#include <compare>
#include <vector>

namespace lumivane {

namespace {

// Only the columns the ranking reads: reading every column of the copy would cost more than
// the ranking itself.
QString rankedColumns()
{
    QStringList columns{QStringLiteral("Num"),      QStringLiteral("Gym"),   QStringLiteral("Team1"),
                        QStringLiteral("Team2"),    QStringLiteral("Team3"), QStringLiteral("AA"),
                        QStringLiteral("E7AAFinal")};
    for (int k = 1; k <= GymnastEvents; ++k)
        columns << eventColumn(k, "Final") << eventColumn(k, "Flag");
    return columns.join(QStringLiteral(", "));
}

// Column positions, looked up once per query rather than once per row.
struct GymnastColumns {
    GymnastColumns(const ResultSet& rows, int twoScoreEvent)
        : num(rows.column(QStringLiteral("Num"))), gym(rows.column(QStringLiteral("Gym"))),
          aa(rows.column(QStringLiteral("AA")))
    {
        for (int t = 1; t <= 3; ++t)
            teams[t - 1] = rows.column(QStringLiteral("Team%1").arg(t));
        for (int k = 1; k <= GymnastEvents; ++k) {
            // The two-attempt event counts for the team with its all-around score column.
            finals[k - 1] = rows.column(k == twoScoreEvent ? QStringLiteral("E7AAFinal") : eventColumn(k, "Final"));
            flags[k - 1] = rows.column(eventColumn(k, "Flag"));
        }
    }

    int num, gym, aa;
    std::array<int, 3> teams{};
    std::array<int, GymnastEvents> finals{}, flags{};
};

// A null score reads as 0 and a null flag as false: a gymnast who has not competed an event
// yet is ordinary data during a meet and must not stop the ranking.
TeamGymnast readGymnast(const ResultSet& rows, const GymnastColumns& columns, double allAround, bool scoreKeys)
{
    TeamGymnast gymnast;
    gymnast.Num = rows.int32(columns.num);
    gymnast.Gym = rows.int32(columns.gym);
    for (int t = 0; t < 3; ++t)
        gymnast.Team[t] = rows.text(columns.teams[t]);
    gymnast.Score[0] = allAround;
    std::array<double, GymnastEvents> events{};
    for (int k = 0; k < GymnastEvents; ++k) {
        events[k] = gymnast.Score[k + 1] = roundScore(rows.real(columns.finals[k]));
        gymnast.Flag[k] = rows.boolean(columns.flags[k]);
    }
    gymnast.Keys = teamKeys(events, scoreKeys);
    return gymnast;
}

} // namespace

QString TeamRanking::Request::teamOf(const TeamGymnast& gymnast) const
{
    return teamField == NoTeamField ? QString() : gymnast.Team[teamField - 1];
}

void TeamRanking::rank(const TeamRankingRequest& asked)
{
    m_teams.clear();
    m_gymnasts.clear();
    m_teamIndex.clear();
    if (asked.teamField != TeamRankingRequest::NoTeamField && (asked.teamField < 1 || asked.teamField > 3))
        throw RankingError(
            QStringLiteral("Team field %1 is not one of Team1, Team2, Team3 or none (-1)").arg(asked.teamField));
    if (!m_database || (asked.designation != TeamRankingRequest::ById && !m_attendDatabase))
        throw RankingError(QStringLiteral("The team ranking has no database"));

    Request request{asked};
    request.eventCount = std::min(asked.eventCount, GymnastEvents); // the gymnast rows hold six events
    ResultSet rows = m_database->query(statement(request));
    readGymnasts(rows, request);
    if (request.byAA())
        keepBestAllArounders(request.allAroundCount);
    for (int event = 1; event <= request.eventCount; ++event)
        totalEvent(event, request);
    sortAndMark(request.scoreKeys);
}

SqlText TeamRanking::statement(const Request& request) const
{
    SqlText sql;
    sql << QStringLiteral("select %1 from %2").arg(rankedColumns(), SqlDialect::name(m_tableName));
    sql << QStringLiteral("where MeetID = %1").arg(request.meetId);
    sql << QStringLiteral("and Scratched = ") + SqlDialect::boolean(false);
    sql << QStringLiteral("and Events = %1").arg(request.eventGroup);
    RankingFilter::addValueList(sql, QStringLiteral("Session"), request.sessions);
    RankingFilter::addValueList(sql, QStringLiteral("Level"), request.levels);
    RankingFilter::addValueList(sql, QStringLiteral("Gym"), request.gyms);
    if (request.teamField != TeamRankingRequest::NoTeamField) {
        const QString column = QStringLiteral("Team%1").arg(request.teamField);
        if (!request.teamIds.isEmpty())
            RankingFilter::addValueList(sql, column, request.teamIds);
        else
            sql << QStringLiteral("and coalesce(%1, '') <> ''").arg(column);
    }
    RankingFilter::addBirthdayRanges(sql, m_database->dialect(), request.latestBirthdays, request.earliestBirthdays);
    sql << QStringLiteral("order by Gym, AA DESC");
    return sql;
}

void TeamRanking::readGymnasts(ResultSet& rows, const Request& request)
{
    const GymnastColumns columns(rows, request.twoScoreEvent);
    // A gym keeps its first allAroundCount all-arounders here, and any further ones level with
    // the one before; keepBestAllArounders then decides those ties by the keys.
    const bool limitAllArounders = request.byAA() && request.allAroundCount != 0;
    int kept = 0;
    int currentGym = -1;
    double previousAA = 0.0;
    while (rows.next()) {
        const int gym = rows.int32(columns.gym);
        if (gym != currentGym) {
            kept = 0;
            currentGym = gym;
        }
        const double allAround = roundScore(rows.real(columns.aa));
        const bool skip = limitAllArounders && kept >= request.allAroundCount && previousAA != allAround;
        previousAA = allAround;
        if (skip)
            continue;
        ++kept;
        m_gymnasts.append(readGymnast(rows, columns, allAround, request.scoreKeys));
    }
}

void TeamRanking::keepBestAllArounders(int aaCount)
{
    std::stable_sort(m_gymnasts.begin(), m_gymnasts.end(), [](const TeamGymnast& a, const TeamGymnast& b) {
        if (a.Gym != b.Gym)
            return a.Gym > b.Gym;
        if (a.Score[0] != b.Score[0])
            return a.Score[0] > b.Score[0];
        return (a.Keys <=> b.Keys) > 0;
    });
    if (aaCount == 0)
        return;
    QList<TeamGymnast> kept;
    int keptOfGym = 0;
    for (qsizetype i = 0; i < m_gymnasts.size(); ++i) {
        if (i == 0 || m_gymnasts.at(i).Gym != m_gymnasts.at(i - 1).Gym)
            keptOfGym = 0;
        if (keptOfGym >= aaCount)
            continue;
        ++keptOfGym;
        kept.append(m_gymnasts.at(i));
    }
    m_gymnasts = kept;
}

void TeamRanking::totalEvent(int event, const Request& request)
{
    const bool byId = request.byId();
    const bool splitByTeam = request.teamField != TeamRankingRequest::NoTeamField;
    // The gymnasts stay in reading order; the walk follows pointers sorted team by team.
    std::vector<const TeamGymnast*> order;
    order.reserve(m_gymnasts.size());
    for (const TeamGymnast& gymnast : std::as_const(m_gymnasts))
        order.push_back(&gymnast);
    std::stable_sort(order.begin(), order.end(), [&](const TeamGymnast* a, const TeamGymnast* b) {
        if (!byId && a->Gym != b->Gym)
            return a->Gym > b->Gym;
        if (splitByTeam) {
            const int byTeam = QString::compare(request.teamOf(*a), request.teamOf(*b), Qt::CaseSensitive);
            if (byTeam != 0)
                return byTeam > 0;
        }
        if (a->Score[event] != b->Score[event])
            return a->Score[event] > b->Score[event];
        return a->Score[0] > b->Score[0];
    });

    // counted: the counting places this team has used on the event so far.
    int counted = 0;
    int currentGym = -1;
    QString currentTeam;
    for (const TeamGymnast* next : order) {
        const TeamGymnast& gymnast = *next;
        if (request.ncaaMode && !gymnast.Flag[event - 1])
            continue;
        const QString teamId = request.teamOf(gymnast);
        if (!byId && gymnast.Gym != currentGym) {
            counted = 1;
            currentGym = gymnast.Gym;
            currentTeam = teamId;
        } else if (splitByTeam && teamId != currentTeam) {
            counted = 1;
            currentTeam = teamId;
        } else {
            ++counted;
        }
        if (request.scoresToCount != 0 && counted > request.scoresToCount)
            continue;
        const double score = gymnast.Score[event];
        if (score <= 0.0)
            continue; // the gymnast still took a counting place
        RankedTeam& total = team(byId ? -1 : gymnast.Gym, splitByTeam ? teamId : QStringLiteral("*"), request);
        total.EventTotal[event - 1] = addScore(total.EventTotal[event - 1], score);
        total.Total = addScore(total.Total, score);
    }
}

RankedTeam& TeamRanking::team(int gymId, const QString& teamId, const Request& request)
{
    const auto key = std::make_pair(gymId, teamId);
    const auto found = m_teamIndex.constFind(key);
    if (found != m_teamIndex.constEnd())
        return m_teams[*found];
    RankedTeam team;
    team.GymID = gymId;
    team.Team = teamId;
    if (!request.byId())
        team.Total = teamDeduction(request.meetId, gymId);
    m_teamIndex.insert(key, m_teams.size());
    m_teams.append(team);
    return m_teams.last();
}

double TeamRanking::teamDeduction(int meetId, int gymId)
{
    SqlText sql;
    sql << QStringLiteral("select coalesce(TeamND, 0.0) as TeamND from ") + SqlDialect::name(m_attendTable);
    sql << QStringLiteral("where MeetID = %1").arg(meetId);
    sql << QStringLiteral("and GymID = %1").arg(gymId);
    ResultSet rows = m_attendDatabase->query(sql);
    return rows.next() ? roundScore(rows.real(0)) : 0.0;
}

void TeamRanking::sortAndMark(bool scoreKeys)
{
    for (RankedTeam& team : m_teams)
        team.Keys = teamKeys(team.EventTotal, scoreKeys);
    std::stable_sort(m_teams.begin(), m_teams.end(), [](const RankedTeam& a, const RankedTeam& b) {
        if (a.Total != b.Total)
            return a.Total > b.Total;
        return (a.Keys <=> b.Keys) > 0;
    });
    m_teamIndex.clear();
    markTies(
        m_teams, [](const RankedTeam& a, const RankedTeam& b) { return a.Total == b.Total; },
        [](const RankedTeam& a, const RankedTeam& b) { return a.Keys == b.Keys; });
}

} // namespace lumivane
