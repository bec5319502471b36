#pragma once

#include "core/CountdownOutput.h"

namespace lumivane {

class DisplayCommands;

// The countdown's output in the program: command 1021 for the main scoreboard unit through
// the display-unit queue, and the platform's beep.
class CountdownQueue : public CountdownOutput {
public:
    explicit CountdownQueue(DisplayCommands& commands);

    void queueCountdown() override;
    void beep() override;

private:
    DisplayCommands& m_commands;
};

} // namespace lumivane
