/*
 * Switches the generator's state and computes a timer interval from a setting in seconds.
 */
#include "generator/GeneratorControl.h"

#include <limits>

namespace lumivane {

void GeneratorControl::start(bool pauseTicked, bool ncaaTicked)
{
    m_state = pauseTicked ? GeneratorState::Paused : GeneratorState::Running;
    m_ncaaCycle = ncaaTicked;
}

void GeneratorControl::stop()
{
    m_state = GeneratorState::Stopped;
    m_ncaaCycle = false;
}

void GeneratorControl::setPaused(bool ticked)
{
    if (isActive())
        m_state = ticked ? GeneratorState::Paused : GeneratorState::Running;
}

int GeneratorControl::ncaaIntervalMs(int cycleRateSeconds)
{
    // The largest whole number of seconds whose milliseconds fit an int: 2147483 gives 2147483000,
    // and 0 or less gives 1000.
    constexpr int longest = std::numeric_limits<int>::max() / 1000;
    return qBound(1, cycleRateSeconds, longest) * 1000;
}

} // namespace lumivane
