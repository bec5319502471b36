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

// The events whose scores are read: those totalled, and all six when a gym's all-arounders
// are chosen, since their keys go by all six scores.
int scoredEvents(const TeamRankingRequest& request)
{
    return request.designation == TeamRankingRequest::ByAA ? GymnastEvents : request.eventCount;
}

// Only the columns this request reads: every value read through the SQL layer costs more
// than ranking it.
QStringList rankedColumns(const TeamRankingRequest& request)
{
    QStringList columns{QStringLiteral("Num"), QStringLiteral("Gym"), QStringLiteral("AA")};
    if (request.teamField != TeamRankingRequest::NoTeamField)
        columns << QStringLiteral("Team%1").arg(request.teamField);
    for (int k = 1; k <= scoredEvents(request); ++k) {
        columns << (k == request.twoScoreEvent ? QStringLiteral("E7AAFinal") : eventColumn(k, "Final"));
        if (request.ncaaMode && k <= request.eventCount)
            columns << eventColumn(k, "Flag");
    }
    return columns;
}

// Column positions, looked up once per query rather than once per row; -1 for a column the
// request does not read.
struct GymnastColumns {
    GymnastColumns(const ResultSet& rows, const TeamRankingRequest& request)
        : num(rows.column(QStringLiteral("Num"))), gym(rows.column(QStringLiteral("Gym"))),
          aa(rows.column(QStringLiteral("AA")))
    {
        if (request.teamField != TeamRankingRequest::NoTeamField)
            teams[request.teamField - 1] = rows.column(QStringLiteral("Team%1").arg(request.teamField));
        for (int k = 1; k <= scoredEvents(request); ++k) {
            // The two-attempt event counts for the team with its all-around score column.
            finals[k - 1] =
                rows.column(k == request.twoScoreEvent ? QStringLiteral("E7AAFinal") : eventColumn(k, "Final"));
            if (request.ncaaMode && k <= request.eventCount)
                flags[k - 1] = rows.column(eventColumn(k, "Flag"));
        }
    }

    int num, gym, aa;
    std::array<int, 3> teams{-1, -1, -1};
    std::array<int, GymnastEvents> finals{-1, -1, -1, -1, -1, -1}, flags{-1, -1, -1, -1, -1, -1};
};

// A null score reads as 0 and a null flag as false: a gymnast who has not competed an event
// yet is ordinary data during a meet and must not stop the ranking. Events the request does
// not total score 0.
TeamGymnast readGymnast(const ResultSet& rows, const GymnastColumns& columns, bool scoreKeys)
{
    TeamGymnast gymnast;
    gymnast.Num = rows.int32(columns.num);
    gymnast.Gym = rows.int32(columns.gym);
    for (int t = 0; t < 3; ++t)
        if (columns.teams[t] >= 0)
            gymnast.Team[t] = rows.text(columns.teams[t]);
    gymnast.Score[0] = roundScore(rows.score(columns.aa));
    std::array<double, GymnastEvents> events{};
    for (int k = 0; k < GymnastEvents; ++k) {
        if (columns.finals[k] >= 0)
            events[k] = gymnast.Score[k + 1] = roundScore(rows.score(columns.finals[k]));
        if (columns.flags[k] >= 0)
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
    m_deductions.clear();
    if (asked.teamField != TeamRankingRequest::NoTeamField && (asked.teamField < 1 || asked.teamField > 3))
        throw RankingError(
            QStringLiteral("Team field %1 is not one of Team1, Team2, Team3 or none (-1)").arg(asked.teamField));
    if (!m_database || (asked.designation != TeamRankingRequest::ById && !m_attendDatabase))
        throw RankingError(QStringLiteral("The team ranking has no database"));

    Request request{asked};
    request.eventCount = std::clamp(asked.eventCount, 0, GymnastEvents); // the gymnast rows hold six events
    if (!request.byId())
        readTeamDeductions(request.meetId);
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
    QStringList columns = rankedColumns(request);
    for (QString& column : columns)
        column = SqlDialect::name(column);
    sql << QStringLiteral("select %1 from %2").arg(columns.join(QStringLiteral(", ")), SqlDialect::name(m_tableName));
    sql.add(QStringLiteral("where MeetID = ?"), {request.meetId});
    sql << QStringLiteral("and Scratched = ") + SqlDialect::boolean(false);
    // A gymnast without a gym belongs to no team: read as gym 0 it would form a team of its
    // own, shown without a name.
    sql << QStringLiteral("and Gym is not null");
    // The meet narrows the rows; the event group is in every meet of a season.
    sql.add(QStringLiteral("and %1 = ?").arg(m_database->dialect().sortKeyOnly(QStringLiteral("Events"))),
            {request.eventGroup});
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
    RankingFilter::addBirthdayRanges(sql, request.latestBirthdays, request.earliestBirthdays);
    // Put in order by gym and all-around in memory (engines differ in where they sort nulls).
    return sql;
}

void TeamRanking::readGymnasts(ResultSet& rows, const Request& request)
{
    const GymnastColumns columns(rows, request);
    struct Read {
        double allAround; // as stored: the gym's order goes by it
        TeamGymnast gymnast;
    };
    std::vector<Read> read;
    while (rows.next())
        read.push_back({rows.score(columns.aa), readGymnast(rows, columns, request.scoreKeys)});
    // Gymnasts level on both follow their competitor numbers, not the order the database
    // returned them in, which differs between engines: every step after this one keeps it.
    std::sort(read.begin(), read.end(), [](const Read& a, const Read& b) {
        if (a.gymnast.Gym != b.gymnast.Gym)
            return a.gymnast.Gym < b.gymnast.Gym;
        if (a.allAround != b.allAround)
            return a.allAround > b.allAround;
        return a.gymnast.Num < b.gymnast.Num;
    });

    // A gym keeps its first allAroundCount all-arounders here, and any further ones level with
    // the one before; keepBestAllArounders then decides those ties by the keys.
    const bool limitAllArounders = request.byAA() && request.allAroundCount != 0;
    int kept = 0;
    int currentGym = -1;
    double previousAA = 0.0;
    m_gymnasts.reserve(qsizetype(read.size()));
    for (const Read& next : read) {
        const TeamGymnast& gymnast = next.gymnast;
        if (gymnast.Gym != currentGym) {
            kept = 0;
            currentGym = gymnast.Gym;
        }
        const bool skip = limitAllArounders && kept >= request.allAroundCount && previousAA != gymnast.Score[0];
        previousAA = gymnast.Score[0];
        if (skip)
            continue;
        ++kept;
        m_gymnasts.append(gymnast);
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
        team.Total = m_deductions.value(gymId, 0.0);
    m_teamIndex.insert(key, m_teams.size());
    m_teams.append(team);
    return m_teams.last();
}

void TeamRanking::readTeamDeductions(int meetId)
{
    SqlText sql;
    sql << QStringLiteral("select GymID, coalesce(TeamND, 0.0) as TeamND from ") + SqlDialect::name(m_attendTable);
    sql.add(QStringLiteral("where MeetID = ?"), {meetId});
    ResultSet rows = m_attendDatabase->query(sql);
    while (rows.next())
        m_deductions.insert(rows.int32(0), roundScore(rows.score(1)));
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
