/*
 * Collects one table definition through chained calls and looks fields up in a finished one. Each
 * builder method changes the same m_table and returns the builder itself, so the order of the
 * field calls becomes the order of the fields. Nothing is checked against the fields added so far.
 */
#include "db/TableBuilder.h"

namespace lumivane {

const FieldDefinition* TableDefinition::field(const QString& fieldName) const
{
    // The pointer returned leads into this definition's own list, so it must not be used after
    // that list changes or the definition is gone.
    for (const FieldDefinition& f : fields)
        if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

TableBuilder& TableBuilder::field(const QString& name, FieldType type, int size)
{
    m_table.fields.append(FieldDefinition{name, type, size, false});
    return *this;
}

TableBuilder& TableBuilder::required(const QString& name, FieldType type, int size)
{
    m_table.fields.append(FieldDefinition{name, type, size, true});
    return *this;
}

TableBuilder& TableBuilder::fields(const QStringList& names, FieldType type, int size)
{
    for (const QString& name : names)
        field(name, type, size);
    return *this;
}

TableBuilder& TableBuilder::run(const QString& pattern, int from, int to, FieldType type, int size)
{
    // Both ends are included: "Event%1" from 1 to 3 appends Event1, Event2 and Event3. Nothing is
    // appended when to is below from.
    for (int n = from; n <= to; ++n)
        field(pattern.arg(n), type, size);
    return *this;
}

TableBuilder& TableBuilder::primaryKey(const QStringList& fields)
{
    // Replaces the key as a whole, while indexes and references accumulate.
    m_table.primaryKey = fields;
    return *this;
}

TableBuilder& TableBuilder::index(const QString& name, const QList<IndexKey>& keys, bool unique)
{
    m_table.indexes.append(IndexDefinition{name, keys, unique});
    return *this;
}

TableBuilder& TableBuilder::references(const QStringList& fields, const QString& table,
                                       const QStringList& referencedFields, DeleteRule onDelete)
{
    m_table.references.append(ReferenceDefinition{fields, table, referencedFields, onDelete});
    return *this;
}

} // namespace lumivane
