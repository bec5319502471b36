#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

namespace lumivane {

class CountdownOutput;
class MonotonicClock;
struct CountdownScreen;

// A length the operator sets in minutes and seconds.
struct CountdownLength {
    int minutes = 0;
    int seconds = 0;

    bool isZero() const { return minutes <= 0 && seconds <= 0; }
};

// What the operator has set in the countdown window; read whenever a period starts and at
// every tick.
struct CountdownSetup {
    CountdownLength countdown{1, 0};
    bool restart = false; // run the restart period after each countdown
    CountdownLength restartWait;
    QStringList countdownLines;
    QStringList restartLines;
};

// The countdown on the scoreboards: a countdown period, optionally followed by a restart
// period after which the countdown starts again, until Stop. Each period ends one second
// after its end time was first reached, so 00:00 is shown for a whole second. Time comes
// from the monotonic clock; the two timers only trigger the ticks, which tests call
// themselves.
class CountdownTimer : public QObject {
    Q_OBJECT
public:
    enum class Period { Idle, Countdown, RestartWait };

    static constexpr int FirstTickMs = 100;
    static constexpr int TickMs = 1000;

    CountdownTimer(const MonotonicClock& clock, CountdownScreen& timerInfo, CountdownOutput& output,
                   QObject* parent = nullptr);

    void setSetup(const CountdownSetup& setup) { m_setup = setup; }
    const CountdownSetup& setup() const { return m_setup; }

    // Starts the countdown; false, and nothing happens, for a countdown of 0:00 or while one
    // already runs.
    bool start();
    // Ends the countdown or the restart period and clears the scoreboard message.
    void stop();

    Period period() const { return m_period; }
    bool isCounting() const { return m_period != Period::Idle; }
    // Timer1 drives the countdown, Timer2 the restart period.
    QTimer& countdownTimer() { return m_countdownTimer; }
    QTimer& restartTimer() { return m_restartTimer; }

    void countdownTick();
    void restartTick();

Q_SIGNALS:
    // A period began: "Time Remaining" or "Time Until Restart".
    void periodStarted(const QString& caption);
    // The remaining time to show on this PC; empty once stopped.
    void remainingChanged(const QString& text);
    // Back to idle: by Stop, or after a countdown without restart.
    void stopped();

private:
    void startCountdown();
    void startRestartWait();
    void stopCountdown();
    void beginPeriod(Period period, const CountdownLength& length, QTimer& timer);
    enum class Tick { Unchanged, Shown, Over };
    // Over when the period has ended; Shown when a new remaining time has been worked out.
    Tick tick(QTimer& timer);
    void fillTimerInfo(int status, const QStringList& lines, const QString& time);

    const MonotonicClock& m_clock;
    CountdownScreen& m_timerInfo;
    CountdownOutput& m_output;
    CountdownSetup m_setup;
    QTimer m_countdownTimer;
    QTimer m_restartTimer;
    Period m_period = Period::Idle;
    qint64 m_endTick = 0;
    qint64 m_lastTick = 0; // 0: nothing shown yet in this period
    qint64 m_minutes = 1;
    qint64 m_seconds = 1;
    QString m_timeText;
};

} // namespace lumivane
