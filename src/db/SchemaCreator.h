#pragma once

#include "db/TableDefinition.h"

#include <QStringList>
#include <QtGlobal>

namespace lumivane {

class Database;

// Creates a complete, empty meet database: the 37 tables with their keys, indexes and
// references, and the DBVersion row.
class SchemaCreator {
public:
    explicit SchemaCreator(Database& db) : m_db(db) {}

    // All tables in one transaction; DBVersion holds the given version.
    void createMeetDatabase(quint32 version);
    // The statements that create one table and its indexes on this database's engine.
    QStringList statements(const TableDefinition& table) const;

private:
    QString columnDefinition(const TableDefinition& table, const FieldDefinition& field) const;
    QString columnType(const FieldDefinition& field) const;
    bool isSqliteRowIdKey(const TableDefinition& table, const FieldDefinition& field) const;
    QString indexStatement(const TableDefinition& table, const QString& indexName, const QList<IndexKey>& keys,
                           bool unique) const;

    Database& m_db;
};

} // namespace lumivane
