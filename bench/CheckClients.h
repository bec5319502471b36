#pragma once

// Display units for the benchmarks: the service on loopback, and keep-alive clients that
// call "check" and time every reply.
#include "core/MonotonicClock.h"
#include "units/DisplayUnitDesk.h"
#include "units/DisplayUnitService.h"
#include "units/GeneratorStateView.h"
#include "units/UnitHealthStore.h"

#include <QtGlobal>
#include <chrono>
#include <vector>

namespace lumivane::bench {

// The display-unit service answering from the given sources as while the generator runs
// single-session, NCAA mode off; listening on loopback ports of the system's choosing.
// With `keepHealth` every reply is also recorded for the operator's panel and previews,
// as in the program.
class LoopbackCheckService : private GeneratorStateView {
public:
    explicit LoopbackCheckService(const DisplayUnitDesk::Sources& sources, bool keepHealth = false);
    ~LoopbackCheckService() override;

    // 0 when it could not listen.
    quint16 port() const { return m_service.httpPort(); }

private:
    bool runningOrPaused() const override { return true; }
    bool ncaaMode() const override { return false; }
    bool dualSession() const override { return false; }

    SteadyClock m_clock;
    UnitHealthStore m_health{m_clock};
    DisplayUnitDesk m_desk;
    DisplayUnitService m_service;
};

struct CheckLoad {
    // Display units calling as the main unit F1 (answered with live scores).
    int clients = 50;
    // Browser display units besides, as units B1, B2, ... with a browser's headers
    // (answered "nothing").
    int browsers = 0;
    int requestsPerClient = 1000;
    // Between a reply and the next call of the same client; 0: at once.
    std::chrono::milliseconds pause{0};
    // A client stops calling after this long even when it has requests left; 0: no limit.
    std::chrono::milliseconds duration{0};
};

struct CheckRun {
    double seconds = 0.0;
    std::vector<double> latencies; // ms, sorted
    int failures = 0;              // a reply without its expected record counts as one
};

// Calls "check" from the clients of `load` on a thread of their own; the calling thread
// serves the calls in a Qt event loop meanwhile, so what else it runs in that loop delays
// the replies as it would in the program.
CheckRun pollFromClients(quint16 port, const CheckLoad& load);

// The value below which the given fraction of the sorted values lies; 0 for none.
double percentile(const std::vector<double>& sorted, double fraction);

} // namespace lumivane::bench
