#pragma once

#include "db/SqlDialect.h"

#include <QString>

namespace lumivane {

// Where a meet database lives: a SQLite file, or a database on a PostgreSQL server.
// Credentials never appear here: libpq takes them from its own environment, ~/.pgpass
// or service file.
struct DatabaseTarget {
    static constexpr int DefaultPostgresPort = 5432;

    SqlEngine engine = SqlEngine::Sqlite;
    QString filePath;               // SQLite
    QString host;                   // PostgreSQL: name, IPv4/IPv6 address or socket folder
    int port = DefaultPostgresPort; // PostgreSQL
    QString databaseName;           // PostgreSQL
    QString connectOptions;         // PostgreSQL: extra libpq "key=value" pairs, ';'-separated

    static DatabaseTarget sqliteFile(const QString& path);
    static DatabaseTarget postgres(const QString& host, int port, const QString& databaseName);
    // A SQLite file path, or "postgresql://host[:port]/database[?key=value&...]".
    // Throws DbError for a malformed address or one that carries a user name or password.
    static DatabaseTarget parse(const QString& text);

    QString displayName() const;

    bool operator==(const DatabaseTarget&) const = default;
};

} // namespace lumivane
