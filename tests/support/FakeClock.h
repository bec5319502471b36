#pragma once

#include "core/MonotonicClock.h"

#include <atomic>

namespace lumivane::test {

// A monotonic clock the test moves by hand, so no test waits out a hold time. A service's
// I/O thread may read it while the test moves it.
class FakeClock : public MonotonicClock {
public:
    qint64 now() const override { return m_now; }
    void advance(qint64 ms) { m_now += ms; }

private:
    std::atomic<qint64> m_now = 1000;
};

} // namespace lumivane::test
