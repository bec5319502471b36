// The countdown on a fake clock: what it queues for the scoreboards, second by second, with
// and without the restart period, and what Stop does.
#include "core/CountdownTimer.h"

#include "FakeClock.h"
#include "RecordingCountdownOutput.h"

#include "core/CountdownMessage.h"
#include "core/ScreenRecords.h"

#include <gtest/gtest.h>
#include <optional>

using namespace lumivane;
using namespace lumivane::test;

namespace {

// Both ends are included, so the list has one entry more than the seconds: 60 gives 61 texts,
// 01:00 down to 00:00.
QStringList countdownTimes(int fromSeconds)
{
    QStringList times;
    for (int left = fromSeconds; left >= 0; --left)
        times << remainingTimeText(left / 60, left % 60);
    return times;
}

// Plays the countdown without an event loop. The QTimers are started by the code under test but
// never fire by themselves; fireNext() reads their interval, moves the fake clock and calls the
// tick. Screens and beeps land in m_output, while the signals fill m_shown and m_captions.
class Countdown : public ::testing::Test {
protected:
    Countdown()
    {
        m_setup.countdownLines = defaultCountdownLines();
        m_setup.restartLines = defaultRestartLines();
        QObject::connect(&m_countdown, &CountdownTimer::remainingChanged,
                         [this](const QString& text) { m_shown.append(text); });
        QObject::connect(&m_countdown, &CountdownTimer::periodStarted,
                         [this](const QString& caption) { m_captions.append(caption); });
    }

    // Overwrites only the lengths and the restart switch in m_setup, so message lines a test sets
    // beforehand are kept. Without a restart length the period is switched off.
    bool start(CountdownLength countdown, std::optional<CountdownLength> restart = std::nullopt)
    {
        m_setup.countdown = countdown;
        m_setup.restart = restart.has_value();
        m_setup.restartWait = restart.value_or(CountdownLength{});
        m_countdown.setSetup(m_setup);
        return m_countdown.start();
    }

    // Fires whichever timer runs once its interval has passed on the clock; false when none runs.
    bool fireNext()
    {
        QTimer& first = m_countdown.countdownTimer();
        QTimer& second = m_countdown.restartTimer();
        EXPECT_FALSE(first.isActive() && second.isActive()) << "one period at a time";
        if (first.isActive()) {
            // The clock has to move before the tick: a tick that finds the same reading as the
            // last one changes nothing.
            m_clock.advance(first.interval());
            m_countdown.countdownTick();
        } else if (second.isActive()) {
            m_clock.advance(second.interval());
            m_countdown.restartTick();
        } else {
            return false;
        }
        return true;
    }
    // Fires until `queued` more screens have been queued (or the countdown is idle).
    void fireUntilQueued(std::size_t queued)
    {
        // Counted from the present size, so calls can follow one another. Ticks that queue
        // nothing, as in the restart period, just keep the loop going, and one call may run
        // through many seconds.
        const std::size_t target = m_output.queued.size() + queued;
        while (m_output.queued.size() < target && fireNext()) {
        }
    }
    // Passing 1 skips the opening message, which is queued without a time.
    QStringList queuedTimes(std::size_t from = 0) const
    {
        QStringList times;
        for (std::size_t i = from; i < m_output.queued.size(); ++i)
            times << m_output.queued[i].Time;
        return times;
    }

    // The clock, the screen and the output are handed to m_countdown's constructor, and
    // m_timerInfo to m_output's, so they must stay declared in this order.
    FakeClock m_clock;
    CountdownScreen m_timerInfo;
    RecordingCountdownOutput m_output{m_timerInfo};
    CountdownTimer m_countdown{m_clock, m_timerInfo, m_output};
    CountdownSetup m_setup;
    QStringList m_shown;
    QStringList m_captions;
};

} // namespace

