#pragma once

#include <QtGlobal>

namespace lumivane {

// Milliseconds on a clock that only moves forward and never wraps: hold times and
// countdowns are measured on it. now() is always above 0, so 0 and -1 stay free as
// markers for "released" and "empty". Tests replace it with a clock they move by hand.
class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    virtual qint64 now() const = 0;
};

// The system's steady clock, counted from the first reading (plus one).
class SteadyClock : public MonotonicClock {
public:
    qint64 now() const override;
};

} // namespace lumivane
