#include "tiebreak/RankingFilter.h"

#include "core/DbError.h"
#include "db/SqlDialect.h"
#include "db/SqlText.h"

namespace lumivane::RankingFilter {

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
        throw DbError(DbError::StatementFailed,
                      QStringLiteral("The age groups' birthday lists do not pair up: %1 latest and %2 earliest dates")
                          .arg(latest.size())
                          .arg(earliest.size()));
    sql << QStringLiteral("and (");
    for (qsizetype i = 0; i < latest.size(); ++i) {
        sql << QStringLiteral("(Birthday between %1 and %2)")
                   .arg(dialect.date(earliest.at(i).trimmed()), dialect.date(latest.at(i).trimmed()));
        if (i + 1 < latest.size())
            sql << QStringLiteral("or");
    }
    sql << QStringLiteral(")");
}

} // namespace lumivane::RankingFilter
