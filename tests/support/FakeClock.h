#pragma once

#include "core/MonotonicClock.h"

namespace lumivane::test {

// A monotonic clock the test moves by hand, so no test waits out a hold time.
class FakeClock : public MonotonicClock {
public:
    qint64 now() const override { return m_now; }
    void advance(qint64 ms) { m_now += ms; }

private:
    qint64 m_now = 1000;
};

} // namespace lumivane::test
