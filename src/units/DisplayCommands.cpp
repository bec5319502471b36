#include "units/DisplayCommands.h"

#include "app/SharedState.h"

#include <algorithm>

namespace lumivane {

DisplayCommands::DisplayCommands(SharedState& state) : m_state(state) {}

void DisplayCommands::QueueCommand(int code, const QString& unitId, const QString& fileName)
{
    m_state.CommandQueue.queue(code, unitId, fileName, m_state.connectedUnits.unitIds());
}

void DisplayCommands::QueueCountdown()
{
    QueueCommand(CommandCode::Countdown, m_state.settings.UnitID);
}

void DisplayCommands::QueueResults(const QString& unitId)
{
    QueueCommand(CommandCode::Results, unitId);
}

void DisplayCommands::QueueNCAAEvent()
{
    QueueCommand(CommandCode::NCAAEvent, m_state.settings.UnitID);
}

void DisplayCommands::QueueClear(const QString& unitId)
{
    QueueCommand(CommandCode::ClearGraphics, unitId);
}

void DisplayCommands::QueueRestartAdCycle()
{
    QueueCommand(CommandCode::RestartAdCycle, m_state.settings.UnitID);
}

void DisplayCommands::QueueGraphic(const QString& typed)
{
    if (typed.trimmed().isEmpty())
        return;
    QueueCommand(CommandCode::ShowGraphic, m_state.settings.UnitID, graphicFileName(typed));
}

QString DisplayCommands::graphicFileName(const QString& typed)
{
    const qsizetype lastSeparator = std::max(typed.lastIndexOf(QLatin1Char('\\')), typed.lastIndexOf(QLatin1Char('/')));
    const qsizetype dot = typed.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = dot > lastSeparator && dot < typed.size() - 1;
    if (hasExtension)
        return typed;
    return typed.endsWith(QLatin1Char('.')) ? typed + QStringLiteral("BMP") : typed + QStringLiteral(".BMP");
}

} // namespace lumivane
