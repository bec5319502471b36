#include "units/DisplayUnitService.h"

#include "units/ServiceRuntime.h"
#include "units/ServiceThreadEvents.h"
#include "units/UnitEventHandler.h"

#include <QMetaObject>
#include <exception>

namespace lumivane {

namespace {

constexpr int ReplyFailedFault = -32603;

} // namespace

// Carries the I/O thread's reports over to the service's thread as queued calls. Each
// run of the service has its own, so a late "check" of a stopped run is recognised.
class DisplayUnitService::ThreadEvents : public ServiceThreadEvents {
public:
    ThreadEvents(DisplayUnitService& service, quint64 run) : m_service(service), m_run(run) {}

    void listening(Listener listener, quint16 port) override
    {
        DisplayUnitService* service = &m_service;
        QMetaObject::invokeMethod(
            service,
            [service, listener, port] {
                if (listener == Listener::Udp)
                    Q_EMIT service->udpListening(port);
                else
                    Q_EMIT service->httpListening(port);
            },
            Qt::QueuedConnection);
    }

    void listenFailed(Listener listener, const QString& reason) override
    {
        DisplayUnitService* service = &m_service;
        const QString message =
            listener == Listener::Udp
                ? QStringLiteral("Display units cannot find Lumivane: UDP port %1 is not available (%2).")
                      .arg(service->m_config.udpPort)
                      .arg(reason)
                : QStringLiteral("Display units cannot reach Lumivane: TCP port %1 is not available (%2).")
                      .arg(service->m_config.httpPort)
                      .arg(reason);
        const QString retry = QStringLiteral(" Trying again every %1 ms.").arg(service->m_config.retryInterval.count());
        QMetaObject::invokeMethod(
            service, [service, text = message + retry] { Q_EMIT service->listenFailed(text); }, Qt::QueuedConnection);
    }

    void connectionOpened(quint64, const QString& address) override
    {
        UnitEventHandler* handler = &m_service.m_handler;
        QMetaObject::invokeMethod(
            &m_service, [handler, address] { handler->connectionOpened(address); }, Qt::QueuedConnection);
    }

    void connectionClosed(quint64, const QString& address) override
    {
        UnitEventHandler* handler = &m_service.m_handler;
        QMetaObject::invokeMethod(
            &m_service, [handler, address] { handler->connectionClosed(address); }, Qt::QueuedConnection);
    }

    void checkRequested(quint64 connection, const QString& address, const QString& unitId) override
    {
        DisplayUnitService* service = &m_service;
        QMetaObject::invokeMethod(
            service,
            [service, run = m_run, connection, address, unitId] {
                service->answerCheck(run, connection, address, unitId);
            },
            Qt::QueuedConnection);
    }

private:
    DisplayUnitService& m_service;
    quint64 m_run;
};

DisplayUnitService::DisplayUnitService(UnitEventHandler& handler, QObject* parent)
    : QObject(parent), m_handler(handler)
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
    m_threadEvents = std::make_unique<ThreadEvents>(*this, ++m_run);
    m_runtime = std::make_unique<ServiceRuntime>(m_config, *m_threadEvents);
}

void DisplayUnitService::stop()
{
    m_runtime.reset();
    m_threadEvents.reset();
}

quint16 DisplayUnitService::udpPort() const
{
    return m_runtime ? m_runtime->udpPort() : 0;
}

quint16 DisplayUnitService::httpPort() const
{
    return m_runtime ? m_runtime->httpPort() : 0;
}

void DisplayUnitService::answerCheck(quint64 run, quint64 connection, const QString& address, const QString& unitId)
{
    // A call of a stopped run finds its connection closed: building its reply would only
    // take commands from the queue that nobody receives.
    if (!m_runtime || run != m_run)
        return;
    XmlRpcResponse reply;
    try {
        reply.result = m_handler.check(address, unitId);
    } catch (const std::exception& error) {
        reply.isFault = true;
        reply.faultCode = ReplyFailedFault;
        reply.faultString = QStringLiteral("The reply could not be built: %1").arg(QString::fromUtf8(error.what()));
    }
    m_runtime->answer(connection, std::move(reply));
}

} // namespace lumivane
