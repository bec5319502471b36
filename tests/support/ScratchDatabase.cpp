#include "ScratchDatabase.h"

#include "TestRun.h"

#include "db/SchemaCatalog.h"
#include "db/SchemaCreator.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <atomic>
#include <gtest/gtest.h>
#include <unistd.h>

namespace lumivane::test {

namespace {

QString postgresAddress()
{
    return qEnvironmentVariable("LUMIVANE_TEST_PG");
}

// The runs per engine (tests/support/support.cmake) tell a PostgreSQL case by its name: a
// test that reaches the server without "PostgreSQL" in its name would run in the SQLite run.
void requireNamedForPostgres()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test)
        return; // a benchmark
    const std::string name = std::string(test->test_suite_name()) + "." + test->name();
    if (name.find(engineName(SqlEngine::Postgres)) == std::string::npos)
        failTest(name + " uses PostgreSQL: its name must say \"PostgreSQL\" for the PostgreSQL run to select it");
}

} // namespace

std::vector<SqlEngine> testEngines()
{
    return {SqlEngine::Sqlite, SqlEngine::Postgres};
}

std::vector<SqlEngine> availableEngines()
{
    std::vector<SqlEngine> engines{SqlEngine::Sqlite};
    if (!postgresAddress().isEmpty())
        engines.push_back(SqlEngine::Postgres);
    return engines;
}

std::string engineName(SqlEngine engine)
{
    return engine == SqlEngine::Postgres ? "PostgreSQL" : "SQLite";
}

DatabaseTarget ScratchDatabase::postgresServer()
{
    requireNamedForPostgres();
    if (postgresAddress().isEmpty())
        missingPrerequisite("PostgreSQL is not configured: set LUMIVANE_TEST_PG (scripts/start-postgres.sh prints it)");
    return DatabaseTarget::parse(postgresAddress());
}

ScratchDatabase::ScratchDatabase(SqlEngine engine)
{
    if (engine == SqlEngine::Sqlite) {
        m_target = DatabaseTarget::sqliteFile(m_folder.filePath(QStringLiteral("meet.sqlite")));
        return;
    }
    static std::atomic<int> counter{0};
    m_schema = QStringLiteral("t%1_%2").arg(::getpid()).arg(++counter);
    const auto server = Database::open(postgresServer());
    server->exec(QStringLiteral("drop schema if exists %1 cascade").arg(m_schema));
    server->exec(QStringLiteral("create schema %1").arg(m_schema));
    m_target = postgresServer();
    // Named after the schema, so that a test can tell its own connections from those of
    // tests running beside it in the shared test database.
    m_target.connectOptions = QStringLiteral("options=-csearch_path=%1;application_name=%1").arg(m_schema);
}

ScratchDatabase::~ScratchDatabase()
{
    if (m_schema.isEmpty())
        return;
    try {
        Database::open(postgresServer())->exec(QStringLiteral("drop schema if exists %1 cascade").arg(m_schema));
    } catch (...) {
        // A test that stopped the server leaves its schema behind; the next run drops it.
    }
}

QString ScratchDatabase::address() const
{
    if (m_target.engine == SqlEngine::Sqlite)
        return m_target.filePath;
    return QStringLiteral("postgresql://%1:%2/%3?options=%4")
        .arg(m_target.host)
        .arg(m_target.port)
        .arg(m_target.databaseName)
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("-csearch_path=") + m_schema)));
}

std::unique_ptr<Database> ScratchDatabase::open() const
{
    if (m_target.engine == SqlEngine::Sqlite && !QFile::exists(m_target.filePath))
        return Database::create(m_target);
    return Database::open(m_target);
}

std::unique_ptr<Database> ScratchDatabase::createMeetSchema(quint32 version) const
{
    auto db = open();
    SchemaCreator(*db).createMeetDatabase(version);
    return db;
}

std::unique_ptr<Database> ScratchDatabase::createMeetSchema() const
{
    return createMeetSchema(schemaVersion());
}

} // namespace lumivane::test
