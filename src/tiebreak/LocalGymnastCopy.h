#pragma once

#include "db/TableDefinition.h"

#include <QString>

namespace lumivane {

class Database;

// The working database's table "LVMRGymnasts": one meet's gymnast rows copied from the meet
// database with the same columns, so the rankings read a stable snapshot from memory.
class LocalGymnastCopy {
public:
    static QString tableName() { return QStringLiteral("LVMRGymnasts"); }

    explicit LocalGymnastCopy(Database& working);

    // Replaces the copy with the meet's rows as they are now and returns how many there are.
    // Written whole or not at all: after a failure the previous copy is still there.
    int copy(Database& meet, int meetId);
    // Removes the copy; nothing happens when there is none.
    void drop();

private:
    Database& m_working;
    TableDefinition m_table;
};

} // namespace lumivane
