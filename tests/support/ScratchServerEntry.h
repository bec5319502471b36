#pragma once

#include "ScratchDatabase.h"

#include "db/ServerConnection.h"

namespace lumivane::test {

// A registered-server entry for a scratch database: the SQLite file as its host, or the
// PostgreSQL server's "host:port".
inline RegisteredServer entryFor(const ScratchDatabase& scratch, const QString& name)
{
    const DatabaseTarget& target = scratch.target();
    if (target.engine == SqlEngine::Sqlite)
        return {name, {}, target.filePath, QStringLiteral("Local PC")};
    return {name, {}, QStringLiteral("%1:%2").arg(target.host).arg(target.port), QStringLiteral("LAN / WAN")};
}

// Where the scratch database lives on its PostgreSQL server; a SQLite file is its own alias.
inline MeetDatabaseAlias aliasFor(const ScratchDatabase& scratch)
{
    if (scratch.engine() == SqlEngine::Sqlite)
        return {};
    return {scratch.target().databaseName, scratch.target().connectOptions};
}

} // namespace lumivane::test
