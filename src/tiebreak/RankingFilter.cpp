#include "tiebreak/RankingFilter.h"

#include "db/SqlDialect.h"
#include "db/SqlText.h"
#include "tiebreak/RankingError.h"

#include <QDate>

namespace lumivane::RankingFilter {

namespace {

// A birthday of an age group as a date literal; anything but a "yyyy-mm-dd" date is refused.
QString birthday(const SqlDialect& dialect, const QString& isoDate)
{
    const QDate parsed = QDate::fromString(isoDate.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!parsed.isValid())
        throw RankingError(QStringLiteral("Invalid date \"%1\": expected yyyy-mm-dd").arg(isoDate));
    return dialect.date(parsed);
}

} // namespace

void addValueList(SqlText& sql, const QString& column, const QString& valueList)
{
    if (!valueList.isEmpty())
        sql << QStringLiteral("and %1 in (%2)").arg(SqlDialect::name(column), valueList);
}

void addBirthdayRanges(SqlText& sql, const SqlDialect& dialect, const QString& latestBirthdays,
                       const QString& earliestBirthdays)
{
    if (latestBirthdays.isEmpty())
        return;
    const QStringList latest = latestBirthdays.split(QLatin1Char(','));
    const QStringList earliest = earliestBirthdays.split(QLatin1Char(','));
    if (latest.size() != earliest.size())
        throw RankingError(
            QStringLiteral("The age groups' birthday lists do not pair up: %1 latest and %2 earliest dates")
                .arg(latest.size())
                .arg(earliest.size()));
    sql << QStringLiteral("and (");
    for (qsizetype i = 0; i < latest.size(); ++i) {
        sql << QStringLiteral("(Birthday between %1 and %2)")
                   .arg(birthday(dialect, earliest.at(i).trimmed()), birthday(dialect, latest.at(i).trimmed()));
        if (i + 1 < latest.size())
            sql << QStringLiteral("or");
    }
    sql << QStringLiteral(")");
}

} // namespace lumivane::RankingFilter
