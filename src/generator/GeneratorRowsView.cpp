/*
 * Answers the polling round's questions from the main window's current controls and passes score
 * rows back to it. The choices are read anew on each call and nothing is cached but the two check
 * box pointers, so a change by the operator shows at the next call. Event rows are reached through
 * the box of their generator.
 */
#include "generator/GeneratorRowsView.h"

#include "app/GeneratorStatusBox.h"
#include "app/TfrmLVMain.h"
#include "generator/FindControl.h"

#include <QCheckBox>

namespace lumivane {

// FindControl throws std::logic_error when a box is missing, so the window must have created and
// named both before this view is built.
GeneratorRowsView::GeneratorRowsView(TfrmLVMain& window)
    : m_window(window),
      m_dual(FindControl<QCheckBox>(window, QStringLiteral("chkDual"))),
      m_ncaa(FindControl<QCheckBox>(window, QStringLiteral("chkNCAA")))
{
}

PollingSelection GeneratorRowsView::selection() const
{
    PollingSelection selection;
    if (const MeetRow* meet = m_window.currentMeet())
        selection.meetId = meet->MeetID;
    for (int generator = 1; generator <= GeneratorCount; ++generator) {
        // A generator without a chosen group keeps its default choice. Generators count from 1,
        // their slots from 0.
        if (const EventGroupRow* group = m_window.eventGroup(generator))
            selection.generators.at(generator - 1) = GeneratorChoice{group->EventID, group->NumEvents};
    }
    return selection;
}

SessionTexts GeneratorRowsView::sessions(int generator) const
{
    const QStringList texts = m_window.sessionTexts(generator);
    SessionTexts sessions;
    // value() gives an empty text past the end of the list, so a short list leaves the remaining
    // sessions empty.
    for (std::size_t i = 0; i < sessions.size(); ++i)
        sessions[i] = texts.value(qsizetype(i));
    return sessions;
}

bool GeneratorRowsView::dualEnabled() const
{
    return m_dual->isChecked();
}

bool GeneratorRowsView::ncaaMode() const
{
    return m_ncaa->isChecked();
}

bool GeneratorRowsView::eventDisplayed(int event, int generator) const
{
    return m_window.generatorBox(generator).eventDisplayed(event);
}

bool GeneratorRowsView::eventPaused(int event, int generator) const
{
    return m_window.generatorBox(generator).eventPaused(event);
}

void GeneratorRowsView::showRow(int event, int generator, const ScoreRowText& row)
{
    m_window.generatorBox(generator).showScore(event, row);
}

} // namespace lumivane
