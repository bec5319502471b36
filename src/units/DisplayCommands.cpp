/*
 * Turns the operator's actions into numbered commands on the queue. The named operations all go
 * through queueCommand(), which passes along the list of connected units as it stands at that
 * moment. The queue, the list and the settings are held by reference and must outlive this object.
 */
#include "units/DisplayCommands.h"

#include "core/OperatorSettings.h"
#include "units/ConnectedUnitList.h"
#include "units/UnitCommandQueue.h"

#include <algorithm>

namespace lumivane {

DisplayCommands::DisplayCommands(UnitCommandQueue& queue, const ConnectedUnitList& units,
                                 const OperatorSettings& settings)
    : m_queue(queue), m_units(units), m_settings(settings)
{
}

void DisplayCommands::queueCommand(int code, const QString& unitId, const QString& fileName)
{
    m_queue.queue(code, unitId, fileName, m_units.everyUnitIds());
}

void DisplayCommands::queueCountdown()
{
    queueCommand(CommandCode::Countdown, m_settings.UnitID);
}

void DisplayCommands::queueResults(const QString& unitId)
{
    queueCommand(CommandCode::Results, unitId);
}

void DisplayCommands::queueNcaaEvent()
{
    queueCommand(CommandCode::NCAAEvent, m_settings.UnitID);
}

void DisplayCommands::queueClear(const QString& unitId)
{
    queueCommand(CommandCode::ClearGraphics, unitId);
}

void DisplayCommands::queueRestartAdCycle()
{
    queueCommand(CommandCode::RestartAdCycle, m_settings.UnitID);
}

void DisplayCommands::queueGraphic(const QString& typed)
{
    if (typed.trimmed().isEmpty())
        return;
    queueCommand(CommandCode::ShowGraphic, m_settings.UnitID, graphicFileName(typed));
}

QString DisplayCommands::graphicFileName(const QString& typed)
{
    const qsizetype lastSeparator = std::max(typed.lastIndexOf(QLatin1Char('\\')), typed.lastIndexOf(QLatin1Char('/')));
    const qsizetype dot = typed.lastIndexOf(QLatin1Char('.'));
    // The dot must follow the last separator and not end the name. "a.b/logo" has its dot at 1 and
    // its separator at 3, so it becomes "a.b/logo.BMP". With neither present both positions are
    // -1, and the strict comparison reports no extension.
    const bool hasExtension = dot > lastSeparator && dot < typed.size() - 1;
    if (hasExtension)
        return typed;
    return typed.endsWith(QLatin1Char('.')) ? typed + QStringLiteral("BMP") : typed + QStringLiteral(".BMP");
}

} // namespace lumivane
