/*
 * Runs the display-unit service on loopback and loads it with clients that each keep one
 * connection open. pollFromClients builds the request texts once, then starts a thread whose
 * io_context drives the clients, while the calling thread serves them in a nested Qt event loop. A
 * client lives only through the handler it is waiting on, so the io_context runs out of work when
 * the last client stops, and that ends the loop. Latencies and failures go into objects of
 * pollFromClients that the clients hold by reference.
 */
#include "CheckClients.h"

#include "ui/main/SharedState.h"
#include "units/XmlRpcValue.h"
#include "units/XmlRpcWriter.h"

#include <QEventLoop>
#include <QMetaObject>
#include <algorithm>
#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <memory>
#include <thread>

namespace lumivane::bench {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using Clock = std::chrono::steady_clock;

// One display unit: sends "check" and reads the reply, over and over on one connection.
class PollingClient : public std::enable_shared_from_this<PollingClient> {
public:
    // The request, the load, the latencies and the failure count are kept by reference, so they
    // must outlive the run of the io_context.
    PollingClient(asio::io_context& io, const std::string& request, const char* expectedRecord, const CheckLoad& load,
                  Clock::time_point started, std::vector<double>& latencies, std::atomic<int>& failures)
        : m_socket(io), m_timer(io), m_request(request), m_expectedRecord(expectedRecord), m_load(load),
          m_started(started), m_remaining(load.requestsPerClient), m_latencies(latencies), m_failures(failures)
    {
    }

    // Connects from `local`: like display PCs, each client has an address of its own, so the
    // service's cap per address does not apply to the benchmark as a whole.
    void start(const asio::ip::address& local, const asio::ip::tcp::endpoint& server)
    {
        // Opened by hand because bind needs an open socket; port 0 leaves the choice of the local
        // port to the system.
        boost::system::error_code error;
        m_socket.open(asio::ip::tcp::v4(), error);
        if (!error)
            m_socket.bind(asio::ip::tcp::endpoint(local, 0), error);
        if (error) {
            ++m_failures;
            return;
        }
        // The captured shared_ptr is what keeps the client alive between operations, here and in
        // the handlers below.
        m_socket.async_connect(server, [self = shared_from_this()](const boost::system::error_code& error) {
            if (error) {
                ++self->m_failures;
                return;
            }
            // Without this, small writes could be held back to be joined with later ones, and the
            // wait would show up as reply time.
            self->m_socket.set_option(asio::ip::tcp::no_delay(true));
            self->send();
        });
    }

private:
    // The duration counts from the start shared by all clients, not from a client's own first
    // call. It is checked only before a call, so a reply under way is still read and timed.
    bool finished() const
    {
        return m_remaining <= 0 || (m_load.duration.count() > 0 && Clock::now() - m_started >= m_load.duration);
    }

    void send()
    {
        // Returning without starting a new operation lets go of the last shared_ptr: the client is
        // destroyed and its connection closed.
        if (finished())
            return;
        --m_remaining;
        m_sent = Clock::now();
        asio::async_write(m_socket, asio::buffer(m_request),
                          [self = shared_from_this()](const boost::system::error_code& error, std::size_t) {
                              if (error) {
                                  ++self->m_failures;
                                  return;
                              }
                              self->receive();
                          });
    }

    void receive()
    {
        // A fresh message for each reply, so that nothing of the previous one can satisfy the
        // search for the expected record.
        m_response = {};
        http::async_read(m_socket, m_buffer, m_response,
                         [self = shared_from_this()](const boost::system::error_code& error, std::size_t) {
                             if (error || self->m_response.result() != http::status::ok
                                 || self->m_response.body().find(self->m_expectedRecord) == std::string::npos) {
                                 // A failed client starts nothing further, so it adds at most one
                                 // failure, however many requests it had left.
                                 ++self->m_failures;
                                 return;
                             }
                             // Timed from just before the write until the whole reply is parsed,
                             // so both transfers are included.
                             self->m_latencies.push_back(
                                 std::chrono::duration<double, std::milli>(Clock::now() - self->m_sent).count());
                             self->next();
                         });
    }

    void next()
    {
        if (m_load.pause.count() == 0) {
            send();
            return;
        }
        // The pause starts after the reply: with a 20 ms pause and replies of 2 ms, a client calls
        // about every 22 ms.
        m_timer.expires_after(m_load.pause);
        m_timer.async_wait([self = shared_from_this()](const boost::system::error_code&) { self->send(); });
    }

