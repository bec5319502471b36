#include "tiebreak/IndividualRanking.h"

#include "core/ScoreFormat.h"
#include "db/Database.h"
#include "tiebreak/EventColumn.h"
#include "tiebreak/RankingError.h"
#include "tiebreak/RankingFilter.h"
#include "tiebreak/ScoreSums.h"
#include "tiebreak/TieMarking.h"

#include <algorithm>
#include <compare>

namespace lumivane {

namespace {

// Only the columns this request reads: every value read through the SQL layer costs more
// than ranking it.
QStringList rankedColumns(const IndividualRankingRequest& request)
{
    QStringList columns{QStringLiteral("Num"), QStringLiteral("AA")};
    if (request.allAround) {
        for (int k = 1; k <= GymnastEvents; ++k) {
            columns << (k == request.twoScoreEvent ? QStringLiteral("E7AAFinal") : eventColumn(k, "Final"));
            if (request.scoreKeys)
                columns << eventColumn(k, "BScore") << eventColumn(k, "Start");
        }
        return columns;
    }
    const int n = request.event;
    columns << eventColumn(n, "Final");
    if (request.scoreKeys) {
        columns << eventColumn(n, "BScore") << eventColumn(n, "Start");
        if (request.twoAttempts())
            columns << eventColumn(n, "Adj") << QStringLiteral("E7BScore") << QStringLiteral("E7Start")
                    << QStringLiteral("E7Adj");
    }
    return columns;
}

double rounded(const ResultSet& rows, int column)
{
    return roundScore(rows.score(column));
}

// One attempt on the two-attempt event, as stored.
struct Attempt {
    double bScore = 0.0;
    double start = 0.0;
    double adj = 0.0;

    // A vault without a start value was not done: it adds nothing to the keys. The total is
    // rounded once, on the sum of the stored values: rounding each value first can move the
    // total by a thousandth (B score -1.3125 and start 10.0 make 8.688, not 8.687).
    double total() const { return start == 0.0 ? 0.0 : roundScore(bScore + start + adj); }
    double bScoreIfDone() const { return start == 0.0 ? 0.0 : roundScore(bScore); }
};

// Column positions of event mode, looked up once per query rather than once per row.
struct EventColumns {
    EventColumns(const ResultSet& rows, int event, bool scoreKeys, bool twoAttempts)
        : num(rows.column(QStringLiteral("Num"))), aa(rows.column(QStringLiteral("AA"))),
          final(rows.column(eventColumn(event, "Final")))
    {
        if (scoreKeys) {
            bScore = rows.column(eventColumn(event, "BScore"));
            start = rows.column(eventColumn(event, "Start"));
        }
        if (scoreKeys && twoAttempts) {
            adj = rows.column(eventColumn(event, "Adj"));
            secondBScore = rows.column(QStringLiteral("E7BScore"));
            secondStart = rows.column(QStringLiteral("E7Start"));
            secondAdj = rows.column(QStringLiteral("E7Adj"));
        }
    }

    Attempt first(const ResultSet& rows) const { return {rows.score(bScore), rows.score(start), rows.score(adj)}; }
    Attempt second(const ResultSet& rows) const
    {
        return {rows.score(secondBScore), rows.score(secondStart), rows.score(secondAdj)};
    }

    int num, aa, final;
    int bScore = -1, start = -1, adj = -1, secondBScore = -1, secondStart = -1, secondAdj = -1;
};

struct AllAroundColumns {
    AllAroundColumns(const ResultSet& rows, int twoScoreEvent, bool scoreKeys)
        : num(rows.column(QStringLiteral("Num"))), aa(rows.column(QStringLiteral("AA")))
    {
        for (int k = 1; k <= GymnastEvents; ++k) {
            // The two-attempt event counts toward the all-around with its own score column.
            finals[k - 1] = rows.column(k == twoScoreEvent ? QStringLiteral("E7AAFinal") : eventColumn(k, "Final"));
            if (scoreKeys) {
                bScores[k - 1] = rows.column(eventColumn(k, "BScore"));
                starts[k - 1] = rows.column(eventColumn(k, "Start"));
            }
        }
    }

