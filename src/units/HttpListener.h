#pragma once

#include "units/DisplayUnitServiceConfig.h"
#include "units/ListenRetry.h"
#include "units/ServiceThreadEvents.h"
#include "units/XmlRpcMessage.h"

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <memory>
#include <unordered_map>

namespace lumivane {

class HttpSession;

// Accepts display-unit connections on the service's I/O thread and keeps track of them:
// every connection is reported opened and closed, connections beyond the cap are refused,
// and a connection waiting for its "check" reply is held here until answer() comes.
class HttpListener {
public:
    HttpListener(boost::asio::io_context& io, boost::asio::ip::tcp::endpoint endpoint,
                 const DisplayUnitServiceConfig& config, ServiceThreadEvents& events);
    ~HttpListener();

    // Binds and listens (or arms the retry). Call before the I/O thread runs, or on it.
    void listen();
    // Stops accepting and closes every connection; on the I/O thread.
    void close();
    // Sends the reply of a connection's "check"; a connection gone meanwhile is skipped.
    void answer(quint64 connection, const XmlRpcResponse& reply);
    quint16 port() const { return m_port; }

    const DisplayUnitServiceConfig& config() const { return m_config; }

    // Called by the sessions.
    void waitForCheck(const std::shared_ptr<HttpSession>& session, const QString& address, const QString& unitId);
    void sessionClosed(quint64 connection, const QString& address);

private:
    void retryLater(const QString& reason);
    void accept();
    void onAccept(const boost::system::error_code& error, boost::asio::ip::tcp::socket socket);
    void pauseAccepting();

    boost::asio::io_context& m_io;
    boost::asio::ip::tcp::acceptor m_acceptor;
    ListenRetry m_retry;
    boost::asio::steady_timer m_acceptPause;
    boost::asio::ip::tcp::endpoint m_endpoint;
    DisplayUnitServiceConfig m_config;
    ServiceThreadEvents& m_events;
    std::atomic<quint16> m_port{0};
    bool m_closed = false;
    quint64 m_lastConnection = 0;
    std::unordered_map<quint64, std::weak_ptr<HttpSession>> m_sessions;
    std::unordered_map<quint64, std::shared_ptr<HttpSession>> m_waiting;
};

} // namespace lumivane
