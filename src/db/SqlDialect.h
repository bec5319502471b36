#pragma once

#include <QDateTime>
#include <QString>

namespace lumivane {

enum class SqlEngine { Sqlite, Postgres };

// Every difference between the two database engines that SQL text has to know about: how
// names and engine-specific expressions are written. Values are bound (SqlText), never
// written here.
class SqlDialect {
public:
    explicit SqlDialect(SqlEngine engine) : m_engine(engine) {}

    SqlEngine engine() const { return m_engine; }
    bool isPostgres() const { return m_engine == SqlEngine::Postgres; }

    // A column or table name as written in SQL. Names with a space and SQL keywords are
    // quoted, in lower case (PostgreSQL folds unquoted names to lower case, SQLite ignores
    // case), so the quoted and the unquoted spellings reach the same column on both engines.
    static QString name(const QString& name);
    static bool needsQuoting(const QString& name);

    // TRUE or FALSE, for a statement's own constants.
    static QString boolean(bool value);
    // A date-time as the text both engines store and compare in time order.
    static QString timestampText(const QDateTime& value);
    // A timestamp column read back as that text (its stored text on SQLite), for copies that
    // would otherwise convert every value to a date-time and back.
    QString timestampAsText(const QString& column) const;
    // An index key on a text column that compares ignoring case.
    QString caseInsensitiveKey(const QString& column) const;
    // A sort key, or a condition's column, that must not steer the choice of index: SQLite
    // would otherwise walk a whole table in the sort column's index order, or every meet's
    // rows of an event group, rather than narrow by the better index (one meet's rows).
    QString sortKeyOnly(const QString& column) const;
    // PostgreSQL hands out an AutoInc key when a row is inserted, not when it is committed: a
    // row can become visible after rows with higher keys. This statement reads, as the
    // columns Oldest and Next, the oldest transaction still running and the first not yet
    // begun. Empty on SQLite, where writers take turns and rows become visible in key order.
    QString runningTransactionsQuery() const;

private:
    SqlEngine m_engine;
};

} // namespace lumivane
