#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/beast/core/file.hpp>

namespace lumivane {

// Keeps the service's sockets, and the files it is sending, out of the programs this one
// starts (the successor after a lost database connection, a companion): an inherited
// listening socket would hold the port against the successor and swallow the units'
// connections.
class SocketInheritance {
public:
    static void closeOnExec(boost::asio::ip::tcp::acceptor& acceptor);
    static void closeOnExec(boost::asio::ip::tcp::socket& socket);
    static void closeOnExec(boost::asio::ip::udp::socket& socket);
    static void closeOnExec(boost::beast::file& file);
};

} // namespace lumivane
