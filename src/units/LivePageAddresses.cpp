/*
 * Lists the URLs under which the live page can be opened, given the listening address and port. A
 * specific address yields one URL; a wildcard is expanded into the machine's own addresses,
 * filtered, without duplicates and IPv4 first.
 */
#include "units/LivePageAddresses.h"

#include <QNetworkInterface>
#include <algorithm>

namespace lumivane {

namespace {

QString url(const QHostAddress& address, quint16 port)
{
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
                             ? QLatin1Char('[') + address.toString() + QLatin1Char(']')
                             : address.toString();
    return QStringLiteral("http://") + host + (port == 80 ? QString() : QStringLiteral(":%1").arg(port))
           + QStringLiteral("/live");
}

bool reachableFromElsewhere(const QHostAddress& address)
{
    return !address.isLoopback() && !address.isLinkLocal() && !address.isNull();
}

} // namespace

QStringList LivePageAddresses::of(const QString& listenAddress, quint16 port)
{
    return of(listenAddress, port, QNetworkInterface::allAddresses());
}

QStringList LivePageAddresses::of(const QString& listenAddress, quint16 port, const QList<QHostAddress>& ownAddresses)
{
    const QHostAddress listening(listenAddress);
    const bool everyIPv4 = listening == QHostAddress(QHostAddress::AnyIPv4);
    const bool everyAddress = listening == QHostAddress(QHostAddress::AnyIPv6) || everyIPv4;
    // Text that is no IP address parses to null and gives no URL; a specific address is not
    // filtered, even loopback.
    if (!everyAddress)
        return listening.isNull() ? QStringList() : QStringList{url(listening, port)};
    QList<QHostAddress> addresses;
    for (QHostAddress address : ownAddresses) {
        // Dropped before the duplicate check, so addresses differing only in their scope count
        // once.
        address.setScopeId(QString());
        const bool ipv4 = address.protocol() == QAbstractSocket::IPv4Protocol;
        if (reachableFromElsewhere(address) && (ipv4 || !everyIPv4) && !addresses.contains(address))
            addresses << address;
    }
    // Being stable, the sort keeps the given order within each family.
    std::stable_sort(addresses.begin(), addresses.end(), [](const QHostAddress& a, const QHostAddress& b) {
        return a.protocol() == QAbstractSocket::IPv4Protocol && b.protocol() != QAbstractSocket::IPv4Protocol;
    });
    QStringList urls;
    for (const QHostAddress& address : std::as_const(addresses))
        urls << url(address, port);
    return urls;
}

} // namespace lumivane
