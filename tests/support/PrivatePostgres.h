#pragma once

#include "db/DatabaseTarget.h"

#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

namespace lumivane::test {

// A PostgreSQL server of one test's own, which the test may stop and start again: a fresh
// data folder, a free port on 127.0.0.1 only, a superuser with a random password (kept in a
// password file of its own, never on a command line). Run as the postgres user when the
// test runs as root. Never the shared test server, which other tests use meanwhile.
class PrivatePostgres {
public:
    // Creates the data folder (initdb); isReady() says whether that worked, problem() why not.
    PrivatePostgres();
    // Stops the server; the folder goes with the object.
    ~PrivatePostgres();
    PrivatePostgres(const PrivatePostgres&) = delete;
    PrivatePostgres& operator=(const PrivatePostgres&) = delete;

    // Where the server programs are: empty when PostgreSQL's server is not installed here.
    static QString serverPrograms();

    bool isReady() const { return m_problem.isEmpty(); }
    const QString& problem() const { return m_problem; }
    // Both wait until the server answers, or has ended every session and stopped.
    bool start();
    bool stop();

    quint16 port() const { return m_port; }
    DatabaseTarget database(const QString& name) const;
    // PGUSER and PGPASSFILE added, for a program that connects to this server.
    QProcessEnvironment clientEnvironment(QProcessEnvironment environment) const;
    const QString& user() const { return m_user; }
    const QString& passwordFile() const { return m_passwordFile; }

    // What a server program (initdb, pg_ctl) printed, and the server's own log ("server").
    QString log(const QString& program) const;

private:
    QString create();
    bool run(const QString& program, const QStringList& arguments, int timeoutMs);

    QTemporaryDir m_folder;   // the server's: owned by the user that runs it
    QTemporaryDir m_password; // the clients'
    QString m_bin;
    QString m_user = QStringLiteral("lumivane_outage");
    QString m_passwordFile;
    quint16 m_port = 0;
    bool m_running = false;
    QString m_problem; // last: create() uses and sets the members above
};

} // namespace lumivane::test
