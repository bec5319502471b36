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

// The system's clock with the local time zone's offset. Looking the offset up costs many
// times more than reading the clock, so each thread looks it up once a minute: offsets
// change on whole minutes.
class SystemWallClock : public WallClock {
public:
    QDateTime now() const override;
};

} // namespace lumivane
