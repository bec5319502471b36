#pragma once

#include <QtGlobal>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace lumivane::test {

// A stretch of venue network between display units and the service, on loopback: it
// relays every connection to the service's port, and can go away and come back. While it
// is away the units' side fails at once (their connections are reset, new ones too)
// and the service's side hears nothing at all, as when a cable is pulled on the units' side.
class NetworkRelay {
public:
    explicit NetworkRelay(quint16 servicePort);
    ~NetworkRelay();
    NetworkRelay(const NetworkRelay&) = delete;
    NetworkRelay& operator=(const NetworkRelay&) = delete;

    // The port the units call.
    quint16 port() const { return m_port; }
    void goAway();
    void comeBack();
    // How many requests for `path` (its query aside) have passed towards the service.
    int requestsFor(const std::string& path) const;

private:
    struct Link;

    void listen();
    void accept();
    void run(std::function<void()> work);
    void noteRequests(std::string_view bytes);

    boost::asio::io_context m_io;
    boost::asio::ip::tcp::endpoint m_service;
    boost::asio::ip::tcp::acceptor m_acceptor;
    quint16 m_port = 0;
    bool m_away = false;
    std::vector<std::shared_ptr<Link>> m_links;
    std::vector<std::shared_ptr<Link>> m_severed; // their service side stays open, silent
    mutable std::mutex m_requestMutex;
    std::vector<std::string> m_requestLines; // passed towards the service, in order
    std::thread m_thread;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> m_work;
};

} // namespace lumivane::test
