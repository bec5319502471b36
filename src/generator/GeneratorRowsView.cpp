#include "generator/GeneratorRowsView.h"

#include "app/TfrmLVMain.h"
#include "generator/FindControl.h"

#include <QCheckBox>
#include <QLineEdit>

namespace lumivane {

namespace {

template <typename T>
T* rowControl(const QObject& window, const char* base, int event, int generator)
{
    return FindControl<T>(window, QStringLiteral("%1%2%3").arg(QLatin1String(base)).arg(event).arg(generator));
}

} // namespace

GeneratorRowsView::GeneratorRowsView(TfrmLVMain& window)
    : m_window(window),
      m_dual(FindControl<QCheckBox>(window, QStringLiteral("chkDual"))),
      m_ncaa(FindControl<QCheckBox>(window, QStringLiteral("chkNCAA")))
{
    for (int event = 1; event <= MaxEvents; ++event) {
        for (int generator = 1; generator <= GeneratorCount; ++generator) {
            m_rows.at(event, generator) = Row{rowControl<QCheckBox>(window, "chkEvent", event, generator),
                                              rowControl<QCheckBox>(window, "chkPause", event, generator),
                                              rowControl<QLineEdit>(window, "EditNum", event, generator),
                                              rowControl<QLineEdit>(window, "EditScore", event, generator),
                                              rowControl<QLineEdit>(window, "EditWait", event, generator)};
        }
    }
}

PollingSelection GeneratorRowsView::selection() const
{
    PollingSelection selection;
    if (const MeetRow* meet = m_window.currentMeet())
        selection.meetId = meet->MeetID;
    for (int generator = 1; generator <= GeneratorCount; ++generator) {
        if (const EventGroupRow* group = m_window.eventGroup(generator))
            selection.generators.at(generator - 1) = GeneratorChoice{group->EventID, group->NumEvents};
    }
    return selection;
}

SessionTexts GeneratorRowsView::sessions(int generator) const
{
    const QStringList texts = m_window.sessionTexts(generator);
    SessionTexts sessions;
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
    return m_rows.at(event, generator).display->isChecked();
}

bool GeneratorRowsView::eventPaused(int event, int generator) const
{
    return m_rows.at(event, generator).pause->isChecked();
}

void GeneratorRowsView::showRow(int event, int generator, const ScoreRowText& row)
{
    const Row& controls = m_rows.at(event, generator);
    controls.comp->setText(row.comp);
    controls.score->setText(row.score);
    controls.waiting->setText(row.waiting);
}

} // namespace lumivane
