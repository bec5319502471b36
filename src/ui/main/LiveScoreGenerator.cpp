/*
 * Joins the Start, Stop and Pause controls, the state in m_control and the polling rounds. Each
 * operator action changes m_control first and then calls applyState(), which brings buttons,
 * status panel, locked choices and both timers into line with it. The polling timer leads to
 * runPollingRound(), which hands a plan to the worker; the result returns through applyRound(), is
 * applied by the poller and is announced with roundApplied(). At most one round is in flight, and
 * m_roundWaiting remembers that another was asked for.
 */
#include "ui/main/LiveScoreGenerator.h"

#include "core/LiveScoreState.h"
#include "core/LogKinds.h"
#include "core/OperatorMessages.h"
#include "core/OperatorSettings.h"
#include "db/Database.h"
#include "ui/main/GeneratorStatusBox.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace lumivane {

// The poller and the score log are built from members of m_context, so m_context must stay
// declared before them in the class: members are initialised in declaration order, whatever the
// order of this list.
LiveScoreGenerator::LiveScoreGenerator(Controls controls, Context context, QObject* parent)
    : QObject(parent), m_controls(std::move(controls)), m_context(std::move(context)),
      m_poller(m_context.liveScores, m_context.settings, m_context.clock, m_context.view),
      m_shownScores(m_context.log, m_context.liveScores, m_context.clock, m_context.wallClock)
{
    connect(m_controls.start, &QPushButton::clicked, this, &LiveScoreGenerator::start);
    connect(m_controls.stop, &QPushButton::clicked, this, &LiveScoreGenerator::stop);
    // clicked() comes from the operator and not from setChecked(), so a box set by the program
    // changes nothing until start() or this slot reads it.
    connect(m_controls.pause, &QCheckBox::clicked, this, &LiveScoreGenerator::applyPauseChoice);
    connect(&m_context.pollingTimer, &QTimer::timeout, this, &LiveScoreGenerator::runPollingRound);
    connect(&m_worker, &PollingWorker::roundFinished, this, &LiveScoreGenerator::applyRound);
    m_context.pollingTimer.setInterval(GeneratorControl::PollingIntervalMs);
    // Brings the window to the initial state, so the controls agree with m_control before the
    // first click.
    applyState();
}

bool LiveScoreGenerator::ncaaMode() const
{
    return m_controls.ncaa->isChecked();
}

bool LiveScoreGenerator::dualSession() const
{
    return m_controls.dual->isChecked();
}

void LiveScoreGenerator::start()
{
    Database* db = m_context.database();
    // A paused generator is active too, so Start does nothing then; resuming goes through the
    // Pause box.
    if (!db || m_control.isActive())
        return;
    Q_EMIT aboutToStart();
    // The request is built only after aboutToStart() has been handled by directly connected slots,
    // so it sees what they updated. A refusal returns before the rows are cleared or m_control is
    // touched, and the generator stays stopped.
    if (const std::optional<StartRefusal> refusal = GeneratorStart(*db, m_context.liveScores).run(startRequest())) {
        refuseStart(*refusal);
        return;
    }
    // Clears the second box as well when the dual box is off, so no scores of an earlier dual run
    // remain in it.
    for (GeneratorStatusBox* box : m_controls.generators)
        box->clearRows();
    m_poller.restart();
    const bool ncaa = ncaaMode();
    // With the Pause box already checked, the generator can go straight from Stopped to Paused.
    m_control.start(m_controls.pause->isChecked(), ncaa);
    if (ncaa) {
        // Index and interval are set before applyState() below starts the NCAA timer, so its first
        // cycle already uses them.
        m_context.liveScores.ncaaIndex = 1;
        m_context.ncaaTimer.setInterval(GeneratorControl::ncaaIntervalMs(m_context.settings.CycleRate));
    }
    // Has to follow m_control.start(), because the entry's "paused" value is read from the new
    // state.
    recordStart();
    m_shownScores.generatorStarted();
    applyState();
}

void LiveScoreGenerator::stop()
{
    // Pressing Stop on a stopped generator writes no second entry; the state and the controls are
    // simply set again.
    if (m_control.isActive()) {
        m_context.log.record(LogKinds::GeneratorStop);
        m_shownScores.generatorStopped();
    }
    m_control.stop();
    applyState();
}

void LiveScoreGenerator::applyPauseChoice()
{
    const GeneratorState before = m_control.state();
    m_control.setPaused(m_controls.pause->isChecked());
    // The state is compared, not the box, so a click that leaves the state as it was is not logged
    // as a pause or a resume.
    if (m_control.state() != before)
        m_context.log.record(m_control.state() == GeneratorState::Paused ? LogKinds::GeneratorPause
                                                                         : LogKinds::GeneratorResume);
    applyState();
}

void LiveScoreGenerator::runPollingRound()
{
    Database* db = m_context.database();
    if (!db)
        return;
    // Requests during a round collapse into one flag: three timer ticks while a slow round runs
    // bring one further round, not three. No plan is taken until the worker is free.
    if (m_worker.busy()) {
        m_roundWaiting = true;
        return;
    }
    m_worker.runRound(db->target(), m_poller.nextPlan());
}

