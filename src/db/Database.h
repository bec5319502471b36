#pragma once

#include "db/DatabaseTarget.h"
#include "db/ResultSet.h"
#include "db/SqlDialect.h"
#include "db/SqlText.h"

#include <QSqlDatabase>
#include <QVariantList>
#include <memory>

class QSqlError;

namespace lumivane {

// One open connection to a meet database (SQLite file or PostgreSQL) or to the in-memory
// working database. Every failure throws DbError; a lost server connection carries
// DbError::Code::ConnectionLost. Result sets must not outlive the Database they came from.
// Used on the thread that opened it only.
class Database {
public:
    static constexpr int DefaultConnectTimeoutSeconds = 5;

    // Opens an existing meet database. A SQLite file that does not exist is never created.
    static std::unique_ptr<Database> open(const DatabaseTarget& target,
                                          int connectTimeoutSeconds = DefaultConnectTimeoutSeconds);
    // Creates an empty database: a new SQLite file (refused when the file exists), or on
    // PostgreSQL the named database when the server does not have it yet.
    static std::unique_ptr<Database> create(const DatabaseTarget& target,
                                            int connectTimeoutSeconds = DefaultConnectTimeoutSeconds);
    // The in-memory SQLite working database, on a connection of its own.
    static std::unique_ptr<Database> openWorking();

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const SqlDialect& dialect() const { return m_dialect; }
    SqlEngine engine() const { return m_dialect.engine(); }
    const DatabaseTarget& target() const { return m_target; }
    QString connectionName() const { return m_connectionName; }

    void exec(const SqlText& sql);
    void exec(const QString& sql, const QVariantList& values = {});
    // Runs one statement with `?` placeholders once for each row of values, prepared once, so
    // many rows of the same shape are not parsed again for every row.
    void execEach(const QString& sql, const QList<QVariantList>& rows);
    ResultSet query(const SqlText& sql);
    ResultSet query(const QString& sql, const QVariantList& values = {});

    bool hasTable(const QString& table);

    void beginTransaction();
    void commit();
    void rollback() noexcept;
    // Inside a transaction: a point to roll back to without giving up the rest of it.
    void setSavepoint();
    void releaseSavepoint();
    void rollbackToSavepoint() noexcept;

    // True when the server has dropped the connection (PostgreSQL only).
    bool connectionLost() const;
    // Throws DbError for a failed operation: ConnectionLost when the server is gone.
    [[noreturn]] void fail(const QSqlError& error) const;

private:
    Database(const DatabaseTarget& target, const QString& driver);
    QSqlQuery run(const QString& sql, const QVariantList& values);
    void openConnection(int connectTimeoutSeconds);
    void checkSqliteFile();

    DatabaseTarget m_target;
    SqlDialect m_dialect;
    QString m_connectionName;
    QSqlDatabase m_db;
};

// Rolls back unless committed: one unit of work that is written whole or not at all.
class Transaction {
public:
    explicit Transaction(Database& db) : m_db(db) { m_db.beginTransaction(); }
    ~Transaction()
    {
        if (!m_finished)
            m_db.rollback();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit()
    {
        m_db.commit();
        m_finished = true;
    }

private:
    Database& m_db;
    bool m_finished = false;
};

// A part of a transaction that can fail on its own: unless released, it is rolled back to
// where it began and the transaction goes on (on PostgreSQL a failed statement would
// otherwise doom the whole transaction). One at a time: they are not nested.
class Savepoint {
public:
    explicit Savepoint(Database& db) : m_db(db) { m_db.setSavepoint(); }
    ~Savepoint()
    {
        if (!m_released)
            m_db.rollbackToSavepoint();
    }
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    void release()
    {
        m_db.releaseSavepoint();
        m_released = true;
    }

private:
    Database& m_db;
    bool m_released = false;
};

} // namespace lumivane
