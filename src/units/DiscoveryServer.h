#pragma once

#include "units/ListenRetry.h"
#include "units/ServiceThreadEvents.h"

#include <array>
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>
#include <chrono>

namespace lumivane {

// Answers discovery datagrams on the service's I/O thread. When the port cannot be bound,
// or the socket fails, it tries again after the retry interval; it touches no shared state.
class DiscoveryServer {
public:
    DiscoveryServer(boost::asio::io_context& io, boost::asio::ip::udp::endpoint endpoint,
                    std::chrono::milliseconds retryInterval, ServiceThreadEvents& events);

    // Binds (or arms the retry). Call before the I/O thread runs, or on it.
    void listen();
    // Stops receiving and retrying; on the I/O thread.
    void close();
    quint16 port() const { return m_port; }

private:
    void retryLater(const QString& reason);
    void receive();

    boost::asio::ip::udp::socket m_socket;
    ListenRetry m_retry;
    boost::asio::ip::udp::endpoint m_endpoint;
    std::array<char, 512> m_datagram{};
    boost::asio::ip::udp::endpoint m_sender;
    std::atomic<quint16> m_port{0};
    bool m_closed = false;
};

} // namespace lumivane
