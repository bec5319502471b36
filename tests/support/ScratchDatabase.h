#pragma once

#include "db/Database.h"

#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace lumivane::test {

// The engines database tests run on: SQLite and PostgreSQL, named by engineName(), which
// every PostgreSQL case carries in its name (a parameterised case ends in "/PostgreSQL").
// The PostgreSQL cases need LUMIVANE_TEST_PG to name a test database
// (postgresql://host[:port]/database, credentials from PGUSER/PGPASSWORD or ~/.pgpass);
// without it they are reported as skipped, except under CI, where a missing server fails
// the run (see missingPrerequisite).
std::vector<SqlEngine> testEngines();
// The engines a benchmark can use here: SQLite, and PostgreSQL when LUMIVANE_TEST_PG is set.
std::vector<SqlEngine> availableEngines();
std::string engineName(SqlEngine engine);

// A fresh, empty database of its own for one test: a SQLite file in a temporary folder, or
// a schema of its own in the PostgreSQL test database. Removed when the test ends.
class ScratchDatabase {
public:
    explicit ScratchDatabase(SqlEngine engine);
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    SqlEngine engine() const { return m_target.engine; }
    const DatabaseTarget& target() const { return m_target; }
    // The address as the companion programs take it on their command line. A SQLite file
    // exists only once the database has been opened.
    QString address() const;
    // The application name of every connection to this database (PostgreSQL).
    QString connectionName() const { return m_schema; }
    // A new connection to the database.
    std::unique_ptr<Database> open() const;
    // Creates the complete meet schema (with the given DBVersion) and returns a connection.
    std::unique_ptr<Database> createMeetSchema(quint32 version) const;
    std::unique_ptr<Database> createMeetSchema() const;

    // The PostgreSQL test database itself (for statements outside the test's schema). In a
    // test without LUMIVANE_TEST_PG, ends the test as skipped (see testEngines()); in a test
    // whose name does not say "PostgreSQL", ends it as failed.
    static DatabaseTarget postgresServer();

private:
    QTemporaryDir m_folder;
    DatabaseTarget m_target;
    QString m_schema;
};

} // namespace lumivane::test
