#pragma once

#include "units/DiscoveryServer.h"
#include "units/DisplayUnitServiceConfig.h"
#include "units/HttpListener.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <thread>
#include <utility>
#include <vector>

namespace lumivane {

// One run of the display-unit service: the I/O thread with its io_context, the discovery
// server and the HTTP listener. Created by start, destroyed by stop: destruction closes
// every socket, lets the thread finish what that cancels, and joins it.
class ServiceRuntime {
public:
    // Binds UDP, then HTTP (a port that is taken is retried on the I/O thread), then
    // starts the thread. Throws std::invalid_argument for a bind address that is no address.
    ServiceRuntime(const DisplayUnitServiceConfig& config, ServiceThreadEvents& events);
    ~ServiceRuntime();
    ServiceRuntime(const ServiceRuntime&) = delete;
    ServiceRuntime& operator=(const ServiceRuntime&) = delete;

    // From any thread: hands "check" replies (connection, reply) to the I/O thread.
    void answer(std::vector<std::pair<quint64, XmlRpcResponse>> replies);

    quint16 udpPort() const { return m_discovery.port(); }
    quint16 httpPort() const { return m_http.port(); }

private:
    void run();

    boost::asio::io_context m_io{1};
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> m_work;
    DiscoveryServer m_discovery;
    HttpListener m_http;
    std::thread m_thread;
};

} // namespace lumivane