    asio::ip::tcp::socket m_socket;
    asio::steady_timer m_timer;
    const std::string& m_request;
    const char* m_expectedRecord;
    const CheckLoad& m_load;
    Clock::time_point m_started;
    int m_remaining;
    std::vector<double>& m_latencies; // the io_context runs on one thread: no lock needed
    std::atomic<int>& m_failures;
    // Kept from one reply to the next, as a read may take in bytes beyond the end of the current
    // message.
    beast::flat_buffer m_buffer;
    http::response<http::string_body> m_response;
    Clock::time_point m_sent;
};

// Builds the complete request text, head and body. The extra headers must be empty or end in a
// line break of their own, because Content-Length follows them directly.
std::string checkRequest(const QString& unitId, const std::string& extraHeaders)
{
    XmlRpcValue named = XmlRpcValue::record();
    named.add(QStringLiteral("ID"), unitId);
    const QByteArray body = XmlRpcWriter::call(QStringLiteral("check"), {named});
    return "POST /kestrova HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\n" + extraHeaders
           + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body.toStdString();
}

// What a browser sends besides with its display page's calls.
constexpr const char* BrowserHeaders =
    "User-Agent: Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Safari/537.36\r\n"
    "Accept: */*\r\nAccept-Encoding: gzip, deflate\r\nAccept-Language: en-GB,en;q=0.9\r\n"
    "Origin: http://127.0.0.1\r\nReferer: http://127.0.0.1/display?unit=B1\r\nCache-Control: no-cache\r\n"
    "Sec-Fetch-Mode: cors\r\nSec-Fetch-Site: same-origin\r\nConnection: keep-alive\r\n";

} // namespace

// The desk gets this object as its view of the generator, so the overrides of this class, or of
// one derived from it, answer its questions.
LoopbackCheckService::LoopbackCheckService(SharedState& state, bool keepHealth)
    : m_desk({state.connectedUnits, state.commandQueue, state.settings, state.screens, state.liveScores}, *this,
             keepHealth ? &m_health : nullptr),
      m_service(m_desk)
{
    DisplayUnitServiceConfig config;
    config.bindAddress = QStringLiteral("127.0.0.1");
    // Port 0 lets the system pick a free port, which port() reports after the start.
    config.httpPort = 0;
    config.udpPort = 0;
    config.health = keepHealth ? &m_health : nullptr;
    m_service.start(config);
}

LoopbackCheckService::~LoopbackCheckService()
{
    m_service.stop();
}

CheckRun pollFromClients(quint16 port, const CheckLoad& load)
{
    const std::string unitRequest = checkRequest(QStringLiteral("F1"), {});
    std::vector<std::string> browserRequests;
    // All requests are made before the first client starts: the clients refer to the strings in
    // this vector, and growing it later could move them.
    for (int i = 0; i < load.browsers; ++i)
        browserRequests.push_back(checkRequest(QStringLiteral("B%1").arg(i + 1), BrowserHeaders));

    CheckRun run;
    // Room is made ahead so that growing the vector does not disturb the timing. The cap matters
    // when the duration ends the run: 10 clients of 1,000,000 requests reserve 1,000,000 values,
    // not 10,000,000.
    run.latencies.reserve(std::size_t(load.clients + load.browsers)
                          * std::size_t(std::min(load.requestsPerClient, 100000)));
    std::atomic<int> failures = 0;
    QEventLoop serving;
    std::thread clientThread([&] {
        asio::io_context io;
        const asio::ip::tcp::endpoint server(asio::ip::make_address("127.0.0.1"), port);
        const auto started = Clock::now();
        int clientIndex = 0;
        const auto nextAddress = [&clientIndex] {
            const auto index = unsigned(clientIndex++);
            // The last number runs from 1 to 250 before the third one rises: index 249 ends in
            // 1.250, index 250 in 2.1.
            return asio::ip::make_address_v4((127u << 24) | ((index / 250) + 1) << 8 | (index % 250 + 1));
        };
        for (int i = 0; i < load.clients; ++i)
            std::make_shared<PollingClient>(io, unitRequest, "<int>1018</int>", load, started, run.latencies, failures)
                ->start(nextAddress(), server);
        for (const std::string& request : browserRequests)
            std::make_shared<PollingClient>(io, request, "<int>1001</int>", load, started, run.latencies, failures)
                ->start(nextAddress(), server);
        // Returns once no client has an operation pending.
        io.run();
        run.seconds = std::chrono::duration<double>(Clock::now() - started).count();
        // Queued, so that a quit sent before exec() has begun waits as an event instead of being
        // lost.
        QMetaObject::invokeMethod(&serving, &QEventLoop::quit, Qt::QueuedConnection);
    });
    serving.exec();
    // The thread uses locals of this function, so it must have ended before they are read or go
    // out of scope.
    clientThread.join();
    run.failures = failures;
    std::sort(run.latencies.begin(), run.latencies.end());
    return run;
}

double percentile(const std::vector<double>& sorted, double fraction)
{
    if (sorted.empty())
        return 0.0;
    // Of 10 values, 0.5 picks index 5, the sixth smallest; 1.0 would give 10 and is held to the
    // last index, 9.
    return sorted[std::min(sorted.size() - 1, std::size_t(fraction * double(sorted.size())))];
}

} // namespace lumivane::bench
