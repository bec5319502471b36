#pragma once

#include "db/TableDefinition.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// The meet database's schema version and table dictionaries.
namespace lumivane {

// The schema version this program expects: 5.9.6.0, one byte per part, major first.
quint32 schemaVersion();
QString schemaVersionText();

// "%d.%d.%d.%d" of the four bytes of a stored version, most significant first.
QString versionText(quint32 version);
quint32 encodeVersion(int major, int minor, int release, int build);
// Parses "5.9.6.0"; returns false for anything that is not four numbers 0..255.
bool parseVersionText(const QString& text, quint32& version);

struct SchemaTable {
    QString name;
    TableDefinition (*builder)();
};

// The 37 tables of the meet database in catalogue order (the order they are created in).
const QList<SchemaTable>& schemaTables();

} // namespace lumivane
