/*
 * At each tick of the NCAA timer, picks the next event or team screen, builds it into the shared
 * screen records and queues it for display. showNextScreen takes the mode from the checked menu
 * action, asks nextNcaaScreen for a choice and lets the matching builder fill the record before
 * the command is queued and logged. The timer is neither started nor stopped here.
 */
#include "ui/NcaaScreenCycle.h"

#include "core/LiveScoreState.h"
#include "core/LogKinds.h"
#include "core/OperatorSettings.h"
#include "core/ScreenRecords.h"
#include "db/MeetTables.h"
#include "generator/NcaaEventScreenBuilder.h"
#include "generator/NcaaTeamScreenBuilder.h"
#include "ui/GeneratorRowsView.h"
#include "units/DisplayCommands.h"

#include <QAction>
#include <QActionGroup>
#include <QTimer>

namespace lumivane {

NcaaScreenCycle::NcaaScreenCycle(Controls controls, Context context, QObject* parent)
    : QObject(parent), m_controls(controls), m_context(std::move(context))
{
    // Each show mode, when chosen, checks itself and unchecks the other two.
    auto* modes = new QActionGroup(this);
    modes->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (QAction* mode : {m_controls.both, m_controls.eventsOnly, m_controls.teamOnly})
        modes->addAction(mode);
    connect(&m_context.ncaaTimer, &QTimer::timeout, this, &NcaaScreenCycle::showNextScreen);
}

std::optional<NcaaShowMode> NcaaScreenCycle::showMode() const
{
    if (m_controls.eventsOnly->isChecked())
        return NcaaShowMode::EventsOnly;
    if (m_controls.teamOnly->isChecked())
        return NcaaShowMode::TeamsOnly;
    if (m_controls.both->isChecked())
        return NcaaShowMode::EventsAndTeams;
    // An exclusive group may still have no checked action until one is chosen, so callers must
    // handle the empty result.
    return std::nullopt;
}

void NcaaScreenCycle::showNextScreen()
{
    Database* db = m_context.database();
    const MeetRow* meet = m_context.view.currentMeet();
    const EventGroupRow* group = m_context.view.eventGroup(1);
    const std::optional<NcaaShowMode> mode = showMode();
    // Without a database, meet, event group or mode there is nothing to build from; the tick ends
    // before any screen record is touched, and the next one tries again.
    if (!db || !meet || !group || !mode)
        return;

    const NcaaScreenChoice choice = nextNcaaScreen(*mode, group->NumEvents, m_context.liveScores);
    switch (choice.kind) {
    case NcaaScreenChoice::Kind::Nothing:
        return;
    case NcaaScreenChoice::Kind::EventScreen:
        NcaaEventScreenBuilder(*db, m_context.liveScores)
            .build(meet->MeetID, *group, choice.event, m_context.screens.ncaaEvent);
        m_context.commands.queueNcaaEvent();
        m_context.log.record(LogKinds::NcaaEventScreen, {{"unit", m_context.settings.UnitID},
                                                         {"team", m_context.screens.ncaaEvent.Team},
                                                         {"event", m_context.screens.ncaaEvent.EvName}});
        return;
    case NcaaScreenChoice::Kind::TeamScreen:
        NcaaTeamScreenBuilder(*db).build(meet->MeetID, *group, m_context.view.sessions(1).at(0),
                                         m_controls.synchronize->isChecked(), m_context.screens.results);
        // The team screen goes out through the results record and the results command, addressed
        // to this unit's ID; the event screen has a record and a command of its own.
        m_context.commands.queueResults(m_context.settings.UnitID);
        m_context.log.record(LogKinds::NcaaTeamScreen, {{"unit", m_context.settings.UnitID},
                                                        {"title", m_context.screens.results.Title},
                                                        {"synchronized", m_controls.synchronize->isChecked()}});
        return;
    }
}

} // namespace lumivane
