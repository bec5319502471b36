#include "core/CountdownTimer.h"

#include "core/CountdownMessage.h"
#include "core/CountdownOutput.h"
#include "core/MonotonicClock.h"
#include "core/ScreenRecords.h"

namespace lumivane {

namespace {

enum Status { NothingShown = 0, CountingDown = 1, RestartMessage = 2 };

} // namespace

CountdownTimer::CountdownTimer(const MonotonicClock& clock, CountdownScreen& timerInfo, CountdownOutput& output,
                               QObject* parent)
    : QObject(parent), m_clock(clock), m_timerInfo(timerInfo), m_output(output), m_countdownTimer(this),
      m_restartTimer(this)
{
    m_countdownTimer.setObjectName(QStringLiteral("Timer1"));
    m_restartTimer.setObjectName(QStringLiteral("Timer2"));
    // A coarse timer may fire a little early: the tick would find the same second again and
    // show it twice, and skip one later.
    for (QTimer* timer : {&m_countdownTimer, &m_restartTimer})
        timer->setTimerType(Qt::PreciseTimer);
    connect(&m_countdownTimer, &QTimer::timeout, this, &CountdownTimer::countdownTick);
    connect(&m_restartTimer, &QTimer::timeout, this, &CountdownTimer::restartTick);
}

bool CountdownTimer::start()
{
    if (isCounting() || m_setup.countdown.isZero())
        return false;
    startCountdown();
    return true;
}

void CountdownTimer::stop()
{
    if (isCounting())
        stopCountdown();
}

void CountdownTimer::startCountdown()
{
    fillTimerInfo(CountingDown, m_setup.countdownLines, QString());
    m_output.queueCountdown();
    beginPeriod(Period::Countdown, m_setup.countdown, m_countdownTimer);
    Q_EMIT periodStarted(QStringLiteral("Time Remaining"));
}

void CountdownTimer::startRestartWait()
{
    fillTimerInfo(RestartMessage, m_setup.restartLines, QString());
    m_output.queueCountdown();
    beginPeriod(Period::RestartWait, m_setup.restartWait, m_restartTimer);
    Q_EMIT periodStarted(QStringLiteral("Time Until Restart"));
}

void CountdownTimer::stopCountdown()
{
    m_countdownTimer.stop();
    m_restartTimer.stop();
    m_period = Period::Idle;
    m_timeText.clear();
    Q_EMIT remainingChanged(m_timeText);
    fillTimerInfo(NothingShown, {}, QString());
    m_output.queueCountdown();
    Q_EMIT stopped();
}

void CountdownTimer::beginPeriod(Period period, const CountdownLength& length, QTimer& timer)
{
    m_period = period;
    m_lastTick = 0;
    // Not 00:00, so the first tick shows the time rather than ending the period.
    m_minutes = 1;
    m_seconds = 1;
    // One second more than the length: the first tick, a moment after the start, shows the
    // whole length, and 00:00 stays up for a second before the period ends.
    const qint64 seconds = qint64(qMax(0, length.minutes)) * 60 + qMax(0, length.seconds) + 1;
    m_endTick = m_clock.now() + seconds * 1000;
    timer.start(FirstTickMs);
}

CountdownTimer::Tick CountdownTimer::tick(QTimer& timer)
{
    timer.setInterval(TickMs);
    const qint64 now = m_clock.now();
    if (now > m_endTick)
        return Tick::Over;
    if (now == m_lastTick)
        return Tick::Unchanged;
    if (m_minutes == 0 && m_seconds == 0)
        return Tick::Over;
    const qint64 remaining = (m_endTick - now) / 1000;
    m_minutes = remaining / 60;
    m_seconds = remaining % 60;
    m_lastTick = now;
    m_timeText = remainingTimeText(m_minutes, m_seconds);
    Q_EMIT remainingChanged(m_timeText);
    return Tick::Shown;
}

void CountdownTimer::countdownTick()
{
    if (m_period != Period::Countdown)
        return;
    switch (tick(m_countdownTimer)) {
    case Tick::Unchanged:
        return;
    case Tick::Over:
        m_countdownTimer.stop();
        if (m_setup.restart)
            startRestartWait();
        else
            stopCountdown();
        return;
    case Tick::Shown:
        if (m_minutes == 0 && m_seconds <= 10)
            m_output.beep();
        fillTimerInfo(CountingDown, m_setup.countdownLines, m_timeText);
        m_output.queueCountdown();
        return;
    }
}

void CountdownTimer::restartTick()
{
    if (m_period != Period::RestartWait)
        return;
    // The scoreboards keep the restart message sent at the start of the period.
    if (tick(m_restartTimer) == Tick::Over) {
        m_restartTimer.stop();
        startCountdown();
    }
}

void CountdownTimer::fillTimerInfo(int status, const QStringList& lines, const QString& time)
{
    m_timerInfo.Status = status;
    m_timerInfo.Text = lines;
    m_timerInfo.Time = time;
}

} // namespace lumivane
