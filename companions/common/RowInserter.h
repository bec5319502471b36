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
    // Inserts one row and returns the value the database gave its key column.
    qint64 insertReturning(const QString& table, const QStringList& columns, const QVariantList& values,
                           const QString& keyColumn);

private:
    QString statement(const QString& table, const QStringList& columns) const;

    Database& m_db;
};

} // namespace lumivane
