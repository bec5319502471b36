#pragma once

#include "db/TableDefinition.h"

namespace lumivane {

// Writes a table definition in dictionary order, a field or a run of fields at a time.
class TableBuilder {
public:
    explicit TableBuilder(const QString& table) { m_table.name = table; }

    TableBuilder& field(const QString& name, FieldType type, int size = 0);
    TableBuilder& required(const QString& name, FieldType type, int size = 0);
    TableBuilder& fields(const QStringList& names, FieldType type, int size = 0);
    // Every name of the pattern with %1 replaced by from ... to, in that order.
    TableBuilder& run(const QString& pattern, int from, int to, FieldType type, int size = 0);

    TableBuilder& primaryKey(const QStringList& fields);
    TableBuilder& index(const QString& name, const QList<IndexKey>& keys, bool unique = false);
    TableBuilder& references(const QStringList& fields, const QString& table, const QStringList& referencedFields,
                             DeleteRule onDelete);

    TableDefinition build() const { return m_table; }

private:
    TableDefinition m_table;
};

inline IndexKey key(const QString& field)
{
    return IndexKey{field, false};
}
inline IndexKey ignoringCase(const QString& field)
{
    return IndexKey{field, true};
}

} // namespace lumivane
