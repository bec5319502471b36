// Drives "check" from many concurrent keep-alive clients over loopback, with the generator
// running single-session on a six-event group, and prints replies per second and the
// latency percentiles. Usage: units_check_bench [CLIENTS] [REQUESTS]
#include "ui/SharedState.h"
#include "units/DisplayUnitDesk.h"
#include "units/DisplayUnitService.h"
#include "units/GeneratorStateView.h"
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
    PollingClient(asio::io_context& io, const std::string& request, int requests, std::vector<double>& latencies,
                  std::atomic<int>& failures)
        : m_socket(io), m_request(request), m_remaining(requests), m_latencies(latencies), m_failures(failures)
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
                                 || self->m_response.body().find("<int>1018</int>") == std::string::npos) {
                                 ++self->m_failures;
                                 return;
                             }
                             self->m_latencies.push_back(
                                 std::chrono::duration<double, std::milli>(Clock::now() - self->m_sent).count());
                             self->send();
                         });
    }

    asio::ip::tcp::socket m_socket;
    const std::string& m_request;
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

// Runs the clients on a thread of their own; the caller's thread keeps serving "check".
RunFigures pollFromClients(quint16 port, int clients, int requestsPerClient)
{
    XmlRpcValue named = XmlRpcValue::record();
    named.add(QStringLiteral("ID"), QStringLiteral("F1"));
    const QByteArray body = XmlRpcWriter::call(QStringLiteral("check"), {named});
    const std::string request =
        "POST /kestrova HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\nContent-Length: "
        + std::to_string(body.size()) + "\r\n\r\n" + body.toStdString();

    RunFigures figures;
    figures.latencies.reserve(std::size_t(clients) * std::size_t(requestsPerClient));
    std::atomic<int> failures = 0;
    QEventLoop serving;
    std::thread clientThread([&] {
        asio::io_context io;
        const asio::ip::tcp::endpoint server(asio::ip::make_address("127.0.0.1"), port);
        for (int i = 0; i < clients; ++i)
            std::make_shared<PollingClient>(io, request, requestsPerClient, figures.latencies, failures)->start(server);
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

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int clients = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    const int requests = argc > 2 ? std::max(clients, std::atoi(argv[2])) : 100000;

    SharedState state;
    fillSixEventGroup(state);
    RunningGenerator generator;
    DisplayUnitDesk desk({state.connectedUnits, state.commandQueue, state.settings, state.screens, state.liveScores},
                         generator);
    DisplayUnitService service(desk);
    DisplayUnitServiceConfig config;
    config.bindAddress = QStringLiteral("127.0.0.1");
    config.httpPort = 0;
    config.udpPort = 0;
    service.start(config);
    if (service.httpPort() == 0) {
        std::fprintf(stderr, "units_check_bench: could not listen on loopback\n");
        return 1;
    }

    pollFromClients(service.httpPort(), clients, 200); // warm-up
    RunFigures figures = pollFromClients(service.httpPort(), clients, requests / clients);
    std::sort(figures.latencies.begin(), figures.latencies.end());
    const double replies = double(figures.latencies.size());
    std::printf("check over loopback: %d keep-alive clients, %.0f replies (1018 with 6 events), %d failed\n", clients,
                replies, figures.failures);
    std::printf("  %.0f replies/s over %.2f s\n", replies / figures.seconds, figures.seconds);
    std::printf("  latency p50 %.3f ms, p99 %.3f ms, max %.3f ms\n", percentile(figures.latencies, 0.50),
                percentile(figures.latencies, 0.99), figures.latencies.empty() ? 0.0 : figures.latencies.back());
    service.stop();
    return figures.failures == 0 ? 0 : 1;
}
