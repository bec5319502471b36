#pragma once

#include "units/XmlRpcValue.h"

#include <QString>
#include <QtGlobal>

namespace lumivane {

// What the service's I/O thread reports. Implementations must return at once: the I/O
// thread never waits for anyone.
class ServiceThreadEvents {
public:
    enum class Listener { Udp, Http };

    virtual ~ServiceThreadEvents() = default;
    virtual void listening(Listener listener, quint16 port) = 0;
    virtual void listenFailed(Listener listener, const QString& reason) = 0;
    virtual void connectionOpened(quint64 connection, const QString& address) = 0;
    virtual void connectionClosed(quint64 connection, const QString& address) = 0;
    // The connection waits for HttpListener::answer() with the same connection number.
    virtual void checkRequested(quint64 connection, const QString& address, const QString& unitId) = 0;
};

} // namespace lumivane
