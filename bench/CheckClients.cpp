#include "CheckClients.h"

#include "ui/SharedState.h"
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
    PollingClient(asio::io_context& io, const std::string& request, const CheckLoad& load, Clock::time_point started,
                  std::vector<double>& latencies, std::atomic<int>& failures)
        : m_socket(io), m_timer(io), m_request(request), m_load(load), m_started(started),
          m_remaining(load.requestsPerClient), m_latencies(latencies), m_failures(failures)
    {
    }

    void start(const asio::ip::tcp::endpoint& server)
    {
        m_socket.async_connect(server, [self = shared_from_this()](const boost::system::error_code& error) {
            if (error) {
                ++self->m_failures;
                return;
            }
            self->m_socket.set_option(asio::ip::tcp::no_delay(true));
            self->send();
        });
    }

private:
    bool finished() const
    {
        return m_remaining <= 0 || (m_load.duration.count() > 0 && Clock::now() - m_started >= m_load.duration);
    }

    void send()
    {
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
        m_response = {};
        http::async_read(m_socket, m_buffer, m_response,
                         [self = shared_from_this()](const boost::system::error_code& error, std::size_t) {
                             if (error || self->m_response.result() != http::status::ok
                                 || self->m_response.body().find("<int>1018</int>") == std::string::npos) {
                                 ++self->m_failures;
                                 return;
                             }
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
        m_timer.expires_after(m_load.pause);
        m_timer.async_wait([self = shared_from_this()](const boost::system::error_code&) { self->send(); });
    }

    asio::ip::tcp::socket m_socket;
    asio::steady_timer m_timer;
    const std::string& m_request;
    const CheckLoad& m_load;
    Clock::time_point m_started;
    int m_remaining;
    std::vector<double>& m_latencies; // the io_context runs on one thread: no lock needed
    std::atomic<int>& m_failures;
    beast::flat_buffer m_buffer;
    http::response<http::string_body> m_response;
    Clock::time_point m_sent;
};

} // namespace

LoopbackCheckService::LoopbackCheckService(SharedState& state)
    : m_desk({state.connectedUnits, state.commandQueue, state.settings, state.screens, state.liveScores}, *this),
      m_service(m_desk)
{
    DisplayUnitServiceConfig config;
    config.bindAddress = QStringLiteral("127.0.0.1");
    config.httpPort = 0;
    config.udpPort = 0;
    m_service.start(config);
}

LoopbackCheckService::~LoopbackCheckService()
{
    m_service.stop();
}

CheckRun pollFromClients(quint16 port, const CheckLoad& load)
{
    XmlRpcValue named = XmlRpcValue::record();
    named.add(QStringLiteral("ID"), QStringLiteral("F1"));
    const QByteArray body = XmlRpcWriter::call(QStringLiteral("check"), {named});
    const std::string request =
        "POST /kestrova HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\nContent-Length: "
        + std::to_string(body.size()) + "\r\n\r\n" + body.toStdString();

    CheckRun run;
    run.latencies.reserve(std::size_t(load.clients) * std::size_t(std::min(load.requestsPerClient, 100000)));
    std::atomic<int> failures = 0;
    QEventLoop serving;
    std::thread clientThread([&] {
        asio::io_context io;
        const asio::ip::tcp::endpoint server(asio::ip::make_address("127.0.0.1"), port);
        const auto started = Clock::now();
        for (int i = 0; i < load.clients; ++i)
            std::make_shared<PollingClient>(io, request, load, started, run.latencies, failures)->start(server);
        io.run();
        run.seconds = std::chrono::duration<double>(Clock::now() - started).count();
        QMetaObject::invokeMethod(&serving, &QEventLoop::quit, Qt::QueuedConnection);
    });
    serving.exec();
    clientThread.join();
    run.failures = failures;
    std::sort(run.latencies.begin(), run.latencies.end());
    return run;
}

double percentile(const std::vector<double>& sorted, double fraction)
{
    if (sorted.empty())
        return 0.0;
    return sorted[std::min(sorted.size() - 1, std::size_t(fraction * double(sorted.size())))];
}

} // namespace lumivane::bench
