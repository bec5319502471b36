#pragma once

#include "db/SqlDialect.h"
#include "db/SqlText.h"

#include <QDate>
#include <QList>
#include <QString>

namespace lumivane {

// The selection lines the rankings add to their gymnast query. `tableAlias`, when given,
// qualifies the column ("g1" for "g1.Gym").
namespace RankingFilter {

// The column as written in the statement.
QString column(const QString& name, const QString& tableAlias);

// "and <column> in (...)" with the values bound; nothing for an empty list.
template <typename Value>
void addValueList(SqlText& sql, const QString& name, const QList<Value>& values, const QString& tableAlias = {})
{
    if (!values.isEmpty())
        sql.addIn(QStringLiteral("and ") + column(name, tableAlias) + QStringLiteral(" in"), values);
}

// One "Birthday between" condition per age group, the groups joined by "or": the i-th
// earliest birthday with the i-th latest. The lists must pair up and hold dates; otherwise
// RankingError, before anything reaches the database.
void addBirthdayRanges(SqlText& sql, const QList<QDate>& latestBirthdays, const QList<QDate>& earliestBirthdays,
                       const QString& tableAlias = {});

} // namespace RankingFilter

} // namespace lumivane