    int num, aa;
    std::array<int, GymnastEvents> finals{}, bScores{}, starts{};
};

RankedGymnast readEventRow(const ResultSet& rows, const EventColumns& columns, bool scoreKeys, bool twoAttempts)
{
    RankedGymnast rec;
    rec.Num = rows.int32(columns.num);
    rec.AA = rounded(rows, columns.aa);
    rec.Final = rounded(rows, columns.final);
    if (!scoreKeys)
        return rec;
    if (twoAttempts) {
        const Attempt first = columns.first(rows);
        const Attempt second = columns.second(rows);
        rec.Keys[0] = std::max(first.total(), second.total());
        rec.Keys[1] = std::max(first.bScoreIfDone(), second.bScoreIfDone());
        rec.Keys[2] = std::max(roundScore(first.start), roundScore(second.start));
    } else {
        rec.Keys[0] = rounded(rows, columns.bScore);
        rec.Keys[1] = rounded(rows, columns.start);
    }
    return rec;
}

RankedGymnast readAllAroundRow(const ResultSet& rows, const AllAroundColumns& columns, bool scoreKeys)
{
    RankedGymnast rec;
    rec.Num = rows.int32(columns.num);
    rec.AA = rounded(rows, columns.aa);

    // Always six events and two empty places, whatever the group's number of events.
    std::array<double, RankedGymnast::FilledKeys> scores{};
    for (int k = 0; k < GymnastEvents; ++k)
        scores[k] = rounded(rows, columns.finals[k]);
    const auto best = bestFirst(scores);
    if (!scoreKeys) {
        std::copy(best.begin(), best.end(), rec.Keys.begin());
        return rec;
    }
    const auto totals = runningTotals(best);
    for (int k = 0; k < GymnastEvents; ++k)
        rec.Keys[k] = totals[GymnastEvents - 1 - k]; // the best six, five, ... one
    double bScores = 0.0;
    double starts = 0.0;
    for (int k = 0; k < GymnastEvents; ++k) {
        bScores = addScore(bScores, rounded(rows, columns.bScores[k]));
        starts = addScore(starts, rounded(rows, columns.starts[k]));
    }
    rec.Keys[6] = bScores;
    rec.Keys[7] = starts;
    return rec;
}

} // namespace

void IndividualRanking::rank(const IndividualRankingRequest& request)
{
    rank(request, {}, {});
}

void IndividualRanking::rank(const IndividualRankingRequest& request, const QStringList& alsoRead,
                             const RowReader& eachRow)
{
    m_results.clear();
    if (!request.allAround && (request.event < 1 || request.event > GymnastEvents))
        throw RankingError(QStringLiteral("Event %1 is not one of the events 1 to 6").arg(request.event));
    if (!m_database)
        throw RankingError(QStringLiteral("The individual ranking has no database"));

    ResultSet rows = m_database->query(statement(request, alsoRead));
    readRows(rows, request, eachRow);
    sortAndMark(request);
}

SqlText IndividualRanking::statement(const Request& request, const QStringList& alsoRead) const
{
    QStringList columns = rankedColumns(request);
    for (const QString& column : alsoRead)
        if (!columns.contains(column, Qt::CaseInsensitive))
            columns << column;
    for (QString& column : columns)
        column = SqlDialect::name(column);
    SqlText sql;
    sql << QStringLiteral("select %1 from %2").arg(columns.join(QStringLiteral(", ")), SqlDialect::name(m_tableName));
    sql.add(QStringLiteral("where meetid = ?"), {request.meetId});
    // The meet narrows the rows; the event group is in every meet of a season.
    sql.add(QStringLiteral("and %1 = ?").arg(m_database->dialect().sortKeyOnly(QStringLiteral("events"))),
            {request.eventGroup});
    sql << QStringLiteral("and scratched = ") + SqlDialect::boolean(false);
    RankingFilter::addValueList(sql, QStringLiteral("Gym"), request.gyms);
    RankingFilter::addValueList(sql, QStringLiteral("Session"), request.sessions);
    RankingFilter::addValueList(sql, QStringLiteral("Level"), request.levels);
    if (request.twoAttempts())
        sql << QStringLiteral("and E7S1 is not null");
    RankingFilter::addBirthdayRanges(sql, request.latestBirthdays, request.earliestBirthdays);

    const int n = request.event;
    const QString yes = SqlDialect::boolean(true);
    if (request.ncaaMode) {
        if (request.allAround)
            sql << QStringLiteral("and AAFlag = %1").arg(yes);
        else if (request.includeExhibition)
            sql << QStringLiteral("and ((E%1Flag = %2) or (AAFlag = %2) or (E%1Order is not null))").arg(n).arg(yes);
        else
            sql << QStringLiteral("and ((E%1Flag = %2) or (AAFlag = %2))").arg(n).arg(yes);
    }
    // No "order by": the ranking sorts in memory, and rows equal on every value it compares
    // come out in no defined order either way.
    return sql;
}

void IndividualRanking::readRows(ResultSet& rows, const Request& request, const RowReader& eachRow)
{
    if (request.allAround) {
        const AllAroundColumns columns(rows, request.twoScoreEvent, request.scoreKeys);
        while (rows.next()) {
            m_results.append(readAllAroundRow(rows, columns, request.scoreKeys));
            if (eachRow)
                eachRow(rows);
        }
    } else {
        const bool twoAttempts = request.twoAttempts();
        const EventColumns columns(rows, request.event, request.scoreKeys, twoAttempts);
        while (rows.next()) {
            m_results.append(readEventRow(rows, columns, request.scoreKeys, twoAttempts));
            if (eachRow)
                eachRow(rows);
        }
    }
}

void IndividualRanking::sortAndMark(const Request& request)
{
    const bool allAround = request.allAround;
    // Without score-method keys an event's ties are decided by the all-around alone.
    const bool allAroundBreaksTies = !allAround && !request.scoreKeys;
    const auto primary = [allAround](const RankedGymnast& rec) { return allAround ? rec.AA : rec.Final; };
    const auto compareKeys = [allAroundBreaksTies](const RankedGymnast& a, const RankedGymnast& b) {
        return allAroundBreaksTies ? a.AA <=> b.AA : a.Keys <=> b.Keys;
    };
    // Records level on everything the rules compare follow their competitor numbers rather than
    // the order the database returned them in, which differs between engines: their places
    // compare the stored scores, so that order would show.
    std::sort(m_results.begin(), m_results.end(), [&](const RankedGymnast& a, const RankedGymnast& b) {
        if (const auto byPrimary = primary(a) <=> primary(b); byPrimary != 0)
            return byPrimary > 0;
        if (const auto byKeys = compareKeys(a, b); byKeys != 0)
            return byKeys > 0;
        return a.Num < b.Num;
    });
    markTies(
        m_results, [&](const RankedGymnast& a, const RankedGymnast& b) { return primary(a) == primary(b); },
        [&](const RankedGymnast& a, const RankedGymnast& b) { return compareKeys(a, b) == 0; });
}

} // namespace lumivane
