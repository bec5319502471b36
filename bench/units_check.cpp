// Drives "check" from many concurrent keep-alive clients over loopback, with the generator
// running single-session on a six-event group, and prints replies per second and the
// latency percentiles: first the display units alone as before, then the same units with
// as many browser display units besides (their own unit IDs, a browser's headers) and the
// health store the main window keeps. Usage: units_check_bench [CLIENTS] [REQUESTS] [BROWSERS]
#include "core/MonotonicClock.h"
#include "ui/SharedState.h"
#include "units/DisplayUnitDesk.h"
#include "units/DisplayUnitService.h"
#include "units/GeneratorStateView.h"
#include "units/UnitHealthStore.h"
#include "units/XmlRpcWriter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

using namespace lumivane;
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using Clock = std::chrono::steady_clock;

namespace {

struct RunningGenerator : GeneratorStateView {
    bool runningOrPaused() const override { return true; }
    bool ncaaMode() const override { return false; }
    bool dualSession() const override { return false; }
};

void fillSixEventGroup(SharedState& state)
{
    state.settings.UnitID = QStringLiteral("F1");
    state.liveScores.headings[0].Title = QStringLiteral("1 - Session 1");
    state.liveScores.headings[0].NumEvents = 6;
    const char* events[] = {"Floor", "Pommel Horse", "Rings", "Vault", "Parallel Bars", "High Bar"};
    for (int event = 1; event <= 6; ++event) {
        state.liveScores.headings[0].EventNames.at(std::size_t(event - 1)) = QString::fromLatin1(events[event - 1]);
        DisplaySlot& slot = state.liveScores.displaySlots.at(event, 1);
        slot.Num = 100 + event;
        slot.FName = QStringLiteral("Gymnast");
        slot.LName = QStringLiteral("Number %1").arg(event);
        slot.Score = 13.0 + event / 10.0;
        slot.ReleaseTick = event == 6 ? DisplaySlot::Empty : 1000;
    }
}

// One display unit: sends "check" and reads the reply, over and over on one connection.
class PollingClient : public std::enable_shared_from_this<PollingClient> {
public:
    PollingClient(asio::io_context& io, std::string request, std::string expected, int requests,
                  std::vector<double>& latencies, std::atomic<int>& failures)
        : m_socket(io), m_request(std::move(request)), m_expected(std::move(expected)), m_remaining(requests),
          m_latencies(latencies), m_failures(failures)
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
    void send()
    {
        if (m_remaining-- <= 0)
            return;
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
                                 || self->m_response.body().find(self->m_expected) == std::string::npos) {
                                 ++self->m_failures;
                                 return;
                             }
                             self->m_latencies.push_back(
                                 std::chrono::duration<double, std::milli>(Clock::now() - self->m_sent).count());
                             self->send();
                         });
    }

    asio::ip::tcp::socket m_socket;
    const std::string m_request;
    const std::string m_expected; // what every reply must hold
    int m_remaining;
    std::vector<double>& m_latencies;
    std::atomic<int>& m_failures;
    beast::flat_buffer m_buffer;
    http::response<http::string_body> m_response;
    Clock::time_point m_sent;
};

struct RunFigures {
    double seconds = 0.0;
    std::vector<double> latencies;
    int failures = 0;
};

std::string checkRequest(const QString& unitId, const std::string& extraHeaders)
{
    XmlRpcValue named = XmlRpcValue::record();
    named.add(QStringLiteral("ID"), unitId);
    const QByteArray body = XmlRpcWriter::call(QStringLiteral("check"), {named});
    return "POST /kestrova HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\n" + extraHeaders
           + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body.toStdString();
}

// What a browser sends besides: its display unit calls with these headers.
constexpr const char* BrowserHeaders =
    "User-Agent: Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Safari/537.36\r\n"
    "Accept: */*\r\nAccept-Encoding: gzip, deflate\r\nAccept-Language: en-GB,en;q=0.9\r\n"
    "Origin: http://127.0.0.1\r\nReferer: http://127.0.0.1/display?unit=B01\r\nCache-Control: no-cache\r\n"
    "Sec-Fetch-Mode: cors\r\nSec-Fetch-Site: same-origin\r\nConnection: keep-alive\r\n";