TEST_F(Countdown, OneMinuteQueuesEverySecondDownToZeroThenClearsTheMessage)
{
    ASSERT_TRUE(start({1, 0}));
    ASSERT_EQ(m_output.queued.size(), 1u);
    EXPECT_EQ(m_output.queued[0].Status, 1);
    EXPECT_EQ(m_output.queued[0].Text, defaultCountdownLines());
    EXPECT_EQ(m_output.queued[0].Time, QString()) << "the message first, the time with the first tick";
    EXPECT_EQ(m_countdown.countdownTimer().interval(), CountdownTimer::FirstTickMs);
    // A coarse timer could fire early and find the same second again.
    EXPECT_EQ(m_countdown.countdownTimer().timerType(), Qt::PreciseTimer);
    EXPECT_EQ(m_countdown.restartTimer().timerType(), Qt::PreciseTimer);
    EXPECT_EQ(m_captions, QStringList{QStringLiteral("Time Remaining")});

    const qint64 started = m_clock.now();
    // Runs until neither timer is active, which also shows that a countdown without a restart
    // period comes to an end.
    while (fireNext()) {
    }

    // 01:00 ... 00:00 once each, one a second, then status 0 with no text.
    ASSERT_EQ(m_output.queued.size(), 1u + 61u + 1u);
    for (std::size_t i = 1; i <= 61; ++i) {
        EXPECT_EQ(m_output.queued[i].Status, 1);
        EXPECT_EQ(m_output.queued[i].Text, defaultCountdownLines());
    }
    // Index 0 is the opening message and the last entry the clearing screen; both have an empty
    // time and are cut off here.
    EXPECT_EQ(queuedTimes(1).mid(0, 61), countdownTimes(60));
    const CountdownScreen& last = m_output.queued.back();
    EXPECT_EQ(last.Status, 0);
    EXPECT_TRUE(last.Text.isEmpty());
    EXPECT_TRUE(last.Time.isEmpty());
    // The first tick comes after 100 ms and shows 01:00, sixty more reach 00:00 at 60100 ms, and
    // one last tick clears the screen at 61100 ms.
    EXPECT_EQ(m_clock.now() - started, 100 + 61 * 1000) << "00:00 stays up for a whole second";
    EXPECT_EQ(m_countdown.countdownTimer().interval(), CountdownTimer::TickMs);

    QStringList beeped;
    // Each entry is the size of the queue when the beep came, and so the index of the screen
    // queued right after it. Here 01:00 has index 1, 00:10 has index 51 and 00:00 has index 61.
    for (std::size_t before : m_output.beepedBefore)
        beeped << m_output.queued.at(before).Time;
    EXPECT_EQ(beeped, countdownTimes(10)) << "00:10 down to 00:00 beep once each";
    EXPECT_EQ(m_shown.mid(0, 61), countdownTimes(60));
    EXPECT_EQ(m_shown.last(), QString()) << "the remaining time is emptied";
    EXPECT_FALSE(m_countdown.isCounting());
}

TEST_F(Countdown, RestartPeriodShowsItsMessageOnceThenCountsDownAgain)
{
    // Set before start(), which passes the whole of m_setup to the countdown.
    m_setup.restartLines = {QStringLiteral("Rotate"), QStringLiteral("now")};
    ASSERT_TRUE(start({0, 5}, CountdownLength{0, 30}));
    fireUntilQueued(6); // 00:05 ... 00:00
    ASSERT_EQ(queuedTimes(1), countdownTimes(5));

    // The tick after 00:00 queues the restart message where a countdown without a restart period
    // would queue the clearing screen.
    fireUntilQueued(1);
    const CountdownScreen restart = m_output.queued.back();
    EXPECT_EQ(restart.Status, 2);
    EXPECT_EQ(restart.Text, m_setup.restartLines);
    EXPECT_TRUE(restart.Time.isEmpty());
    EXPECT_EQ(m_countdown.period(), CountdownTimer::Period::RestartWait);
    EXPECT_EQ(m_captions.last(), QStringLiteral("Time Until Restart"));
    const qint64 restartBegan = m_clock.now();
    const std::size_t beeps = m_output.beepedBefore.size();
    const qsizetype shownBefore = m_shown.size();

    // Nothing is queued and nothing beeps during the period; only this PC shows the time.
    fireUntilQueued(1);
    EXPECT_EQ(m_clock.now() - restartBegan, 100 + 31 * 1000);
    EXPECT_EQ(m_output.beepedBefore.size(), beeps);
    EXPECT_EQ(m_shown.mid(shownBefore), countdownTimes(30));
    const CountdownScreen again = m_output.queued.back();
    EXPECT_EQ(again.Status, 1);
    EXPECT_EQ(again.Text, defaultCountdownLines());
    EXPECT_TRUE(again.Time.isEmpty());
    EXPECT_EQ(m_countdown.period(), CountdownTimer::Period::Countdown);
    fireUntilQueued(1);
    EXPECT_EQ(m_output.queued.back().Time, QStringLiteral("00:05")) << "the first length again";
}

TEST_F(Countdown, StopEndsEitherPeriodAndClearsTheScoreboards)
{
    // Both rounds use the same countdown, so the second start() succeeds only because stop() left
    // it idle.
    for (const bool duringRestart : {false, true}) {
        SCOPED_TRACE(duringRestart ? "restart period" : "countdown");
        m_output.queued.clear();
        ASSERT_TRUE(start({0, 2}, CountdownLength{1, 0}));
        // With a length of two seconds the four screens are 00:02, 00:01, 00:00 and the restart
        // message; a single one is just 00:02.
        fireUntilQueued(duringRestart ? 4 : 1);
        ASSERT_EQ(m_countdown.period(),
                  duringRestart ? CountdownTimer::Period::RestartWait : CountdownTimer::Period::Countdown);
        // One more tick puts the stop in the middle of the period. It queues 00:01 in the
        // countdown but nothing in the restart period, so the size is taken only afterwards.
        fireNext();
        const std::size_t before = m_output.queued.size();

        m_countdown.stop();
        ASSERT_EQ(m_output.queued.size(), before + 1);
        EXPECT_EQ(m_output.queued.back().Status, 0);
        EXPECT_TRUE(m_output.queued.back().Text.isEmpty());
        EXPECT_FALSE(m_countdown.isCounting());
        EXPECT_FALSE(m_countdown.countdownTimer().isActive());
        EXPECT_FALSE(m_countdown.restartTimer().isActive());
        // Two minutes are longer than either period, so a tick that still counted would have
        // something to do.
        m_clock.advance(120000);
        m_countdown.countdownTick();
        m_countdown.restartTick();
        EXPECT_EQ(m_output.queued.size(), before + 1) << "a late tick starts nothing";
    }
}

