#pragma once

namespace lumivane {

// Where the countdown hands what it produces: its screen, once TimerInfo holds it, to the
// main scoreboard unit, and the beeps of its last seconds on this PC.
class CountdownOutput {
public:
    virtual ~CountdownOutput() = default;
    virtual void queueCountdown() = 0;
    virtual void beep() = 0;
};

} // namespace lumivane
