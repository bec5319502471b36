#pragma once

#include <QStringList>
#include <QVariantList>

namespace lumivane {

class Database;

// Inserts rows given as column names and values; names are quoted as the engine needs.
class RowInserter {
public:
    explicit RowInserter(Database& db) : m_db(db) {}

    void insert(const QString& table, const QStringList& columns, const QVariantList& values);
    // Inserts many rows of the same columns with one statement prepared once: far fewer
    // round trips to a server than a statement per row.
    void insertEach(const QString& table, const QStringList& columns, const QList<QVariantList>& rows);
    // Inserts one row and returns the value the database gave its key column.
    qint64 insertReturning(const QString& table, const QStringList& columns, const QVariantList& values,
                           const QString& keyColumn);

private:
    QString statement(const QString& table, const QStringList& columns) const;

    Database& m_db;
};

} // namespace lumivane