TEST_F(Countdown, StartsOnlyWithALengthAndOnlyOnce)
{
    // A restart length does not make up for a missing countdown length: start() refuses and leaves
    // the scoreboards alone.
    EXPECT_FALSE(start({0, 0}, CountdownLength{0, 30}));
    EXPECT_TRUE(m_output.queued.empty());
    EXPECT_FALSE(m_countdown.countdownTimer().isActive());
    EXPECT_FALSE(m_countdown.isCounting());

    ASSERT_TRUE(start({0, 1}));
    // Calls the countdown directly, not the fixture's start(), so the setup is not replaced while
    // it runs.
    EXPECT_FALSE(m_countdown.start()) << "a running countdown is not started again";
    EXPECT_EQ(m_output.queued.size(), 1u);
}

TEST_F(Countdown, ShowsThreeDigitMinutes)
{
    ASSERT_TRUE(start({120, 0}));
    fireUntilQueued(2);
    EXPECT_EQ(queuedTimes(1), (QStringList{QStringLiteral("120:00"), QStringLiteral("119:59")}));
    EXPECT_TRUE(m_output.beepedBefore.empty());
}

TEST_F(Countdown, ATickWithoutANewClockReadingChangesNothing)
{
    ASSERT_TRUE(start({0, 3}));
    // Brings up 00:03, so the next tick has a second already shown to compare with.
    fireUntilQueued(1);
    const std::size_t queued = m_output.queued.size();
    m_countdown.countdownTick(); // the same millisecond again
    EXPECT_EQ(m_output.queued.size(), queued);
}

TEST_F(Countdown, RunsAcrossTheWrapOfAThirtyTwoBitMillisecondCounter)
{
    // A venue PC up for 49.7 days: the millisecond count passes 2^32 during the countdown.
    m_clock.advance((qint64(1) << 32) - m_clock.now() - 1500);
    // Starts 1500 ms before 2^32. The ticks at 100 and 1100 ms show 00:03 and 00:02, and the one
    // at 2100 ms, already 600 ms past the wrap, must show 00:01. A counter cut to 32 bits would
    // have dropped to nearly zero there.
    ASSERT_TRUE(start({0, 3}));
    while (fireNext()) {
    }
    EXPECT_EQ(queuedTimes(1).mid(0, 4), countdownTimes(3));
    EXPECT_EQ(m_output.queued.back().Status, 0);
    EXPECT_EQ(m_output.queued.size(), 1u + 4u + 1u);
}

TEST(CountdownMessage, DefaultLinesRulersAndTimeText)
{
    // The leading spaces and empty lines are part of the message, as they place the text on the
    // scoreboard, so the comparison is exact.
    EXPECT_EQ(defaultCountdownLines(),
              (QStringList{"", "", "", "", "         Time Remaining", "", "             -------",
                           "            | MM:SS |", "             -------"}));
    EXPECT_EQ(defaultRestartLines(),
              (QStringList{"", "", "", "", "        Please rotate to", "", "        your next event"}));
    // The upper line has its tens digit above each 0 of the lower one, which is 32 columns wide.
    EXPECT_EQ(messageColumnRuler(),
              (QStringList{"         1         2         3", "12345678901234567890123456789012"}));
    EXPECT_EQ(messageLineNumbers(),
              (QStringList{" 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8", " 9", "10", "11", "12"}));

    // Minutes and seconds are padded to two digits, but minutes may grow wider: 5 and 9 give
    // 05:09, 120 and 0 give 120:00.
    const struct {
        qint64 minutes;
        qint64 seconds;
        const char* text;
    } times[] = {{0, 0, "00:00"}, {5, 9, "05:09"}, {99, 59, "99:59"}, {120, 0, "120:00"}, {999, 59, "999:59"}};
    for (const auto& t : times)
        EXPECT_EQ(remainingTimeText(t.minutes, t.seconds), QLatin1String(t.text));
}

TEST(CountdownMessage, LinesAreTheMemoLinesAsLeft)
{
    // A line end closes a line and does not open another, so "one\n" is one line and "one\n\n" has
    // an empty second one. Empty text has no lines at all, and leading empty lines and spaces are
    // kept.
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\n", {"one"}},
        {"one\n\n", {"one", ""}},
        {"\n\n  two  \n", {"", "", "  two  "}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(messageLines(QString::fromLatin1(c.text)), c.lines) << c.text;
}
