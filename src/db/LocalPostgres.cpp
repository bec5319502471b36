/*
 * Finds local PostgreSQL servers by their socket files, whose names are a fixed prefix followed by
 * the port. It looks at file names and makes no connection. The environment is read on each call,
 * so a changed PGPORT or PGHOST counts from the next one.
 */
#include "db/LocalPostgres.h"

#include "db/DatabaseTarget.h"
#include "db/ServerAddress.h"

#include <QDir>
#include <QFileInfo>

namespace lumivane::LocalPostgres {

namespace {

const QString SocketPrefix = QStringLiteral(".s.PGSQL.");

} // namespace

int defaultPort()
{
    bool ok = false;
    const int port = qEnvironmentVariable("PGPORT").toInt(&ok);
    return ok && port >= 1 && port <= 65535 ? port : DatabaseTarget::DefaultPostgresPort;
}

QStringList socketFolders()
{
    QStringList folders;
    const QString pgHost = qEnvironmentVariable("PGHOST");
    if (QDir::isAbsolutePath(pgHost))
        folders << pgHost;
    folders << QStringLiteral("/var/run/postgresql") << QStringLiteral("/run/postgresql") << QStringLiteral("/tmp");
    return folders;
}

QString socketFolderFor(int port)
{
    const QString socketName =
        SocketPrefix + QString::number(port == ServerAddress::DefaultPort ? defaultPort() : port);
    const QStringList folders = socketFolders();
    for (const QString& folder : folders) {
        if (QFileInfo::exists(QDir(folder).filePath(socketName)))
            return folder;
    }
    return folders.first();
}

QList<int> socketPorts(const QStringList& folders)
{
    QList<int> ports;
    for (const QString& folder : folders) {
        // The names start with a dot and sockets count as system files, so both Hidden and System
        // are needed to see them.
        const QStringList names =
            QDir(folder).entryList({SocketPrefix + QLatin1Char('*')}, QDir::System | QDir::Files | QDir::Hidden);
        for (const QString& name : names) {
            bool ok = false;
            const int port = name.mid(SocketPrefix.size()).toInt(&ok);
            // A lock file such as .s.PGSQL.5432.lock matches the wildcard too, but "5432.lock" is
            // no number and drops out.
            if (ok && port >= 1 && port <= 65535 && !ports.contains(port))
                ports.append(port);
        }
    }
    std::sort(ports.begin(), ports.end());
    return ports;
}

} // namespace lumivane::LocalPostgres
