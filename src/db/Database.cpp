/*
 * Opens connections with Qt's SQL module and runs statements on them. open(), create() and
 * openWorking() construct an unopened object and then call openConnection(), which also applies
 * the settings that belong to a connection; if that throws, the destructor unregisters the
 * connection. Statements go through run() or execEach(), and their errors through fail(), which
 * tells a lost server from a failed statement. The rollbacks bypass these, as they must not throw.
 * Savepoints and SQLite transactions are plain SQL, while PostgreSQL transactions use the driver's
 * calls.
 */
#include "db/Database.h"

#include "core/DbError.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <atomic>
#include <libpq-fe.h>

namespace lumivane {

namespace {

constexpr int SqliteBusyTimeoutMs = 5000;
constexpr qint64 SqliteMappedBytes = 256 * 1024 * 1024;

QString nextConnectionName(const QString& prefix)
{
    // Qt drops an existing connection when its name is added again, so each name gets a new
    // number, whichever thread asks: lumivane-meet-1, then lumivane-working-2.
    static std::atomic<int> counter{0};
    return QStringLiteral("lumivane-%1-%2").arg(prefix).arg(++counter);
}

QString driverFor(SqlEngine engine)
{
    return engine == SqlEngine::Postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
}

// Creates the PostgreSQL database named by the target when the server does not have it.
void createPostgresDatabaseIfMissing(const DatabaseTarget& target, int connectTimeoutSeconds)
{
    // An identifier cannot be bound as a value, so the name goes into the SQL text and is checked
    // first: finals_2 passes, 2finals and my-finals do not.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plainName.match(target.databaseName).hasMatch())
        throw DbError(
            DbError::Code::OpenFailed,
            QStringLiteral("Database name \"%1\" may hold only letters, digits and _").arg(target.databaseName));
    // A session needs a database that exists, so the check runs in the server's standard one, with
    // the target's own host, port and options.
    DatabaseTarget maintenance = target;
    maintenance.databaseName = QStringLiteral("postgres");
    const auto server = Database::open(maintenance, connectTimeoutSeconds);
    // Compares with case, as the quoted name in the create statement does: Finals and finals are
    // two databases.
    auto existing = server->query(QStringLiteral("select 1 from pg_database where datname = ?"), {target.databaseName});
    if (!existing.next())
        server->exec(QStringLiteral("create database \"%1\"").arg(target.databaseName));
}

// SQLSTATEs with which the server announces it is ending the session (class 08: connection
// exception; 57P01-57P03: shutdown by the administrator, a crash, or a server not accepting
// connections). libpq may deliver them before it has seen the socket close.
bool isConnectionEndingState(const QString& sqlState)
{
    return sqlState.startsWith(QLatin1String("08")) || sqlState == QLatin1String("57P01")
           || sqlState == QLatin1String("57P02") || sqlState == QLatin1String("57P03");
}

} // namespace

Database::Database(const DatabaseTarget& target, const QString& prefix)
    : m_target(target), m_dialect(target.engine), m_connectionName(nextConnectionName(prefix))
{
    m_db = QSqlDatabase::addDatabase(driverFor(target.engine), m_connectionName);
}

Database::~Database()
{
    m_db.close();
    // removeDatabase() expects that no QSqlDatabase still refers to the connection, so the member
    // is emptied first.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

std::unique_ptr<Database> Database::open(const DatabaseTarget& target, int connectTimeoutSeconds)
{
    std::unique_ptr<Database> db(new Database(target, QStringLiteral("meet")));
    // Checked before connecting, because SQLite would create a missing file on opening.
    if (target.engine == SqlEngine::Sqlite)
        db->checkSqliteFile();
    db->openConnection(connectTimeoutSeconds);
    return db;
}

std::unique_ptr<Database> Database::create(const DatabaseTarget& target, int connectTimeoutSeconds)
{
    if (target.engine == SqlEngine::Sqlite) {
        if (QFileInfo::exists(target.filePath))
            throw DbError(DbError::Code::OpenFailed, QStringLiteral("%1 already exists").arg(target.filePath));
    } else {
        createPostgresDatabaseIfMissing(target, connectTimeoutSeconds);
    }
    std::unique_ptr<Database> db(new Database(target, QStringLiteral("meet")));
    db->openConnection(connectTimeoutSeconds);
    // The journal mode is stored in the file itself, so open() need not repeat it.
    if (target.engine == SqlEngine::Sqlite) {
        // Lets the scoring program write while scoreboards read.
        db->query(QStringLiteral("pragma journal_mode = wal"));
    }
    return db;
}

std::unique_ptr<Database> Database::openWorking()
{
    // Skips checkSqliteFile(), as :memory: names no file. The data lives only as long as this
    // connection.
    std::unique_ptr<Database> db(
        new Database(DatabaseTarget::sqliteFile(QStringLiteral(":memory:")), QStringLiteral("working")));
    db->openConnection(DefaultConnectTimeoutSeconds);
    return db;
}

void Database::checkSqliteFile()
{
    const QFileInfo file(m_target.filePath);
    if (!file.exists())
        throw DbError(DbError::Code::OpenFailed, QStringLiteral("%1 does not exist").arg(m_target.filePath));
    if (!file.isFile())
        throw DbError(DbError::Code::OpenFailed, QStringLiteral("%1 is not a file").arg(m_target.filePath));
}

void Database::openConnection(int connectTimeoutSeconds)
{
    if (m_target.engine == SqlEngine::Sqlite) {
        m_db.setDatabaseName(m_target.filePath);
        m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(SqliteBusyTimeoutMs));
    } else {
        // No user or password is set, so libpq takes them from its environment.
        m_db.setHostName(m_target.host);
        m_db.setPort(m_target.port);
        m_db.setDatabaseName(m_target.databaseName);
        // libpq takes 0 or less as waiting forever, hence at least 1. The target's own options
        // follow, and a connect_timeout among them wins, as libpq keeps the last value given.
        QString options = QStringLiteral("connect_timeout=%1").arg(qMax(1, connectTimeoutSeconds));
        if (!m_target.connectOptions.isEmpty())
            options += QLatin1Char(';') + m_target.connectOptions;
        m_db.setConnectOptions(options);
    }
    // Thrown directly: fail() would see the unopened PostgreSQL connection and report it as lost.
    if (!m_db.open())
        throw DbError(DbError::Code::OpenFailed, m_db.lastError().text().trimmed());

    if (m_target.engine == SqlEngine::Postgres)
        exec(QStringLiteral("set client_min_messages to warning"));
    if (m_target.engine == SqlEngine::Sqlite) {
        // SQLite leaves foreign keys unchecked by default, and the setting belongs to the
        // connection, not to the file.
        exec(QStringLiteral("pragma foreign_keys = on"));
        // Reads the file through memory mapping rather than a system call and a copy per page:
        // a gymnast row spans pages, and a result reads a whole meet of them.
        exec(QStringLiteral("pragma mmap_size = %1").arg(SqliteMappedBytes));
        // Any first read tells a SQLite file from some other file.
        try {
            query(QStringLiteral("select count(*) from sqlite_master")).next();
        } catch (const DbError& error) {
            throw DbError(DbError::Code::NotAMeetDatabase,
                          QStringLiteral("%1 is not a database: %2").arg(m_target.filePath, error.message()));
        }
    }
}

QSqlQuery Database::run(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(m_db);
    // Rows are not cached for going back, so a result can be read once, from first to last.
    query.setForwardOnly(true);
    bool ok;
    if (values.isEmpty()) {
        ok = query.exec(sql);
    } else {
        ok = query.prepare(sql);
        if (ok) {
            for (const QVariant& value : values)
                query.addBindValue(value);
            ok = query.exec();
        }
    }
    if (!ok)
        fail(query.lastError());
    return query;
}

void Database::exec(const SqlText& sql)
{
    run(sql.text(), sql.values());
}

void Database::exec(const QString& sql, const QVariantList& values)
{
    run(sql, values);
}

void Database::execEach(const QString& sql, const QList<QVariantList>& rows)
{
    QSqlQuery query(m_db);
    if (!query.prepare(sql))
        fail(query.lastError());
    for (const QVariantList& values : rows) {
        // Binding by position overwrites the previous row's values. Rows before a failing one stay
        // written unless the caller has a transaction open.
        for (qsizetype i = 0; i < values.size(); ++i)
            query.bindValue(int(i), values.at(i));
        if (!query.exec())
            fail(query.lastError());
    }
}

ResultSet Database::query(const SqlText& sql)
{
    return ResultSet(*this, run(sql.text(), sql.values()));
}

ResultSet Database::query(const QString& sql, const QVariantList& values)
{
    return ResultSet(*this, run(sql, values));
}

bool Database::hasTable(const QString& table)
{
    const QString sql =
        m_dialect.isPostgres()
            ? QStringLiteral("select 1 from information_schema.tables "
                             "where table_schema = current_schema() and lower(table_name) = lower(?)")
            : QStringLiteral("select 1 from sqlite_master where type = 'table' and lower(name) = lower(?)");
    return query(sql, {table}).next();
}

void Database::beginTransaction()
{
    if (m_dialect.isPostgres()) {
        if (!m_db.transaction())
            fail(m_db.lastError());
        return;
    }
    // SQLite: take the write lock at once (waiting out the busy timeout). A transaction that
    // read first and wrote later would fail outright when another connection - the scoring
    // program - wrote in between.
    exec(QStringLiteral("begin immediate"));
}

void Database::commit()
{
    // A commit that throws leaves Transaction unfinished, so its destructor rolls back.
    if (m_dialect.isPostgres()) {
        if (!m_db.commit())
            fail(m_db.lastError());
        return;
    }
    exec(QStringLiteral("commit"));
}

void Database::rollback() noexcept
{
    // Errors are ignored: Transaction's destructor calls this, perhaps while a DbError is already
    // on its way, and a second exception would end the program. For the same reason the SQLite
    // statement does not go through exec().
    if (m_dialect.isPostgres()) {
        m_db.rollback();
        return;
    }
    QSqlQuery(QStringLiteral("rollback"), m_db);
}

void Database::setSavepoint()
{
    // The name is fixed, so a nested savepoint would hide the outer one.
    exec(QStringLiteral("savepoint part"));
}

void Database::releaseSavepoint()
{
    exec(QStringLiteral("release savepoint part"));
}

void Database::rollbackToSavepoint() noexcept
{
    // Undoes the work since the savepoint but leaves the savepoint itself defined until the
    // transaction ends.
    QSqlQuery(QStringLiteral("rollback to savepoint part"), m_db);
}

bool Database::connectionLost() const
{
    if (!m_dialect.isPostgres())
        return false;
    // The driver closes the connection itself once the server has dropped it; nothing
    // else closes an open connection before this object goes away.
    if (!m_db.isOpen() || !m_db.driver())
        return true;
    // The handle is a QVariant holding the driver's PGconn*. Its type name is compared first
    // because the cast below does not check it; pg_conn is the struct behind PGconn, so both
    // spellings are accepted. With a handle of another type the connection counts as alive.
    const QVariant handle = m_db.driver()->handle();
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return false;
    const PGconn* connection = *static_cast<PGconn* const*>(handle.constData());
    return connection == nullptr || PQstatus(connection) == CONNECTION_BAD;
}

void Database::fail(const QSqlError& error) const
{
    const QString message = error.text().trimmed();
    // A 57P01 gives ConnectionLost even while the socket still looks open; a 23505 (duplicate key)
    // on a live connection gives StatementFailed.
    if (connectionLost() || (m_dialect.isPostgres() && isConnectionEndingState(error.nativeErrorCode())))
        throw DbError(DbError::Code::ConnectionLost,
                      message.isEmpty() ? QStringLiteral("The connection to the database server has been lost.")
                                        : message);
    throw DbError(DbError::Code::StatementFailed, message);
}

} // namespace lumivane
