#include "units/DisplayUnitDesk.h"

#include "app/SharedState.h"
#include "units/GeneratorStateView.h"
#include "units/UnitRecords.h"

namespace lumivane {

DisplayUnitDesk::DisplayUnitDesk(SharedState& state, const GeneratorStateView& generator)
    : m_state(state), m_generator(generator)
{
}

void DisplayUnitDesk::connectionOpened(const QString& address)
{
    m_state.connectedUnits.AddConnection(address);
}

void DisplayUnitDesk::connectionClosed(const QString& address)
{
    m_state.connectedUnits.RemoveConnection(address);
}

XmlRpcValue DisplayUnitDesk::check(const QString& address, const QString& unitId)
{
    XmlRpcValue reply = XmlRpcValue::array();
    if (!unitId.isEmpty()) {
        m_state.connectedUnits.SetConnectionUnit(address, unitId);
        for (const TUnitCommand& command : m_state.CommandQueue.takeFor(unitId))
            reply.append(UnitRecords::command(command, m_state));
        if (sendsLiveScoresTo(unitId))
            reply.append(UnitRecords::liveScores(m_state, m_generator.dualSession()));
    }
    if (reply.items().empty())
        reply.append(UnitRecords::nothing());
    return reply;
}

bool DisplayUnitDesk::sendsLiveScoresTo(const QString& unitId) const
{
    const QString& mainUnit = m_state.settings.UnitID;
    return m_generator.runningOrPaused() && !m_generator.ncaaMode()
        && (mainUnit.isEmpty() || unitId == mainUnit);
}

} // namespace lumivane
