#include "results/CombinedMeetRanking.h"

#include "core/ScoreFormat.h"
#include "db/Database.h"
#include "results/IndividualPlacing.h"
#include "results/ResultRequests.h"
#include "results/ResultRowText.h"
#include "tiebreak/RankingFilter.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace lumivane {

namespace {

// A combined score as the places go by: rounded to four decimals and then cut to three
// (38.1236 places as 38.123), written with at least three integer digits before the cut as
// the stored requests' results always were.
double placedScore(double score)
{
    QString text = QString::number(std::abs(score), 'f', 4);
    while (text.indexOf(QLatin1Char('.')) < 3)
        text.prepend(QLatin1Char('0'));
    if (score < 0 && text != QLatin1String("000.0000"))
        text.prepend(QLatin1Char('-'));
    return text.left(7).toDouble();
}

struct CombinedRow {
    int num = 0;
    QString firstName;
    QString lastName;
    QString team;
    bool citizen = false;
    std::optional<double> score; // none when a meet's score is missing
};

SqlText statement(const EventResultRequest& request, const SqlDialect& dialect)
{
    const IndividualRankingRequest& ranking = request.ranking;
    const QString score = ranking.allAround ? QStringLiteral("AA") : QStringLiteral("E%1Final").arg(ranking.event);
    const qsizetype meets = request.meets.size();
    SqlText sql;
    QStringList columns{QStringLiteral("g1.num"), QStringLiteral("g1.first_name"), QStringLiteral("g1.last_name"),
                        request.internationalStyle
                            ? QStringLiteral("g1.country")
                            : QStringLiteral("gyms.") + SqlDialect::name(QStringLiteral("Short Name")),
                        QStringLiteral("g1.uscitizen")};
    QStringList tables;
    for (qsizetype m = 1; m <= meets; ++m) {
        columns << QStringLiteral("g%1.%2 as s%1").arg(m).arg(score);
        tables << QStringLiteral("gymnasts g%1").arg(m);
    }
    sql << QStringLiteral("select ") + columns.join(QStringLiteral(", "));
    sql << QStringLiteral("from ") + tables.join(QStringLiteral(", ")) + QStringLiteral(", gyms");
    sql << QStringLiteral("where g1.num = g2.num");
    for (qsizetype m = 3; m <= meets; ++m)
        sql << QStringLiteral("and g1.num = g%1.num").arg(m);
    sql << QStringLiteral("and g1.gym = gyms.gymid");
    sql << QStringLiteral("and g1.scratched = ") + SqlDialect::boolean(false);
    for (qsizetype m = 1; m <= meets; ++m)
        sql.add(QStringLiteral("and g%1.meetid = ?").arg(m), {request.meets.at(m - 1).meetId});
    // Meet 1 narrows its rows; the event group is in every meet of a season.
    sql.add(QStringLiteral("and %1 = ?").arg(dialect.sortKeyOnly(QStringLiteral("g1.events"))), {ranking.eventGroup});
    const QString meet1 = QStringLiteral("g1");
    RankingFilter::addValueList(sql, QStringLiteral("Gym"), ranking.gyms, meet1);
    RankingFilter::addValueList(sql, QStringLiteral("Level"), ranking.levels, meet1);
    RankingFilter::addValueList(sql, QStringLiteral("Session"), ranking.sessions, meet1);
    if (ranking.onlyTwoAttempts)
        for (qsizetype m = 1; m <= meets; ++m)
            sql << QStringLiteral("and g%1.E7S1 is not null").arg(m);
    RankingFilter::addBirthdayRanges(sql, ranking.latestBirthdays, ranking.earliestBirthdays, meet1);
    return sql;
}

} // namespace

CombinedMeetRanking::CombinedMeetRanking(Database& meet, TieBreakRule rule) : m_meet(meet), m_rule(rule)
{
}

void CombinedMeetRanking::appendRows(const EventResultRequest& request, QList<ResultsRow>& rows)
{
    std::vector<double> weights;
    for (const WeightedMeet& meet : request.meets)
        weights.push_back(meet.weight.toDouble());

    // The weighted sum is formed here rather than by the database, so that both engines add
    // in double precision (one of them would multiply single-precision columns in single
    // precision) and the places do not depend on the engine.
    std::vector<CombinedRow> read;
    ResultSet result = m_meet.query(statement(request, m_meet.dialect()));
    while (result.next()) {
        CombinedRow row{result.int32(0), result.text(1), result.text(2), result.text(3), result.boolean(4), 0.0};
        double score = 0.0;
        for (std::size_t m = 0; m < weights.size() && row.score; ++m) {
            if (result.isNull(int(5 + m)))
                row.score.reset();
            else
                score += result.score(int(5 + m)) * weights[m];
        }
        if (row.score)
            row.score = score;
        read.push_back(std::move(row));
    }
    // Best first; equal scores by competitor number, not in the order the database returned
    // them in, which differs between engines.
    std::sort(read.begin(), read.end(), [](const CombinedRow& a, const CombinedRow& b) {
        const double scoreA = a.score.value_or(0.0);
        const double scoreB = b.score.value_or(0.0);
        return scoreA != scoreB ? scoreA > scoreB : a.num < b.num;
    });

    IndividualPlacing placing(m_rule, request.faCannotPlace, request.places);
    std::optional<double> previousRounded;
    for (std::size_t i = 0; i < read.size(); ++i) {
        const CombinedRow& row = read[i];
        const double rounded = roundScore(row.score.value_or(0.0));
        if (rounded == 0.0)
            continue;
        const bool tiedWithNext = i + 1 < read.size() && roundScore(read[i + 1].score.value_or(0.0)) == rounded;
        const bool tied = tiedWithNext || previousRounded == rounded;
        previousRounded = rounded;
        const double score = placedScore(*row.score);
        const std::optional<int> place = placing.place({score, tied, false, tied ? 1 : 0, row.citizen});
        if (!place)
            break;
        rows.append({QString::number(*place), gymnastName(row.firstName, row.lastName), row.team, formatScore(score)});
    }
}

} // namespace lumivane
