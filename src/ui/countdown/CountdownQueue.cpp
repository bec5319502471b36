/*
 * Forwards output calls at once, keeping no state but the reference to the commands object, which
 * must outlive it.
 */
#include "ui/countdown/CountdownQueue.h"

#include "units/DisplayCommands.h"

#include <QApplication>

namespace lumivane {

CountdownQueue::CountdownQueue(DisplayCommands& commands) : m_commands(commands)
{
}

void CountdownQueue::queueCountdown()
{
    m_commands.queueCountdown();
}

void CountdownQueue::beep()
{
    QApplication::beep();
}

} // namespace lumivane
