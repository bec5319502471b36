#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace lumivane {

// The field types of the meet database's data dictionary.
enum class FieldType {
    Boolean,
    Int8,
    Int16,
    Int32,
    Word32,  // unsigned 32-bit
    AutoInc, // assigned by the server on insert, an explicit value is accepted
    Single,  // every score
    Currency,
    Date,
    Time,
    DateTime,
    Blob,
    BlobMemo,
    Text,  // Text(n)
    ZText, // ZText(n)
};

struct FieldDefinition {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0; // characters of Text and ZText
    bool required = false;
};

struct IndexKey {
    QString field;
    bool ignoreCase = false;
};

struct IndexDefinition {
    QString name;
    QList<IndexKey> keys;
    bool unique = false;
};

enum class DeleteRule { Refused, Cascade };

struct ReferenceDefinition {
    QStringList fields;
    QString table;
    QStringList referencedFields; // the referenced table's primary key
    DeleteRule onDelete = DeleteRule::Refused;
};

// One table of the meet database: fields in dictionary order, primary key, the named
// indexes and the references to other tables.
struct TableDefinition {
    QString name;
    QList<FieldDefinition> fields;
    QStringList primaryKey;
    QList<IndexDefinition> indexes;
    QList<ReferenceDefinition> references;

    const FieldDefinition* field(const QString& fieldName) const;
};

} // namespace lumivane
