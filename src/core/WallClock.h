#pragma once

#include <QDateTime>

namespace lumivane {

// The date and time of day with the local time zone's offset: what the venue log stamps on
// its records. Hold times are never measured on it (see MonotonicClock); tests replace it
// with a clock they set by hand.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual QDateTime now() const = 0;
};

// The system's clock in the local time zone.
class SystemWallClock : public WallClock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace lumivane