// Runs the clients on a thread of their own; the caller's thread keeps serving "check".
// `units` poll as the main unit F1 (live scores), `browsers` as units B1, B2, ... (1001).
RunFigures pollFromClients(quint16 port, int units, int browsers, int requestsPerClient)
{
    RunFigures figures;
    figures.latencies.reserve(std::size_t(units + browsers) * std::size_t(requestsPerClient));
    std::atomic<int> failures = 0;
    QEventLoop serving;
    std::thread clientThread([&] {
        asio::io_context io;
        const asio::ip::tcp::endpoint server(asio::ip::make_address("127.0.0.1"), port);
        const std::string unitRequest = checkRequest(QStringLiteral("F1"), {});
        for (int i = 0; i < units; ++i)
            std::make_shared<PollingClient>(io, unitRequest, "<int>1018</int>", requestsPerClient, figures.latencies,
                                            failures)
                ->start(server);
        for (int i = 0; i < browsers; ++i)
            std::make_shared<PollingClient>(io, checkRequest(QStringLiteral("B%1").arg(i + 1), BrowserHeaders),
                                            "<int>1001</int>", requestsPerClient, figures.latencies, failures)
                ->start(server);
        const auto started = Clock::now();
        io.run();
        figures.seconds = std::chrono::duration<double>(Clock::now() - started).count();
        QMetaObject::invokeMethod(&serving, &QEventLoop::quit, Qt::QueuedConnection);
    });
    serving.exec();
    clientThread.join();
    figures.failures = failures;
    return figures;
}

double percentile(std::vector<double>& sorted, double fraction)
{
    if (sorted.empty())
        return 0.0;
    return sorted[std::min(sorted.size() - 1, std::size_t(fraction * double(sorted.size())))];
}

// One run on a service of its own; false when a reply failed or the port was not bound.
bool run(const char* title, int units, int browsers, int requests, bool withHealth)
{
    SharedState state;
    fillSixEventGroup(state);
    RunningGenerator generator;
    SteadyClock clock;
    UnitHealthStore health(clock);
    DisplayUnitDesk desk({state.connectedUnits, state.commandQueue, state.settings, state.screens, state.liveScores},
                         generator, withHealth ? &health : nullptr);
    DisplayUnitService service(desk);
    DisplayUnitServiceConfig config;
    config.bindAddress = QStringLiteral("127.0.0.1");
    config.httpPort = 0;
    config.udpPort = 0;
    config.health = withHealth ? &health : nullptr;
    service.start(config);
    if (service.httpPort() == 0) {
        std::fprintf(stderr, "units_check_bench: could not listen on loopback\n");
        return false;
    }

    const int clients = units + browsers;
    pollFromClients(service.httpPort(), units, browsers, 200); // warm-up
    RunFigures figures = pollFromClients(service.httpPort(), units, browsers, std::max(1, requests / clients));
    std::sort(figures.latencies.begin(), figures.latencies.end());
    const double replies = double(figures.latencies.size());
    std::printf("%s: %d display units (1018 with 6 events) + %d browser units (1001), %.0f replies, %d failed\n", title,
                units, browsers, replies, figures.failures);
    std::printf("  %.0f replies/s over %.2f s\n", replies / figures.seconds, figures.seconds);
    std::printf("  latency p50 %.3f ms, p99 %.3f ms, max %.3f ms\n", percentile(figures.latencies, 0.50),
                percentile(figures.latencies, 0.99), figures.latencies.empty() ? 0.0 : figures.latencies.back());
    service.stop();
    return figures.failures == 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int clients = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    const int requests = argc > 2 ? std::max(clients, std::atoi(argv[2])) : 100000;
    const int browsers = argc > 3 ? std::max(0, std::atoi(argv[3])) : 50;

    bool ok = run("check over loopback, display units only", clients, 0, requests, false);
    ok = run("check over loopback, with browser units and the health store", clients, browsers, requests, true) && ok;
    return ok ? 0 : 1;
}
