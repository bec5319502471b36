#pragma once

#include <QtGlobal>

namespace lumivane {

// How much venue log is kept: the days (today included) and the size of all log files
// together. Oldest files go first.
struct LogLimits {
    static constexpr int DefaultKeepDays = 30;
    static constexpr int DefaultMaxMegabytes = 500;
    static constexpr qint64 Megabyte = 1024 * 1024;
    static constexpr qint64 SmallestPartBytes = 64 * 1024;

    int keepDays = DefaultKeepDays;
    qint64 maxBytes = DefaultMaxMegabytes * Megabyte;

    // A day's file continues in a new part when it would grow past this, so that even on a
    // day that alone outgrows maxBytes its oldest part can go and the newest records stay.
    qint64 partBytes() const { return qMax(SmallestPartBytes, maxBytes / 10); }

    bool operator==(const LogLimits&) const = default;
};

} // namespace lumivane
