/*
 * Paces retries by storing a deadline at each failure; the time left and the notice are computed
 * from it on demand, so no timer runs here.
 */
#include "core/ServerRetryWait.h"

#include "core/MonotonicClock.h"

#include <algorithm>

namespace lumivane {

ServerRetryWait::ServerRetryWait(const MonotonicClock& clock) : m_clock(clock)
{
}

void ServerRetryWait::attemptFailed(const QString& serverName, const QString& reason)
{
    // Five failures in a row give waits of 2000, 4000, 8000, 16000 and 30000 ms, the last capped
    // from 32000.
    m_waitMs = m_failedAttempts == 0 ? FirstWaitMs : std::min(m_waitMs * 2, LongestWaitMs);
    ++m_failedAttempts;
    m_retryAt = m_clock.now() + m_waitMs;
    m_serverName = serverName;
    m_reason = reason;
}

qint64 ServerRetryWait::remainingMs() const
{
    return std::max<qint64>(m_retryAt - m_clock.now(), 0);
}

QString ServerRetryWait::noticeText() const
{
    const qint64 seconds = (remainingMs() + 999) / 1000;
    return QStringLiteral("Waiting for the Kestrova server %1\u2026 retrying in %2 s").arg(m_serverName).arg(seconds);
}

} // namespace lumivane
