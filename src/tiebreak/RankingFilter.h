#pragma once

#include <QString>

namespace lumivane {

class SqlDialect;
class SqlText;

// The selection lines both rankings add to their gymnast query.
namespace RankingFilter {

// "and <column> in (<list>)" for a value list that the program wrote as SQL literals (text
// quoted with inner quotes doubled, numbers bare); nothing for an empty list.
void addValueList(SqlText& sql, const QString& column, const QString& valueList);

// One "Birthday between" condition per age group, the groups joined by "or": the i-th date
// of the earliest list with the i-th of the latest. Every date must be "yyyy-mm-dd" and the
// lists must pair up; otherwise RankingError, before anything reaches the database.
void addBirthdayRanges(SqlText& sql, const SqlDialect& dialect, const QString& latestBirthdays,
                       const QString& earliestBirthdays);

} // namespace RankingFilter

} // namespace lumivane
