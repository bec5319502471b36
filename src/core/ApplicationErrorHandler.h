#pragma once

#include "core/OperatorMessages.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <exception>
#include <functional>

namespace lumivane {

class EventLog;
class ProgramRestart;

// The one place where errors that escaped an event handler end up. A lost connection to
// the database server stops the timers that would use it, tells the operator, starts a
// fresh instance of the program and ends this one; any other error is shown and the
// program carries on where the failing handler left it.
class ApplicationErrorHandler {
public:
    // How long the lost-connection message waits for a click on a PC started unattended.
    static constexpr int UnattendedMessageSeconds = 15;

    ApplicationErrorHandler(OperatorMessages& messages, ProgramRestart& restart,
                            std::function<QString()> applicationTitle, std::function<QString()> serverName);

    // The program was started unattended (--start) and must resume by itself after a lost
    // connection: the message closes on its own and the successor starts unattended too, on
    // the same primary session (`primarySession` empty: none was asked for).
    void setUnattended(bool unattended, const QString& primarySession = {})
    {
        m_unattended = unattended;
        m_primarySession = primarySession;
    }

    // The venue log that learns of a lost connection, with its error.
    void recordTo(EventLog& log) { m_log = &log; }

    // A timer to stop once the server connection is lost (polling, NCAA cycle, result
    // screens). Timers destroyed in the meantime are skipped.
    void stopOnConnectionLoss(QTimer* timer);

    // Handles an error that no event handler caught.
    void handleError(const std::exception_ptr& error);

    static MessageText connectionLostMessage(const QString& serverName);
    // The operator-facing text of any error.
    static QString errorText(const std::exception_ptr& error);

private:
    void restartAfterLostConnection();

    OperatorMessages& m_messages;
    ProgramRestart& m_restart;
    std::function<QString()> m_applicationTitle;
    std::function<QString()> m_serverName;
    EventLog* m_log = nullptr;
    QList<QPointer<QTimer>> m_timers;
    bool m_unattended = false;
    QString m_primarySession;
    bool m_restarting = false;
};

} // namespace lumivane
