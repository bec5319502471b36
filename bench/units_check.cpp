// Drives "check" from many concurrent keep-alive clients over loopback, with the generator
// running single-session on a six-event group, and prints replies per second and the
// latency percentiles. With BROWSERS (default 50) two runs of as many clients compare what a
// browser display unit costs: first display units alone, then CLIENTS display units and
// BROWSERS browser units with the health store the main window keeps.
// Usage: units_check_bench [CLIENTS] [REQUESTS] [BROWSERS]
#include "CheckClients.h"

#include "ui/main/SharedState.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>

using namespace lumivane;
using namespace lumivane::bench;

namespace {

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

// One run on a service of its own; false when a reply failed or the port was not bound.
bool run(const char* title, int clients, int browsers, int requests)
{
    SharedState state;
    fillSixEventGroup(state);
    LoopbackCheckService service(state, browsers > 0);
    if (service.port() == 0) {
        std::fprintf(stderr, "units_check_bench: could not listen on loopback\n");
        return false;
    }
    const int perClient = std::max(1, requests / (clients + browsers));
    pollFromClients(service.port(),
                    CheckLoad{.clients = clients, .browsers = browsers, .requestsPerClient = 200}); // warm-up
    const CheckRun figures = pollFromClients(
        service.port(), CheckLoad{.clients = clients, .browsers = browsers, .requestsPerClient = perClient});
    const double replies = double(figures.latencies.size());
    std::printf("%s: %d display units (1018 with 6 events) + %d browser units (1001), %.0f replies, %d failed\n", title,
                clients, browsers, replies, figures.failures);
    std::printf("  %.0f replies/s over %.2f s\n", replies / figures.seconds, figures.seconds);
    std::printf("  latency p50 %.3f ms, p99 %.3f ms, max %.3f ms\n", percentile(figures.latencies, 0.50),
                percentile(figures.latencies, 0.99), figures.latencies.empty() ? 0.0 : figures.latencies.back());
    return figures.failures == 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int clients = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    const int requests = argc > 2 ? std::max(clients, std::atoi(argv[2])) : 100000;
    const int browsers = argc > 3 ? std::max(0, std::atoi(argv[3])) : 50;

    bool ok = run("check over loopback, display units only", clients + browsers, 0, requests);
    if (browsers > 0)
        ok = run("check over loopback, with browser units and the health store", clients, browsers, requests) && ok;
    return ok ? 0 : 1;
}
