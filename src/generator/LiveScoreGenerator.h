#pragma once

#include "generator/GeneratorControl.h"
#include "generator/GeneratorRowsView.h"
#include "generator/GeneratorStart.h"
#include "generator/ScoreQueuePoller.h"

#include <QList>
#include <QObject>

class QCheckBox;
class QPushButton;

namespace lumivane {

class MonotonicClock;
class TfrmLVMain;

// The live-score generator in the main window: Start, Stop and "Pause Scoreboard
// Display", the status panel, the locking of the choices while it runs, and the polling
// timer's rounds. The NCAA cycle timer is started and stopped here; its screens are
// another part's.
class LiveScoreGenerator : public QObject {
    Q_OBJECT
public:
    LiveScoreGenerator(TfrmLVMain& window, const MonotonicClock& clock);

    const GeneratorControl& control() const { return m_control; }

    void btnScoreStartClick();
    void btnScoreStopClick();
    void chkPauseClick();
    // One polling round (Timer1).
    void Timer1Timer();
    // Presses Start once the event loop runs, after the window has been shown: the
    // unattended start of a scoreboard PC.
    void startWhenShown();

private:
    StartRequest startRequest() const;
    void refuseStart(const StartRefusal& refusal);
    void applyState();

    TfrmLVMain& m_window;
    GeneratorRowsView m_rows;
    ScoreQueuePoller m_poller;
    GeneratorControl m_control;
    QPushButton* m_start;
    QPushButton* m_stop;
    QCheckBox* m_pause;
    QCheckBox* m_dual;
    QCheckBox* m_ncaa;
    QList<QWidget*> m_lockedWhileActive;
};

} // namespace lumivane
