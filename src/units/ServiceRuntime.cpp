/*
 * Runs the discovery server and the HTTP listener on one io_context served by one thread. Both
 * start listening before that thread exists; afterwards closing and answering are posted to it
 * instead of being done by the caller. Destruction joins the thread before the members it uses go
 * away.
 */
#include "units/ServiceRuntime.h"

#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>
#include <stdexcept>

namespace lumivane {

namespace asio = boost::asio;

namespace {

asio::ip::address bindAddress(const QString& text)
{
    boost::system::error_code error;
    const asio::ip::address address = asio::ip::make_address(text.toStdString(), error);
    if (error)
        throw std::invalid_argument("\"" + text.toStdString() + "\" is not an IP address to listen on");
    return address;
}

} // namespace

ServiceRuntime::ServiceRuntime(const DisplayUnitServiceConfig& config, ServiceThreadEvents& events)
    : m_work(asio::make_work_guard(m_io)),
      m_discovery(m_io, asio::ip::udp::endpoint(bindAddress(config.bindAddress), config.udpPort), config.retryInterval,
                  events),
      m_http(m_io, asio::ip::tcp::endpoint(bindAddress(config.bindAddress), config.httpPort), config, events)
{
    m_discovery.listen();
    m_http.listen();
    m_thread = std::thread([this] { run(); });
}

ServiceRuntime::~ServiceRuntime()
{
    // Posted while the work guard still keeps run() going; were the guard released first, run()
    // could return and the closing would never happen.
    asio::post(m_io, [this] {
        m_discovery.close();
        m_http.close();
    });
    m_work.reset();
    m_thread.join();
}

void ServiceRuntime::answer(std::vector<std::pair<quint64, XmlRpcResponse>> replies)
{
    asio::post(m_io, [this, replies = std::move(replies)] {
        for (const auto& [connection, reply] : replies)
            m_http.answer(connection, reply);
    });
}

void ServiceRuntime::run()
{
    // A handler that throws loses its own connection, never the service.
    for (;;) {
        // An exception leaves run() without stopping the context, so it can be called again with
        // no restart; a normal return means the work has run out.
        try {
            m_io.run();
            return;
        } catch (...) {
        }
    }
}

} // namespace lumivane
