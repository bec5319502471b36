/*
 * Writes the column names and age-group conditions of a gymnast query, with the dates bound rather
 * than put in the text.
 */
#include "tiebreak/RankingFilter.h"

#include "tiebreak/RankingError.h"

#include <algorithm>

namespace lumivane::RankingFilter {

QString column(const QString& name, const QString& tableAlias)
{
    const QString written = SqlDialect::name(name);
    return tableAlias.isEmpty() ? written : tableAlias + QLatin1Char('.') + written;
}

void addBirthdayRanges(SqlText& sql, const QList<QDate>& latestBirthdays, const QList<QDate>& earliestBirthdays,
                       const QString& tableAlias)
{
    if (latestBirthdays.isEmpty())
        return;
    // Both checks come before the first append, so a throw leaves sql as it was.
    if (latestBirthdays.size() != earliestBirthdays.size())
        throw RankingError(
            QStringLiteral("The age groups' birthday lists do not pair up: %1 latest and %2 earliest dates")
                .arg(latestBirthdays.size())
                .arg(earliestBirthdays.size()));
    const auto invalid = [](const QDate& date) { return !date.isValid(); };
    if (std::any_of(latestBirthdays.cbegin(), latestBirthdays.cend(), invalid)
        || std::any_of(earliestBirthdays.cbegin(), earliestBirthdays.cend(), invalid))
        throw RankingError(QStringLiteral("An age group's birthday is not a date"));
    const QString birthday = column(QStringLiteral("Birthday"), tableAlias);
    // "and" binds tighter than "or" in SQL: without the outer parentheses, a second age group
    // would let in rows that fail the conditions before it.
    sql << QStringLiteral("and (");
    for (qsizetype i = 0; i < latestBirthdays.size(); ++i) {
        // "between" needs its lower bound first, so the earliest date is bound before the latest;
        // swapped, a range of different dates would match nothing.
        sql.add(QStringLiteral("(%1 between ? and ?)").arg(birthday), {earliestBirthdays.at(i), latestBirthdays.at(i)});
        if (i + 1 < latestBirthdays.size())
            sql << QStringLiteral("or");
    }
    sql << QStringLiteral(")");
}

} // namespace lumivane::RankingFilter
