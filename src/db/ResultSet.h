#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace lumivane {

class Database;

// The rows of one query, read forward once. Columns are found by name, ignoring case.
// Readers never trust the content: a null or a value that does not convert gives the
// type's empty value (0, false, empty text, invalid date).
class ResultSet {
public:
    ResultSet(const Database& owner, QSqlQuery query);

    bool next();

    // Position of a column; throws DbError when the result has no such column.
    int column(const QString& name) const;
    bool hasColumn(const QString& name) const;

    bool isNull(const QString& name) const { return isNull(column(name)); }
    QVariant value(const QString& name) const { return value(column(name)); }
    qint64 integer(const QString& name) const { return integer(column(name)); }
    int int32(const QString& name) const { return int32(column(name)); }
    double score(const QString& name) const { return score(column(name)); }
    QString text(const QString& name) const { return text(column(name)); }
    bool boolean(const QString& name) const { return boolean(column(name)); }
    QDate date(const QString& name) const { return date(column(name)); }
    QDateTime dateTime(const QString& name) const { return dateTime(column(name)); }

    bool isNull(int column) const;
    QVariant value(int column) const;
    qint64 integer(int column) const;
    int int32(int column) const;
    // A Single column (every score, deduction, start value and judge's mark) as the 4-byte
    // float it holds. PostgreSQL hands over the float's shortest text ("9.8135") and a SQLite
    // file holds whatever double its writer stored; both are taken back to that float
    // (9.81350040435791) so that rounding to three decimals and exact comparisons give the
    // same places and totals on every engine. A value no float holds reads 0.
    double score(int column) const;
    QString text(int column) const;
    bool boolean(int column) const;
    QDate date(int column) const;
    QDateTime dateTime(int column) const;

private:
    const Database* m_owner;
    QSqlQuery m_query;
    QHash<QString, int> m_columns; // lower-case name -> position
};

} // namespace lumivane
