/*
 * Answers the polling round's questions straight from the widgets, so each call sees what the
 * controls hold at that moment. The meet and event-group drop-downs carry IDs as item data, which
 * are looked up in the meet tables; showRow goes the other way and writes scores into a status
 * box. Generators count from 1.
 */
#include "ui/main/GeneratorRowsView.h"

#include "db/MeetTables.h"
#include "ui/main/GeneratorStatusBox.h"

#include <QCheckBox>
#include <QComboBox>

namespace lumivane {

GeneratorRowsView::GeneratorRowsView(const MeetTables& tables, Controls controls)
    : m_tables(tables), m_controls(controls)
{
}

const MeetRow* GeneratorRowsView::currentMeet() const
{
    // With nothing chosen, currentData() is an invalid QVariant; without the check, toInt() would
    // make it 0 and look up meet 0.
    const QVariant meetId = m_controls.meets->currentData();
    return meetId.isValid() ? m_tables.findMeet(meetId.toInt()) : nullptr;
}

const EventGroupRow* GeneratorRowsView::eventGroup(int generator) const
{
    const QVariant eventId = box(generator).eventGroupDropDown()->currentData();
    return eventId.isValid() ? m_tables.findEventGroup(eventId.toInt()) : nullptr;
}

PollingSelection GeneratorRowsView::selection() const
{
    PollingSelection selection;
    if (const MeetRow* meet = currentMeet())
        selection.meetId = meet->MeetID;
    for (int generator = 1; generator <= GeneratorCount; ++generator) {
        // Generator 1 fills slot 0. A generator with no group chosen or found leaves its slot as
        // constructed.
        if (const EventGroupRow* group = eventGroup(generator))
            selection.generators.at(generator - 1) = GeneratorChoice{group->EventID, group->NumEvents};
    }
    return selection;
}

SessionTexts GeneratorRowsView::sessions(int generator) const
{
    const QStringList texts = box(generator).sessionTexts();
    SessionTexts sessions;
    // value() gives an empty string past the end of the list, so a short list is no error.
    for (std::size_t i = 0; i < sessions.size(); ++i)
        sessions[i] = texts.value(qsizetype(i));
    return sessions;
}

bool GeneratorRowsView::dualEnabled() const
{
    return m_controls.dual->isChecked();
}

bool GeneratorRowsView::ncaaMode() const
{
    return m_controls.ncaa->isChecked();
}

bool GeneratorRowsView::eventDisplayed(int event, int generator) const
{
    return box(generator).eventDisplayed(event);
}

bool GeneratorRowsView::eventPaused(int event, int generator) const
{
    return box(generator).eventPaused(event);
}

void GeneratorRowsView::showRow(int event, int generator, const ScoreRowText& row)
{
    box(generator).showScore(event, row);
}

} // namespace lumivane
