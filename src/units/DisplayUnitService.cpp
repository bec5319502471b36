#include "units/DisplayUnitService.h"

#include "core/LogKinds.h"
#include "units/ServiceRuntime.h"
#include "units/ServiceThreadEvents.h"
#include "units/UnitEventHandler.h"

#include <QMetaObject>
#include <exception>
#include <mutex>
#include <vector>

namespace lumivane {

namespace {

constexpr int ReplyFailedFault = -32603;

// One report of the I/O thread, tagged with the run of the service it belongs to.
struct ServiceEvent {
    enum class Kind { Listening, ListenFailed, Opened, Closed, Check };

    Kind kind;
    quint64 run = 0;
    ServiceThreadEvents::Listener listener = ServiceThreadEvents::Listener::Http;
    quint16 port = 0;
    quint64 connection = 0;
    QString address;
    QString text; // the unit ID of a check, the reason of a failure
};

} // namespace

// Carries the I/O thread's reports over to the service's thread in order. Reports that
// arrive while earlier ones wait go with them: one hand-over for a burst, however many
// units poll at once.
class DisplayUnitService::EventChannel : public ServiceThreadEvents {
public:
    explicit EventChannel(DisplayUnitService& service) : m_service(service) {}

    // Only while no run is active: the run's thread starts after it.
    void setRun(quint64 run) { m_run = run; }

    std::vector<ServiceEvent> take()
    {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_pending, {});
    }

    void listening(Listener listener, quint16 port) override
    {
        push(ServiceEvent{ServiceEvent::Kind::Listening, m_run, listener, port, 0, {}, {}});
    }

    void listenFailed(Listener listener, const QString& reason) override
    {
        push(ServiceEvent{ServiceEvent::Kind::ListenFailed, m_run, listener, 0, 0, {}, reason});
    }

    void connectionOpened(quint64 connection, const QString& address) override
    {
        push(ServiceEvent{ServiceEvent::Kind::Opened, m_run, {}, 0, connection, address, {}});
    }

    void connectionClosed(quint64 connection, const QString& address) override
    {
        push(ServiceEvent{ServiceEvent::Kind::Closed, m_run, {}, 0, connection, address, {}});
    }

    void checkRequested(quint64 connection, const QString& address, const QString& unitId) override
    {
        push(ServiceEvent{ServiceEvent::Kind::Check, m_run, {}, 0, connection, address, unitId});
    }

private:
    void push(ServiceEvent event)
    {
        bool first = false;
        {
            const std::lock_guard lock(m_mutex);
            if (event.kind == ServiceEvent::Kind::Closed && withdrawOpening(event))
                return;
            first = m_pending.empty();
            m_pending.push_back(std::move(event));
        }
        if (first) {
            DisplayUnitService* service = &m_service;
            QMetaObject::invokeMethod(
                service, [service] { service->deliverEvents(); }, Qt::QueuedConnection);
        }
    }

    // A connection that opens and closes while the main thread is busy leaves no trace: its
    // opening is withdrawn and its closing dropped, so connections coming and going cannot
    // pile up reports without bound. True when its opening had not been handed over yet.
    bool withdrawOpening(const ServiceEvent& closed)
    {
        bool opening = false;
        std::erase_if(m_pending, [&](const ServiceEvent& pending) {
            const bool ofConnection = pending.run == closed.run && pending.connection == closed.connection
                                      && pending.kind == ServiceEvent::Kind::Opened;
            opening = opening || ofConnection;
            return ofConnection;
        });
        return opening;
    }

    DisplayUnitService& m_service;
    quint64 m_run = 0;
    std::mutex m_mutex;
    std::vector<ServiceEvent> m_pending;
};

DisplayUnitService::DisplayUnitService(UnitEventHandler& handler, QObject* parent)
    : QObject(parent), m_handler(handler), m_events(std::make_unique<EventChannel>(*this))
{
}

DisplayUnitService::~DisplayUnitService()
{
    stop();
}

void DisplayUnitService::start(const DisplayUnitServiceConfig& config)
{
    stop();
    m_config = config;
    m_events->setRun(++m_run);
    m_runtime = std::make_unique<ServiceRuntime>(m_config, *m_events);
}

void DisplayUnitService::stop()
{
    m_runtime.reset();
}

quint16 DisplayUnitService::udpPort() const
{
    return m_runtime ? m_runtime->udpPort() : 0;
}

quint16 DisplayUnitService::httpPort() const
{
    return m_runtime ? m_runtime->httpPort() : 0;
}

void DisplayUnitService::deliverEvents()
{
    std::vector<std::pair<quint64, XmlRpcResponse>> replies;
    for (ServiceEvent& event : m_events->take()) {
        switch (event.kind) {
        case ServiceEvent::Kind::Listening:
            recordListening(event.listener, event.port, {});
            if (event.listener == ServiceThreadEvents::Listener::Udp)
                Q_EMIT udpListening(event.port);
            else
                Q_EMIT httpListening(event.port);
            break;
        case ServiceEvent::Kind::ListenFailed:
            recordListening(event.listener, 0, event.text);
            Q_EMIT listenFailed(
                (event.listener == ServiceThreadEvents::Listener::Udp
                     ? QStringLiteral("Display units cannot find Lumivane: UDP port %1 is not available (%2).")
                           .arg(m_config.udpPort)
                     : QStringLiteral("Display units cannot reach Lumivane: TCP port %1 is not available (%2).")
                           .arg(m_config.httpPort))
                    .arg(event.text)
                + QStringLiteral(" Trying again every %1 ms.").arg(m_config.retryInterval.count()));
            break;
        case ServiceEvent::Kind::Opened:
            m_handler.connectionOpened(event.connection, event.address);
            break;
        case ServiceEvent::Kind::Closed:
            m_handler.connectionClosed(event.connection, event.address);
            break;
        case ServiceEvent::Kind::Check:
            // A call of a stopped run finds its connection closed: building its reply would
            // only take commands from the queue that nobody receives.
            if (m_runtime && event.run == m_run)
                replies.emplace_back(event.connection, replyTo(event.connection, event.address, event.text));
            break;
        }
    }
    if (m_runtime && !replies.empty())
        m_runtime->answer(std::move(replies));
}

void DisplayUnitService::recordListening(ServiceThreadEvents::Listener listener, quint16 port, const QString& failure)
{
    if (m_config.log == nullptr)
        return;
    const bool udp = listener == ServiceThreadEvents::Listener::Udp;
    const QString protocol = udp ? QStringLiteral("udp") : QStringLiteral("tcp");
    if (failure.isEmpty()) {
        m_config.log->record(LogKinds::PortListening, {{"protocol", protocol}, {"port", port}});
        return;
    }
    // Reported once per outage; the service tries again at every retry interval.
    m_config.log->record(LogKinds::PortBusy, {{"protocol", protocol},
                                              {"port", udp ? m_config.udpPort : m_config.httpPort},
                                              {"error", failure},
                                              {"retryMs", qint64(m_config.retryInterval.count())}});
}

XmlRpcResponse DisplayUnitService::replyTo(quint64 connection, const QString& address, const QString& unitId)
{
    XmlRpcResponse reply;
    try {
        reply.result = m_handler.check(connection, address, unitId);
    } catch (const std::exception& error) {
        reply.isFault = true;
        reply.faultCode = ReplyFailedFault;
        reply.faultString = QStringLiteral("The reply could not be built: %1").arg(QString::fromUtf8(error.what()));
    }
    return reply;
}

} // namespace lumivane
