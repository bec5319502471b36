// The generator's states: what each asks of the timers, the locks and the status panel.
#include "generator/GeneratorControl.h"

#include <gtest/gtest.h>

using namespace lumivane;

namespace {

struct Expected {
    GeneratorState state;
    const char* caption;
    const char* colour;
    bool polling;
    bool ncaaCycle;
    bool locked;
};

void expectState(const GeneratorControl& control, const Expected& expected, const char* step)
{
    SCOPED_TRACE(step);
    EXPECT_EQ(control.state(), expected.state);
    EXPECT_EQ(control.look().caption, QString::fromLatin1(expected.caption));
    EXPECT_EQ(control.look().colour, QString::fromLatin1(expected.colour));
    EXPECT_EQ(control.pollingTimerOn(), expected.polling);
    EXPECT_EQ(control.ncaaTimerOn(), expected.ncaaCycle);
    EXPECT_EQ(control.choicesLocked(), expected.locked);
    EXPECT_EQ(control.isActive(), expected.locked);
}

const Expected Stopped{GeneratorState::Stopped, "Stopped", "red", false, false, false};

} // namespace

TEST(GeneratorControl, FollowsTheStateTable)
{
    GeneratorControl control;
    expectState(control, Stopped, "at program start");

    control.setPaused(true); // while stopped only the box changes
    expectState(control, Stopped, "pause ticked while stopped");

    control.start(false, true);
    expectState(control, {GeneratorState::Running, "Running", "lime", true, true, true}, "start");
    control.setPaused(true);
    expectState(control, {GeneratorState::Paused, "Paused", "yellow", false, true, true}, "paused: NCAA cycle goes on");
    control.setPaused(false);
    expectState(control, {GeneratorState::Running, "Running", "lime", true, true, true}, "pause cleared");
    control.stop();
    expectState(control, Stopped, "stop");

    control.start(true, false);
    expectState(control, {GeneratorState::Paused, "Paused", "yellow", false, false, true}, "start with pause ticked");
    control.setPaused(false);
    expectState(control, {GeneratorState::Running, "Running", "lime", true, false, true}, "pause cleared");
}

TEST(GeneratorControl, SecondGeneratorChoicesOpenOnlyWhenDualAndStopped)
{
    GeneratorControl control;
    EXPECT_TRUE(control.generator2ChoicesEnabled(true));
    EXPECT_FALSE(control.generator2ChoicesEnabled(false));
    control.start(false, false);
    EXPECT_FALSE(control.generator2ChoicesEnabled(true));
}

TEST(GeneratorControl, NcaaIntervalNeverBelowOneSecond)
{
    EXPECT_EQ(GeneratorControl::ncaaIntervalMs(20), 20000);
    EXPECT_EQ(GeneratorControl::ncaaIntervalMs(1), 1000);
    EXPECT_EQ(GeneratorControl::ncaaIntervalMs(0), 1000);
    EXPECT_EQ(GeneratorControl::ncaaIntervalMs(-5), 1000);
    EXPECT_GT(GeneratorControl::ncaaIntervalMs(std::numeric_limits<int>::max()), 0);
}
