#pragma once

#include "units/XmlRpcValue.h"

#include <QString>

namespace lumivane {

// The main thread's side of the display-unit service: the service hands every connection
// event and every "check" to it, in the order they happened on each connection. A
// connection is named by a number no other open connection has, and its peer's address.
class UnitEventHandler {
public:
    virtual ~UnitEventHandler() = default;
    virtual void connectionOpened(quint64 connection, const QString& address) = 0;
    virtual void connectionClosed(quint64 connection, const QString& address) = 0;
    // The reply to "check": the array of command records for that unit.
    virtual XmlRpcValue check(quint64 connection, const QString& address, const QString& unitId) = 0;
};

} // namespace lumivane
