#pragma once

#include <QString>

namespace lumivane {

class MonotonicClock;

// How a PC started unattended waits for a database server that does not answer: the next
// attempt comes 2 s after the first failure, then after twice as long each time, at most
// 30 s, measured on the monotonic clock. The notice that counts a wait down reads it here.
class ServerRetryWait {
public:
    static constexpr qint64 FirstWaitMs = 2000;
    static constexpr qint64 LongestWaitMs = 30000;

    explicit ServerRetryWait(const MonotonicClock& clock);

    // An attempt at `serverName` failed for `reason`: the next wait of the series starts now.
    void attemptFailed(const QString& serverName, const QString& reason);

    int failedAttempts() const { return m_failedAttempts; }
    // The length of the wait in progress; 0 before the first failure.
    qint64 waitMs() const { return m_waitMs; }
    qint64 remainingMs() const;
    bool isOver() const { return remainingMs() == 0; }
    // "Waiting for the Kestrova server <name>… retrying in N s", N the seconds left rounded
    // up, so that the count never shows 0 while there is still time left.
    QString noticeText() const;
    // Why the last attempt failed.
    const QString& reason() const { return m_reason; }

private:
    const MonotonicClock& m_clock;
    int m_failedAttempts = 0;
    qint64 m_waitMs = 0;
    qint64 m_retryAt = 0;
    QString m_serverName;
    QString m_reason;
};

} // namespace lumivane
