/*
 * Relays TCP connections on loopback between clients and a service port, with one background
 * thread running the io_context that drives the sockets. Each accepted socket becomes a Link,
 * which connects to the service and then runs two independent read-write loops, one per direction.
 * Calls that change the relay's state hand their work to that thread and wait for it, so the link
 * lists and the away flag need no lock; the recorded request lines, which the test's thread reads
 * directly, have a mutex.
 */
#include "NetworkRelay.h"

#include <array>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <future>

namespace lumivane::test {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// One relayed connection: bytes pumped both ways until either side ends.
struct NetworkRelay::Link : std::enable_shared_from_this<Link> {
    Link(tcp::socket unitSide, asio::io_context& io, NetworkRelay& relay)
        : unit(std::move(unitSide)), service(io), relay(relay)
    {
    }

    void start(const tcp::endpoint& endpoint)
    {
        service.async_connect(endpoint, [self = shared_from_this()](const boost::system::error_code& error) {
            if (error) {
                self->sever();
                return;
            }
            self->pump(self->unit, self->service, self->toService);
            self->pump(self->service, self->unit, self->toUnit);
        });
    }

    // Reads once, writes all of it, then calls itself again. No read starts before the write has
    // finished, so one buffer per direction is enough; the captured `self` keeps the sockets and
    // buffers behind the references alive.
    void pump(tcp::socket& from, tcp::socket& to, std::array<char, 16384>& buffer)
    {
        from.async_read_some(asio::buffer(buffer), [self = shared_from_this(), &from, &to,
                                                    &buffer](const boost::system::error_code& error, std::size_t size) {
            // After sever() either loop ends here, and data still arriving from the service is
            // dropped.
            if (error || self->severed) {
                self->closeBoth();
                return;
            }
            // Noted before the write, so a request is already counted when the service can answer
            // it.
            if (&to == &self->service)
                self->relay.noteRequests(std::string_view(buffer.data(), size));
            asio::async_write(to, asio::buffer(buffer.data(), size),
                              [self, &from, &to, &buffer](const boost::system::error_code& error, std::size_t) {
                                  if (error || self->severed)
                                      self->closeBoth();
                                  else
                                      self->pump(from, to, buffer);
                              });
        });
    }

    // The unit's side is reset; the service's side is left open and silent.
    void sever()
    {
        severed = true;
        boost::system::error_code ignored;
        // With a linger time of zero, close() sends a reset instead of an orderly end.
        unit.set_option(asio::socket_base::linger(true, 0), ignored);
        unit.close(ignored);
    }

    void closeBoth()
    {
        // The aborted read of a severed link's unit socket lands here too, and must not close the
        // service's side.
        if (severed)
            return;
        boost::system::error_code ignored;
        unit.close(ignored);
        service.close(ignored);
    }

    tcp::socket unit;
    tcp::socket service;
    std::array<char, 16384> toService{};
    std::array<char, 16384> toUnit{};
    NetworkRelay& relay;
    bool severed = false;
};

NetworkRelay::NetworkRelay(quint16 servicePort)
    : m_service(asio::ip::make_address("127.0.0.1"), servicePort), m_acceptor(m_io), m_work(asio::make_work_guard(m_io))
{
    // Runs before the thread exists, so m_port is set and the first accept is queued without any
    // locking.
    listen();
    m_thread = std::thread([this] { m_io.run(); });
}

NetworkRelay::~NetworkRelay()
{
    run([this] {
        boost::system::error_code ignored;
        m_acceptor.close(ignored);
        for (const auto& link : m_links)
            link->closeBoth();
        // closeBoth() does nothing for severed links, so their service sockets are closed
        // directly.
        for (const auto& link : m_severed)
            link->service.close(ignored);
        m_links.clear();
        m_severed.clear();
    });
    // The guard kept run() from returning; without it, run() ends once the aborted handlers are
    // done, and the join keeps the members alive until then.
    m_work.reset();
    m_thread.join();
}

void NetworkRelay::goAway()
{
    run([this] {
        m_away = true;
        for (const auto& link : m_links) {
            link->sever();
            // Holding the link keeps its service socket open; dropping the last reference would
            // close it, and the service would notice.
            m_severed.push_back(link);
        }
        m_links.clear();
    });
}

void NetworkRelay::comeBack()
{
    // Affects only connections accepted from now on; severed links stay severed.
    run([this] { m_away = false; });
}

void NetworkRelay::listen()
{
    const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    m_acceptor.open(endpoint.protocol());
    m_acceptor.bind(endpoint);
    m_acceptor.listen();
    m_port = m_acceptor.local_endpoint().port();
    accept();
}

void NetworkRelay::accept()
{
    m_acceptor.async_accept([this](const boost::system::error_code& error, tcp::socket socket) {
        // Closing the acceptor in the destructor arrives here as an error and ends the chain of
        // accepts.
        if (error)
            return;
        auto link = std::make_shared<Link>(std::move(socket), m_io, *this);
        if (m_away) {
            link->sever(); // reset at once, as an unreachable network answers
        } else {
            m_links.push_back(link);
            link->start(m_service);
        }
        accept();
    });
}

void NetworkRelay::noteRequests(std::string_view bytes)
{
    // A request line is the line before " HTTP/1.x": enough for the small requests the tests
    // count, which arrive whole.
    const std::lock_guard lock(m_requestMutex);
    for (std::size_t end = bytes.find(" HTTP/1."); end != std::string_view::npos;
         end = bytes.find(" HTTP/1.", end + 1)) {
        // For "GET /a?x=1 HTTP/1.1" without a newline before it, the line starts at 0 and "GET
        // /a?x=1" is stored.
        const std::size_t start = bytes.rfind('\n', end);
        m_requestLines.emplace_back(bytes.substr(start == std::string_view::npos ? 0 : start + 1,
                                                 end - (start == std::string_view::npos ? 0 : start + 1)));
    }
}

int NetworkRelay::requestsFor(const std::string& path) const
{
    const std::lock_guard lock(m_requestMutex);
    int count = 0;
    for (const std::string& line : m_requestLines) {
        const std::size_t target = line.find(' ');
        if (target == std::string::npos)
            continue;
        const std::string_view requested = std::string_view(line).substr(target + 1);
        // "/a?x=1" is cut to "/a"; without a '?', find() gives npos and the whole target is
        // compared.
        if (requested.substr(0, requested.find('?')) == path)
            ++count;
    }
    return count;
}

// Blocks until the work is done, which makes capturing locals by reference valid. Called on the
// I/O thread, it would wait for itself forever.
void NetworkRelay::run(std::function<void()> work)
{
    if (!m_thread.joinable()) {
        work();
        return;
    }
    std::promise<void> done;
    asio::post(m_io, [&] {
        work();
        done.set_value();
    });
    done.get_future().wait();
}

} // namespace lumivane::test
