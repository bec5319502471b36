#pragma once

#include "results/ResultComputation.h"
#include "results/ResultScreenCycle.h"

#include <QList>
#include <QTimer>
#include <QWidget>

class QListWidget;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace lumivane {

class Database;
class DisplayCommands;
struct ResultsScreen;

// What the queue shows its screens through.
struct ResultQueueServices {
    Database& meet;            // the meet database the requests are computed from, only read
    DisplayCommands& commands; // queues each screen (1022) for the line's unit
    ResultsScreen& screen;     // the results screen the display units read when polled
};

// The results window's queue of result request lines with Add, Remove and the move buttons,
// the time between screens, Start, Stop, Clear and Close, and the cycle: while it runs,
// Timer1 shows the queue's screens on the display units one by one, round and round until
// Stop. What a line says is the window's business; Add, Clear and Close are its to carry out.
class ResultQueuePanel : public QWidget {
    Q_OBJECT
public:
    // `queueingControls`: the window's own controls that queue lines (Add Each Event), locked
    // with the queue's while the cycle runs.
    ResultQueuePanel(ResultQueueServices services, QList<QWidget*> queueingControls, QWidget* parent = nullptr);

    // Appends a line and selects it; lines selected before stay selected.
    void appendLine(const QString& line);
    // Up and Down can be used when exactly one line is selected and the cycle is stopped.
    void updateMoveButtons();

    // One screen of the cycle (the Timer1 tick). An error computing the request stops the
    // cycle with the queue still running and passes on to the application's handler.
    void showNextScreen();
    QTimer& cycleTimer() { return m_timer1; }
    bool isRunning() const { return m_running; }

Q_SIGNALS:
    void addClicked();
    void clearClicked();
    void closeClicked();
    // A result screen of `request` was queued for `unitId` (empty: every unit).
    void screenQueued(const QString& request, const ResultsScreen& screen, const QString& unitId);

private:
    void removeLines();
    void moveLine(int step);
    void start();
    void stop();
    void lockWhileRunning(bool running);

    ResultQueueServices m_services;
    ResultComputation m_computation;
    ResultScreenCycle m_cycle;
    QTimer m_timer1;
    bool m_running = false;
    QList<QWidget*> m_queueingControls;

    QPushButton* m_btnAdd = nullptr;
    QPushButton* m_btnRemove = nullptr;
    QToolButton* m_sbtnUp = nullptr;
    QToolButton* m_sbtnDown = nullptr;
    QListWidget* m_lstQueue = nullptr;
    QSpinBox* m_spinTime = nullptr;
    QPushButton* m_btnStart = nullptr;
    QPushButton* m_btnStop = nullptr;
    QPushButton* m_btnClear = nullptr;
    QPushButton* m_btnClose = nullptr;
};

} // namespace lumivane
