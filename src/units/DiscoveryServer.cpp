#include "units/DiscoveryServer.h"

#include "units/DiscoveryAnswer.h"
#include "units/SocketInheritance.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/error.hpp>

namespace lumivane {

namespace asio = boost::asio;
using udp = asio::ip::udp;

DiscoveryServer::DiscoveryServer(asio::io_context& io, udp::endpoint endpoint, std::chrono::milliseconds retryInterval,
                                 ServiceThreadEvents& events)
    : m_socket(io), m_retry(io, retryInterval, events, ServiceThreadEvents::Listener::Udp), m_endpoint(endpoint)
{
}

void DiscoveryServer::listen()
{
    if (m_closed)
        return;
    boost::system::error_code error;
    m_socket.open(m_endpoint.protocol(), error);
    if (!error)
        SocketInheritance::closeOnExec(m_socket);
    if (!error)
        m_socket.bind(m_endpoint, error);
    // Answers are sent without waiting: when the send buffer is full one answer is lost
    // (the unit asks again) rather than the I/O thread stalling.
    if (!error)
        m_socket.non_blocking(true, error);
    if (error) {
        retryLater(QString::fromStdString(error.message()));
        return;
    }
    m_port = m_socket.local_endpoint(error).port();
    m_retry.listening(m_port);
    receive();
}

void DiscoveryServer::close()
{
    m_closed = true;
    m_retry.cancel();
    boost::system::error_code ignored;
    m_socket.close(ignored);
    m_port = 0;
}

void DiscoveryServer::retryLater(const QString& reason)
{
    boost::system::error_code ignored;
    m_socket.close(ignored);
    m_port = 0;
    m_retry.failed(reason, [this] { listen(); });
}

void DiscoveryServer::receive()
{
    m_socket.async_receive_from(
        asio::buffer(m_datagram), m_sender, [this](const boost::system::error_code& error, std::size_t size) {
            if (error == asio::error::operation_aborted || m_closed)
                return;
            // A datagram larger than the buffer still shows its first bytes, which is all
            // the answer depends on; an ICMP error from an earlier answer is no failure of ours.
            const bool received = !error || error == asio::error::message_size;
            const bool harmless = error == asio::error::connection_refused || error == asio::error::connection_reset;
            if (!received && !harmless) {
                retryLater(QString::fromStdString(error.message()));
                return;
            }
            if (received && DiscoveryAnswer::answers(std::string_view(m_datagram.data(), size))) {
                boost::system::error_code ignored;
                m_socket.send_to(asio::buffer(DiscoveryAnswer::Reply.data(), DiscoveryAnswer::Reply.size()), m_sender,
                                 0, ignored);
            }
            receive();
        });
}

} // namespace lumivane
