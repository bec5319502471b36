/*
 * Counts milliseconds from the first reading in the process, through one static timer that every
 * SteadyClock shares.
 */
#include "core/MonotonicClock.h"

#include <QElapsedTimer>

namespace lumivane {

qint64 SteadyClock::now() const
{
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed() + 1;
}

} // namespace lumivane
