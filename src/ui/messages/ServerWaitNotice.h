#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;

namespace lumivane {

class ServerRetryWait;

// "Waiting for the Kestrova server <name>… retrying in N s": counts a wait of an
// unattended start down and closes by itself (accepted) once the wait is over; Cancel
// (rejected) hands the start back to the operator.
class ServerWaitNotice : public QDialog {
    Q_OBJECT
public:
    explicit ServerWaitNotice(const ServerRetryWait& wait, QWidget* parent = nullptr);

private:
    void showWait();

    const ServerRetryWait& m_wait;
    QLabel* m_lblWaiting = nullptr;
    QTimer m_tick;
};

} // namespace lumivane
