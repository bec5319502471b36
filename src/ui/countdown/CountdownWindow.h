#pragma once

#include "core/CountdownTimer.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace lumivane {

class CountdownOutput;
class MonotonicClock;
struct CountdownScreen;

// "Countdown Timer": the operator sets a countdown, its message and an optional restart
// period, and runs it on the scoreboards. The counting is CountdownTimer's; the window shows
// its state and cannot be closed while it counts.
class CountdownWindow : public QDialog {
    Q_OBJECT
public:
    CountdownWindow(const MonotonicClock& clock, CountdownScreen& timerInfo, CountdownOutput& output,
                    QWidget* parent = nullptr);

    CountdownTimer& countdown() { return m_countdown; }

    void reject() override;

private:
    QWidget* buildLengths();
    QWidget* buildTimeRemaining();
    QWidget* buildMessages();
    QWidget* buildButtons();
    void applySetup();
    void startCounting();
    void showCounting(bool counting);
    void applyRestartChoice();

    CountdownTimer m_countdown;
    QSpinBox* m_editMinutes1 = nullptr;
    QSpinBox* m_editSeconds1 = nullptr;
    QCheckBox* m_chkRestart = nullptr;
    QSpinBox* m_editMinutes2 = nullptr;
    QSpinBox* m_editSeconds2 = nullptr;
    QList<QLabel*> m_restartLabels; // "Min" and "Sec" of the restart period
    QGroupBox* m_grpTime = nullptr;
    QLabel* m_lblRemain = nullptr;
    QTabWidget* m_pgCountdown = nullptr;
    QWidget* m_tabCountdown = nullptr;
    QPlainTextEdit* m_memCountdown = nullptr;
    QPlainTextEdit* m_memRestart = nullptr;
    QPushButton* m_btnStart = nullptr;
    QPushButton* m_btnStop = nullptr;
    QToolButton* m_sbtnClose = nullptr;
};

} // namespace lumivane
