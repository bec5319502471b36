#pragma once

#include <QtGlobal>

namespace lumivane {

class Database;

// The schema version stored in DBVersion: the first row's Version, 0 when the table has
// no row or the value is null or out of range. Throws DbError when the table is missing.
quint32 readDatabaseVersion(Database& db);

} // namespace lumivane
