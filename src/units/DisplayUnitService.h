#pragma once

#include "units/DisplayUnitServiceConfig.h"
#include "units/ServiceThreadEvents.h"

#include <QObject>
#include <memory>

namespace lumivane {

class ServiceRuntime;
class UnitEventHandler;
struct XmlRpcResponse;

// The display-unit service as the main thread sees it: UDP discovery and the HTTP remote
// function "check", served by one I/O thread. Connection events and "check" calls arrive
// at the handler on this object's (the main) thread, in the order they happened; the I/O
// thread never waits for them. Handlers must not spin an event loop of their own.
class DisplayUnitService : public QObject {
    Q_OBJECT
public:
    explicit DisplayUnitService(UnitEventHandler& handler, QObject* parent = nullptr);
    ~DisplayUnitService() override;

    // Listens for discovery, then for HTTP. A port that is taken is tried again every
    // retry interval until it is free. Starting again restarts with the new settings.
    void start(const DisplayUnitServiceConfig& config);
    // Closes both ports and every connection (each reports its disconnect).
    void stop();

    bool isRunning() const { return m_runtime != nullptr; }
    // The bound ports; 0 while not listening.
    quint16 udpPort() const;
    quint16 httpPort() const;

Q_SIGNALS:
    void udpListening(quint16 port);
    void httpListening(quint16 port);
    // A port could not be bound; the service keeps trying.
    void listenFailed(const QString& message);

private:
    class EventChannel;

    void deliverEvents();
    // Into the venue log: the port of `listener` is listened on, or (`failure` set) taken.
    void recordListening(ServiceThreadEvents::Listener listener, quint16 port, const QString& failure);
    XmlRpcResponse replyTo(quint64 connection, const QString& address, const QString& unitId);

    UnitEventHandler& m_handler;
    DisplayUnitServiceConfig m_config;
    quint64 m_run = 0;
    std::unique_ptr<EventChannel> m_events;
    std::unique_ptr<ServiceRuntime> m_runtime;
};

} // namespace lumivane
