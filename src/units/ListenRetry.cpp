/*
 * Tells the service when a port starts listening or is lost, and runs the caller's retry from a
 * timer.
 */
#include "units/ListenRetry.h"

namespace lumivane {

ListenRetry::ListenRetry(boost::asio::io_context& io, std::chrono::milliseconds interval, ServiceThreadEvents& events,
                         ServiceThreadEvents::Listener listener)
    : m_timer(io), m_interval(interval), m_events(events), m_listener(listener)
{
}

void ListenRetry::listening(quint16 port)
{
    m_failing = false;
    m_events.listening(m_listener, port);
}

void ListenRetry::failed(const QString& reason, std::function<void()> listenAgain)
{
    // Only the first failure since the last success is reported; later ones just rearm the timer.
    if (!m_failing)
        m_events.listenFailed(m_listener, reason);
    m_failing = true;
    m_timer.expires_after(m_interval);
    m_timer.async_wait([listenAgain = std::move(listenAgain)](const boost::system::error_code& error) {
        // A wait ended by cancel(), or replaced by a newer failed(), completes with an error and
        // must not retry.
        if (!error)
            listenAgain();
    });
}

void ListenRetry::cancel()
{
    m_timer.cancel();
}

} // namespace lumivane
