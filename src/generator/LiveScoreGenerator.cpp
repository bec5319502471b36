/*
 * Connects the Start, Stop and pause controls of the main window to the generator. A click changes
 * m_control, and applyState then carries the new state to the buttons, the status panel, the
 * locked choices and the two timers. Start goes through GeneratorStart first, and a refusal ends
 * it before m_control is touched. While Timer1 runs, each tick hands the open database to the
 * poller for one round.
 */
#include "generator/LiveScoreGenerator.h"

#include "app/OperatorMessages.h"
#include "app/TfrmLVMain.h"
#include "generator/FindControl.h"

#include <QCheckBox>
#include <QPushButton>

namespace lumivane {

namespace {

QString primarySessionBox(int generator)
{
    return QStringLiteral("cboSession%1").arg(generator);
}

} // namespace

// The window is the QObject parent and so deletes this object. m_poller is built with m_rows,
// which therefore has to stay declared before it.
LiveScoreGenerator::LiveScoreGenerator(TfrmLVMain& window, const MonotonicClock& clock)
    : QObject(&window),
      m_window(window),
      m_rows(window),
      m_poller(window.state(), clock, m_rows),
      m_start(FindControl<QPushButton>(window, QStringLiteral("btnScoreStart"))),
      m_stop(FindControl<QPushButton>(window, QStringLiteral("btnScoreStop"))),
      m_pause(FindControl<QCheckBox>(window, QStringLiteral("chkPause"))),
      m_dual(FindControl<QCheckBox>(window, QStringLiteral("chkDual"))),
      m_ncaa(FindControl<QCheckBox>(window, QStringLiteral("chkNCAA")))
{
    QStringList locked{QStringLiteral("dblcboMeets"), QStringLiteral("chkDual"), QStringLiteral("dxbtnSetupUnits"),
                       QStringLiteral("dxbtnCountdown")};
    for (int generator = 1; generator <= GeneratorCount; ++generator) {
        locked << QStringLiteral("dblcboEvent%1").arg(generator);
        // The suffix is appended to the primary box's name: generator 2 with "y" gives
        // cboSession2y.
        for (const char* suffix : {"", "x", "y", "z"})
            locked << primarySessionBox(generator) + QLatin1String(suffix);
    }
    for (const QString& name : std::as_const(locked))
        m_lockedWhileActive << FindControl<QWidget>(window, name);

    // The check box is connected by clicked, which setChecked does not emit, so only a click
    // reaches chkPauseClick.
    connect(m_start, &QPushButton::clicked, this, &LiveScoreGenerator::btnScoreStartClick);
    connect(m_stop, &QPushButton::clicked, this, &LiveScoreGenerator::btnScoreStopClick);
    connect(m_pause, &QCheckBox::clicked, this, &LiveScoreGenerator::chkPauseClick);
    connect(&window.Timer1(), &QTimer::timeout, this, &LiveScoreGenerator::Timer1Timer);
}

void LiveScoreGenerator::btnScoreStartClick()
{
    Database* db = m_window.database();
    // A second Start, such as the queued one of startWhenShown after a click, ends here and leaves
    // the running generator as it is.
    if (!db || m_control.isActive())
        return;
    // The event groups as the server has them now: the rounds read their event counts.
    m_window.refreshEventGroups();
    // Runs before anything on the window is cleared, so after a refusal the boxes keep their
    // contents and the generator stays stopped.
    if (const std::optional<StartRefusal> refusal = GeneratorStart(*db, m_window.state()).run(startRequest())) {
        refuseStart(*refusal);
        return;
    }
    m_window.ClearGeneratorBoxes(1);
    m_window.ClearGeneratorBoxes(2);
    const bool ncaa = m_ncaa->isChecked();
    m_control.start(m_pause->isChecked(), ncaa);
    // The intervals are set before applyState, which is what starts the timers.
    m_window.Timer1().setInterval(GeneratorControl::PollingIntervalMs);
    if (ncaa) {
        m_window.state().NCAAIndex = 1;
        m_window.Timer4().setInterval(GeneratorControl::ncaaIntervalMs(m_window.state().settings.CycleRate));
    }
    applyState();
}

void LiveScoreGenerator::btnScoreStopClick()
{
    m_control.stop();
    applyState();
}

void LiveScoreGenerator::chkPauseClick()
{
    m_control.setPaused(m_pause->isChecked());
    applyState();
}

void LiveScoreGenerator::Timer1Timer()
{
    // Without a database the tick passes with no round, and the timer keeps running.
    if (Database* db = m_window.database())
        m_poller.runRound(*db);
}

void LiveScoreGenerator::startWhenShown()
{
    QMetaObject::invokeMethod(this, &LiveScoreGenerator::btnScoreStartClick, Qt::QueuedConnection);
}

StartRequest LiveScoreGenerator::startRequest() const
{
    StartRequest request;
    const PollingSelection selection = m_rows.selection();
    request.meetId = selection.meetId;
    request.dual = m_dual->isChecked();
    // Generators count from 1 and the array from 0. Entry 0 of a generator's sessions is its
    // primary one, the only one the request carries.
    for (int generator = 1; generator <= GeneratorCount; ++generator)
        request.generators.at(generator - 1) =
            GeneratorRequest{selection.generator(generator).eventId, m_rows.sessions(generator).at(0)};
    return request;
}

void LiveScoreGenerator::refuseStart(const StartRefusal& refusal)
{
    m_window.messages().showMessage(
        {QStringLiteral("Data Validation Error"), refusal.message, MessageIcon::Error});
    // The focus goes to the box the refusal names: focusGenerator 2 gives cboSession2.
    FindControl<QWidget>(m_window, primarySessionBox(refusal.focusGenerator))->setFocus();
}

// Derives everything from m_control and keeps no state of its own, so each handler calls it after
// its change.
void LiveScoreGenerator::applyState()
{
    const bool active = m_control.isActive();
    m_start->setVisible(!active);
    m_stop->setVisible(active);
    m_window.showGeneratorStatus(m_control.state());
    // Generator 2's box as a whole stays enabled or disabled by the dual box.
    for (QWidget* choice : std::as_const(m_lockedWhileActive))
        choice->setEnabled(!m_control.choicesLocked());

    // A timer already running keeps its rhythm: pausing never restarts the NCAA cycle.
    for (const auto& [timer, on] : {std::pair{&m_window.Timer1(), m_control.pollingTimerOn()},
                                    std::pair{&m_window.Timer4(), m_control.ncaaTimerOn()}}) {
        if (!on)
            timer->stop();
        else if (!timer->isActive())
            timer->start();
    }
}

} // namespace lumivane
