#pragma once

#include "generator/GeneratorControl.h"
#include "generator/GeneratorStart.h"
#include "generator/PollingWorker.h"
#include "generator/ScoreQueuePoller.h"
#include "generator/ShownScoresLog.h"
#include "units/GeneratorStateView.h"

#include <QList>
#include <QObject>
#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

namespace lumivane {

class Database;
class EventLog;
class GeneratorStatusBox;
class MonotonicClock;
class OperatorMessages;
class WallClock;
struct LiveScoreState;
struct OperatorSettings;

// The live-score generator in the main window: Start, Stop and "Pause Scoreboard
// Display", the status panel, the locking of the choices while it runs, and the polling
// timer's rounds. The only place that shows Start or Stop and sets the polling interval.
// The NCAA cycle timer is started and stopped here; its screens are NcaaScreenCycle's.
class LiveScoreGenerator : public QObject, public GeneratorStateView {
    Q_OBJECT
public:
    // The main window's controls this part drives or reads.
    struct Controls {
        QPushButton* start = nullptr; // btnScoreStart
        QPushButton* stop = nullptr;  // btnScoreStop, in the same place
        QCheckBox* pause = nullptr;   // chkPause
        QCheckBox* dual = nullptr;    // chkDual
        QCheckBox* ncaa = nullptr;    // chkNCAA
        QLabel* status = nullptr;     // grpStatus
        std::array<GeneratorStatusBox*, GeneratorCount> generators{};
        // Disabled while the generator runs or is paused.
        QList<QWidget*> lockedWhileActive;
    };
    // What the part works with besides the controls.
    struct Context {
        std::function<Database*()> database; // the open meet database, or null
        OperatorMessages& messages;
        LiveScoreState& liveScores;
        const OperatorSettings& settings;
        const MonotonicClock& clock;
        PollingView& view;
        QTimer& pollingTimer; // Timer1
        QTimer& ncaaTimer;    // Timer4
        // The venue log: Start, Stop, Pause, failed rounds and every score shown.
        EventLog& log;
        const WallClock& wallClock;
    };

    LiveScoreGenerator(Controls controls, Context context, QObject* parent = nullptr);

    const GeneratorControl& control() const { return m_control; }

    // GeneratorStateView: what "check" needs to know at reply time.
    bool runningOrPaused() const override { return m_control.isActive(); }
    bool ncaaMode() const override;
    bool dualSession() const override;

    void start();
    void stop();
    void applyPauseChoice();
    // One polling round (Timer1): its statements run on the polling thread and its result is
    // applied here when they are done. Asked for while a round is in flight, it follows that
    // round.
    void runPollingRound();
    // Presses Start once the event loop runs, after the window has been shown: the
    // unattended start of a scoreboard PC.
    void startWhenShown();

Q_SIGNALS:
    // Start was pressed: the event groups are to be read again before the choices are
    // taken (the rounds read their event counts).
    void aboutToStart();
    // A polling round's result has been applied to the slots and the rows.
    void roundApplied();
    // Started, stopped, paused or resumed.
    void stateChanged();

private:
    StartRequest startRequest() const;
    void refuseStart(const StartRefusal& refusal);
    void applyState();
    void showStatus(GeneratorState state);
    void applyRound(const RoundResult& result);
    void recordStart();

    Controls m_controls;
    Context m_context;
    ScoreQueuePoller m_poller;
    GeneratorControl m_control;
    ShownScoresLog m_shownScores;
    PollingWorker m_worker;
    bool m_roundWaiting = false; // asked for while one was in flight
};

} // namespace lumivane