void LiveScoreGenerator::applyRound(const RoundResult& result)
{
    // A round asked for meanwhile follows, unless Stop or Pause came in between.
    if (std::exchange(m_roundWaiting, false) && m_control.pollingTimerOn())
        QMetaObject::invokeMethod(this, &LiveScoreGenerator::runPollingRound, Qt::QueuedConnection);
    // The scores taken are marked already: the result is applied even after Stop, as if the
    // round had ended just before it. A database error goes on to the application's handler.
    m_shownScores.roundFinished(result);
    // Recorded before apply(), so the entry exists however apply() then deals with the failed
    // result.
    if (result.failure)
        m_context.log.record(LogKinds::RoundFailed,
                             {{"code", int(result.failure->code())}, {"error", result.failure->message()}});
    m_poller.apply(result);
    // Comes after apply(), so that receivers such as LivePageFeed::update() read the new scores
    // and not those of the round before.
    Q_EMIT roundApplied();
}

void LiveScoreGenerator::startWhenShown()
{
    QMetaObject::invokeMethod(this, &LiveScoreGenerator::start, Qt::QueuedConnection);
}

void LiveScoreGenerator::recordStart()
{
    const PollingSelection selection = m_context.view.selection();
    const int generators = dualSession() ? 2 : 1;
    QJsonArray chosen;
    for (int generator = 1; generator <= generators; ++generator) {
        const SessionTexts sessions = m_context.view.sessions(generator);
        QJsonArray additional;
        // Index 0 is the primary session, logged on its own below. Empty texts are left out: "1",
        // "2", "", "4" gives primary "1" and additional "2" and "4".
        for (std::size_t i = 1; i < sessions.size(); ++i) {
            if (!sessions.at(i).isEmpty())
                additional.append(sessions.at(i));
        }
        chosen.append(
            QJsonObject{{QStringLiteral("generator"), generator},
                        {QStringLiteral("eventGroup"), selection.generator(generator).eventId},
                        {QStringLiteral("title"), m_context.liveScores.headings.at(std::size_t(generator - 1)).Title},
                        {QStringLiteral("primarySession"), sessions.at(0)},
                        {QStringLiteral("additionalSessions"), additional}});
    }
    m_context.log.record(LogKinds::GeneratorStart, {{"meet", selection.meetId},
                                                    {"dual", dualSession()},
                                                    {"ncaa", ncaaMode()},
                                                    {"paused", m_control.state() == GeneratorState::Paused},
                                                    {"generators", chosen}});
}

StartRequest LiveScoreGenerator::startRequest() const
{
    StartRequest request;
    const PollingSelection selection = m_context.view.selection();
    request.meetId = selection.meetId;
    request.dual = dualSession();
    // Fills the entry of every generator even when the dual box is off; request.dual tells whether
    // the second one counts. recordStart() differs here and lists only the generators in use.
    for (int generator = 1; generator <= GeneratorCount; ++generator)
        request.generators.at(generator - 1) =
            GeneratorRequest{selection.generator(generator).eventId, m_context.view.sessions(generator).at(0)};
    return request;
}

void LiveScoreGenerator::refuseStart(const StartRefusal& refusal)
{
    m_context.messages.showMessage({QStringLiteral("Data Validation Error"), refusal.message, MessageIcon::Error});
    // focusGenerator counts from 1 and the array from 0. A value outside 1 ... GeneratorCount
    // would make at() throw.
    m_controls.generators.at(refusal.focusGenerator - 1)->focusPrimarySession();
}

void LiveScoreGenerator::applyState()
{
    const bool active = m_control.isActive();
    m_controls.start->setVisible(!active);
    m_controls.stop->setVisible(active);
    showStatus(m_control.state());
    // Generator 2's box as a whole stays enabled or disabled by the dual box.
    for (QWidget* choice : std::as_const(m_controls.lockedWhileActive))
        choice->setEnabled(!m_control.choicesLocked());

    // A timer already running keeps its rhythm: pausing never restarts the NCAA cycle.
    for (const auto& [timer, on] : {std::pair{&m_context.pollingTimer, m_control.pollingTimerOn()},
                                    std::pair{&m_context.ncaaTimer, m_control.ncaaTimerOn()}}) {
        // QTimer::start() on a running timer begins its interval again: with 2000 of 3000 ms gone,
        // the next timeout would come after another 3000 ms instead of 1000. Hence the isActive()
        // test.
        if (!on)
            timer->stop();
        else if (!timer->isActive())
            timer->start();
    }
    // Sent last, when state, controls and timers agree. It also follows calls that changed
    // nothing, such as a second Stop, so receivers must cope with an unchanged state.
    Q_EMIT stateChanged();
}

void LiveScoreGenerator::showStatus(GeneratorState state)
{
    struct Look {
        const char* caption;
        QColor background;
        QColor text;
    };
    // Anything other than Running or Paused is shown as Stopped.
    const Look look = state == GeneratorState::Running  ? Look{"Running", QColor(0x32, 0xcd, 0x32), Qt::black}
                      : state == GeneratorState::Paused ? Look{"Paused", Qt::yellow, Qt::black}
                                                        : Look{"Stopped", Qt::red, Qt::white};
    QLabel* panel = m_controls.status;
    panel->setText(QString::fromLatin1(look.caption));
    // Works on a copy of the panel's palette, so the colour roles not set here keep their values.
    QPalette colours = panel->palette();
    colours.setColor(QPalette::Window, look.background);
    colours.setColor(QPalette::WindowText, look.text);
    panel->setPalette(colours);
}

} // namespace lumivane
