#pragma once

#include <QHostAddress>
#include <QList>
#include <QStringList>

namespace lumivane {

// Where phones find the spectators' page: "http://ADDRESS[:PORT]/live" for every address
// of this PC that the service answers on, the port written only when it is not 80. IPv4
// addresses first; loopback and link-local addresses only when the service listens on
// nothing else, since no phone reaches them.
class LivePageAddresses {
public:
    // For a service listening on `listenAddress` (an address, or 0.0.0.0 / :: for every
    // interface) and `port`, with this PC's addresses as the system tells them.
    static QStringList of(const QString& listenAddress, quint16 port);
    // The same from the given addresses of this PC.
    static QStringList of(const QString& listenAddress, quint16 port, const QList<QHostAddress>& ownAddresses);
};

} // namespace lumivane
