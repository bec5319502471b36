/*
 * Marks descriptors close-on-exec on systems other than Windows, each overload passing its
 * object's native handle to one template. The object must already be open, since the flag belongs
 * to the descriptor.
 */
#include "units/SocketInheritance.h"

#ifndef _WIN32
#include <fcntl.h>
#endif

namespace lumivane {

namespace {

template <typename Handle>
void setCloseOnExec([[maybe_unused]] Handle handle)
{
    // Windows sockets are not inherited unless a process is started to inherit handles.
#ifndef _WIN32
    const int flags = ::fcntl(handle, F_GETFD);
    // F_SETFD replaces the whole flag set, so the flags just read are kept; a failed read (-1)
    // changes nothing.
    if (flags >= 0)
        ::fcntl(handle, F_SETFD, flags | FD_CLOEXEC);
#endif
}

} // namespace

void SocketInheritance::closeOnExec(boost::asio::ip::tcp::acceptor& acceptor)
{
    setCloseOnExec(acceptor.native_handle());
}

void SocketInheritance::closeOnExec(boost::asio::ip::tcp::socket& socket)
{
    setCloseOnExec(socket.native_handle());
}

void SocketInheritance::closeOnExec(boost::asio::ip::udp::socket& socket)
{
    setCloseOnExec(socket.native_handle());
}

void SocketInheritance::closeOnExec(boost::beast::file& file)
{
    setCloseOnExec(file.native_handle());
}

} // namespace lumivane
