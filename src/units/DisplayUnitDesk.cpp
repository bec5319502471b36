/*
 * Answers each poll with an array of records: the unit's queued commands first, then the live
 * scores if it may have them, or one "nothing" record when there is neither. Connection events and
 * polls together keep the list of connected units in step.
 */
#include "units/DisplayUnitDesk.h"

#include "core/OperatorSettings.h"
#include "units/ConnectedUnitList.h"
#include "units/GeneratorStateView.h"
#include "units/UnitCommandQueue.h"
#include "units/UnitHealthStore.h"
#include "units/UnitRecords.h"

namespace lumivane {

DisplayUnitDesk::DisplayUnitDesk(Sources sources, const GeneratorStateView& generator, UnitHealthStore* health)
    : m_sources(sources), m_generator(generator), m_health(health)
{
}

void DisplayUnitDesk::connectionOpened(quint64, const QString& address)
{
    m_sources.connectedUnits.addConnection(address);
}

void DisplayUnitDesk::connectionClosed(quint64 connection, const QString& address)
{
    // The list is kept by address and by connection number, so both entries have to go.
    m_sources.connectedUnits.removeConnection(address);
    m_sources.connectedUnits.removeCaller(connection);
}

XmlRpcValue DisplayUnitDesk::check(quint64 connection, const QString& address, const QString& unitId)
{
    XmlRpcValue reply = XmlRpcValue::array();
    if (!unitId.isEmpty()) {
        m_sources.connectedUnits.setConnectionUnit(address, unitId);
        m_sources.connectedUnits.setCaller(connection, unitId);
        // Taking removes the commands from the queue, so a reply that gets lost loses them too.
        for (const UnitCommand& command : m_sources.commandQueue.takeFor(unitId, address))
            reply.append(UnitRecords::command(command, m_sources.screens));
        if (sendsLiveScoresTo(unitId))
            reply.append(
                UnitRecords::liveScores(m_sources.liveScores, m_sources.settings.CycleRate, m_generator.dualSession()));
    }
    if (reply.items().empty())
        reply.append(UnitRecords::nothing());
    if (m_health != nullptr && !unitId.isEmpty())
        m_health->recordCheck(unitId, address, reply);
    return reply;
}

bool DisplayUnitDesk::sendsLiveScoresTo(const QString& unitId) const
{
    // With no main unit set, any unit that names itself qualifies; otherwise only the main unit
    // does.
    const QString& mainUnit = m_sources.settings.UnitID;
    return m_generator.runningOrPaused() && !m_generator.ncaaMode() && (mainUnit.isEmpty() || unitId == mainUnit);
}

} // namespace lumivane
