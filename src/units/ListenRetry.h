#pragma once

#include "units/ServiceThreadEvents.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <functional>

namespace lumivane {

// What a listener does about a port it cannot bind or loses: report it once per outage
// and try again after a fixed interval, on the I/O thread, never blocking anything.
class ListenRetry {
public:
    ListenRetry(boost::asio::io_context& io, std::chrono::milliseconds interval, ServiceThreadEvents& events,
                ServiceThreadEvents::Listener listener);

    void listening(quint16 port);
    void failed(const QString& reason, std::function<void()> listenAgain);
    void cancel();

private:
    boost::asio::steady_timer m_timer;
    std::chrono::milliseconds m_interval;
    ServiceThreadEvents& m_events;
    ServiceThreadEvents::Listener m_listener;
    bool m_failing = false;
};

} // namespace lumivane
