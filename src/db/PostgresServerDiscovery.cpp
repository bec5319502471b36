/*
 * Lists PostgreSQL servers as text, from local socket files and from DNS-SD announcements; both
 * paths format their entries through line. localServerAnswers is separate: it probes over TCP and
 * adds no entry.
 */
#include "db/PostgresServerDiscovery.h"

#include "db/DnsSdBrowser.h"
#include "db/LocalPostgres.h"
#include "db/ServerScan.h"

#include <libpq-fe.h>

namespace lumivane {

PostgresServerDiscovery::PostgresServerDiscovery(QStringList socketFolders) : m_socketFolders(std::move(socketFolders))
{
}

PostgresServerDiscovery::PostgresServerDiscovery() : PostgresServerDiscovery(LocalPostgres::socketFolders())
{
}

QString PostgresServerDiscovery::line(const QString& instance, const QString& address, int port)
{
    QString name = instance;
    // The '@' separates name from address, so one inside the name becomes a space: a@b on
    // localhost with port 5433 gives "a b@localhost:5433".
    name.replace(QLatin1Char('@'), QLatin1Char(' '));
    if (port == LocalPostgres::defaultPort())
        return name + QLatin1Char('@') + address;
    return QStringLiteral("%1@%2:%3").arg(name, address).arg(port);
}

bool PostgresServerDiscovery::localServerAnswers()
{
    // Kept in a variable because values holds a pointer into it until the ping returns.
    const QByteArray timeout = QByteArray::number(ProbeTimeoutSeconds);
    const char* keywords[] = {"host", "dbname", "connect_timeout", nullptr};
    const char* values[] = {"127.0.0.1", "postgres", timeout.constData(), nullptr};
    // A ping needs no valid login; a server that is still starting up does not count as answering.
    return PQpingParams(keywords, values, 0) == PQPING_OK;
}

QStringList PostgresServerDiscovery::enumerateLocal(int)
{
    // A socket is there or not: nothing to wait for.
    QStringList lines;
    for (const int port : LocalPostgres::socketPorts(m_socketFolders))
        lines << line(QString::fromLatin1(ServerScan::InstanceName), QStringLiteral("localhost"), port);
    return lines;
}

QStringList PostgresServerDiscovery::enumerateNetwork(int waitMs)
{
    QStringList lines;
    for (const DnsSdService& service : DnsSdBrowser::browse("_postgresql._tcp", waitMs))
        lines << line(service.name, service.address, service.port);
    return lines;
}

} // namespace lumivane
