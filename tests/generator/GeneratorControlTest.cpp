// The generator's states: what each asks of the timers and the locks.
#include "generator/GeneratorControl.h"

#include <gtest/gtest.h>
#include <limits>

using namespace lumivane;

namespace {

// One row of the state table. There is no column for isActive, because expectState requires it to
// equal locked: the choices are locked exactly while the generator is running or paused.
struct Expected {
    GeneratorState state;
    bool polling;
    bool ncaaCycle;
    bool locked;
};

void expectState(const GeneratorControl& control, const Expected& expected, const char* step)
{
    SCOPED_TRACE(step);
    EXPECT_EQ(control.state(), expected.state);
    EXPECT_EQ(control.pollingTimerOn(), expected.polling);
    EXPECT_EQ(control.ncaaTimerOn(), expected.ncaaCycle);
    EXPECT_EQ(control.choicesLocked(), expected.locked);
    EXPECT_EQ(control.isActive(), expected.locked);
}

const Expected Stopped{GeneratorState::Stopped, false, false, false};

} // namespace

TEST(GeneratorControl, FollowsTheStateTable)
{
    GeneratorControl control;
    expectState(control, Stopped, "at program start");

    control.setPaused(true); // while stopped only the box changes
    expectState(control, Stopped, "pause ticked while stopped");

    // The first argument is the pause box and the second switches the NCAA cycle on. The pause
    // ticked while stopped has no effect here, since start takes the box from its argument.
    control.start(false, true);
    expectState(control, {GeneratorState::Running, true, true, true}, "start");
    control.setPaused(true);
    expectState(control, {GeneratorState::Paused, false, true, true}, "paused: NCAA cycle goes on");
    control.setPaused(false);
    expectState(control, {GeneratorState::Running, true, true, true}, "pause cleared");
    control.stop();
    expectState(control, Stopped, "stop");

    // Starting paused locks the choices at once but leaves polling off until the pause is cleared.
    // The NCAA timer stays off throughout, as it was not asked for.
    control.start(true, false);
    expectState(control, {GeneratorState::Paused, false, false, true}, "start with pause ticked");
    control.setPaused(false);
    expectState(control, {GeneratorState::Running, true, false, true}, "pause cleared");
}

TEST(GeneratorControl, NcaaIntervalNeverBelowOneSecond)
{
    EXPECT_EQ(GeneratorControl::ncaaIntervalMs(20), 20000);
    EXPECT_EQ(GeneratorControl::ncaaIntervalMs(1), 1000);
    EXPECT_EQ(GeneratorControl::ncaaIntervalMs(0), 1000);
    EXPECT_EQ(GeneratorControl::ncaaIntervalMs(-5), 1000);
    // The largest int times 1000 does not fit an int; the interval still has to come out positive
    // rather than wrapped.
    EXPECT_GT(GeneratorControl::ncaaIntervalMs(std::numeric_limits<int>::max()), 0);
}
