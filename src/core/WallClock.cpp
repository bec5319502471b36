/*
 * Stamps each reading with an offset that is cached per thread and renewed whenever the minute
 * number differs.
 */
#include "core/WallClock.h"

namespace lumivane {

QDateTime SystemWallClock::now() const
{
    constexpr qint64 MinuteMs = 60 * 1000;
    // -1 matches no current minute, so a thread's first call looks the offset up.
    thread_local qint64 offsetMinute = -1;
    thread_local int offsetSeconds = 0;
    const qint64 msecs = QDateTime::currentMSecsSinceEpoch();
    if (msecs / MinuteMs != offsetMinute) {
        offsetMinute = msecs / MinuteMs;
        offsetSeconds = QDateTime::fromMSecsSinceEpoch(msecs).offsetFromUtc();
    }
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::OffsetFromUTC, offsetSeconds);
}

} // namespace lumivane
