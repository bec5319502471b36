/*
 * Builds parameterized insert statements and runs them on the database it was given. The three
 * insert methods share statement, which makes one question mark per column, so values are bound by
 * position and must come in column order.
 */
#include "RowInserter.h"

#include "db/Database.h"

#include <algorithm>

namespace lumivane {

QString RowInserter::statement(const QString& table, const QStringList& columns) const
{
    QStringList names;
    QStringList marks;
    for (const QString& column : columns) {
        names << SqlDialect::name(column);
        marks << QStringLiteral("?");
    }
    // Passing all three texts to one arg call keeps a percent sign in a name from being taken for
    // a placeholder. Columns A and B give "(A, B) values (?, ?)", with the names as the dialect
    // writes them.
    return QStringLiteral("insert into %1 (%2) values (%3)")
        .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

void RowInserter::insert(const QString& table, const QStringList& columns, const QVariantList& values)
{
    // The size check runs only in builds with assertions enabled.
    Q_ASSERT(columns.size() == values.size());
    m_db.exec(statement(table, columns), values);
}

void RowInserter::insertEach(const QString& table, const QStringList& columns, const QList<QVariantList>& rows)
{
    Q_ASSERT(
        std::all_of(rows.begin(), rows.end(), [&](const QVariantList& row) { return row.size() == columns.size(); }));
    m_db.execEach(statement(table, columns), rows);
}

qint64 RowInserter::insertReturning(const QString& table, const QStringList& columns, const QVariantList& values,
                                    const QString& keyColumn)
{
    Q_ASSERT(columns.size() == values.size());
    ResultSet inserted =
        m_db.query(statement(table, columns) + QStringLiteral(" returning ") + SqlDialect::name(keyColumn), values);
    // The result stays 0 if the statement returns no row.
    qint64 key = 0;
    if (inserted.next())
        key = inserted.integer(0);
    while (inserted.next()) {
        // Runs the statement to its end, so a transaction around it can commit.
    }
    return key;
}

} // namespace lumivane
