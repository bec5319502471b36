/*
 * Decides what becomes of an error that no event handler caught. A lost database connection is
 * logged, the registered timers are stopped, the operator is told, and a new instance is started
 * before this one is asked to end. Any other error is only shown. After the first lost connection
 * m_restarting stays set, so later errors are dropped.
 */
#include "core/ApplicationErrorHandler.h"

#include "core/DbError.h"
#include "core/LogKinds.h"
#include "core/ProgramRestart.h"

namespace lumivane {

namespace {

bool isConnectionLoss(const std::exception_ptr& error)
{
    // An exception_ptr can only be inspected by throwing it again, and it must not be null; here
    // every path catches it again.
    try {
        std::rethrow_exception(error);
    } catch (const DbError& dbError) {
        return dbError.isConnectionLost();
    } catch (...) {
        return false;
    }
}

} // namespace

ApplicationErrorHandler::ApplicationErrorHandler(OperatorMessages& messages, ProgramRestart& restart,
                                                 std::function<QString()> applicationTitle,
                                                 std::function<QString()> serverName)
    : m_messages(messages), m_restart(restart), m_applicationTitle(std::move(applicationTitle)),
      m_serverName(std::move(serverName))
{
}

void ApplicationErrorHandler::stopOnConnectionLoss(QTimer* timer)
{
    // QPointer turns null when the timer is destroyed, so a registered timer need not be taken out
    // of the list.
    m_timers.append(timer);
}

MessageText ApplicationErrorHandler::connectionLostMessage(const QString& serverName)
{
    return {QStringLiteral("Kestrova Server Connection"),
            QStringLiteral("Lumivane is no longer able to communicate with the server \"%1\".\n"
                           "The connection to the server has been lost.\n\n"
                           "Lumivane will now be restarted.")
                .arg(serverName),
            MessageIcon::Error};
}

QString ApplicationErrorHandler::errorText(const std::exception_ptr& error)
{
    try {
        // Handlers are tried in order, so DbError has to stay ahead of the general branches for
        // its own message() to be used.
        std::rethrow_exception(error);
    } catch (const DbError& dbError) {
        return dbError.message();
    } catch (const std::exception& other) {
        return QString::fromUtf8(other.what());
    } catch (...) {
        return QStringLiteral("An unexpected error occurred.");
    }
}

void ApplicationErrorHandler::handleError(const std::exception_ptr& error)
{
    // Whatever else fails while the restart message is up belongs to the lost connection
    // too; one successor is enough.
    if (m_restarting)
        return;
    if (isConnectionLoss(error)) {
        // Recorded before the message is shown, so the log has the loss even while the message
        // waits for a click.
        if (m_log)
            m_log->record(LogKinds::DatabaseLost, {{"server", m_serverName()}, {"error", errorText(error)}});
        restartAfterLostConnection();
    } else {
        m_messages.showMessage({m_applicationTitle(), errorText(error), MessageIcon::Error});
    }
}

void ApplicationErrorHandler::restartAfterLostConnection()
{
    m_restarting = true;
    // Done before the message appears: a modal message runs its own event loop, in which these
    // timers would go on firing and use the lost connection.
    for (const QPointer<QTimer>& timer : std::as_const(m_timers)) {
        if (timer)
            timer->stop();
    }
    // Stays empty for an attended program, whose successor then waits for the operator. Unattended
    // with primary session "2A" it becomes "--start", "--primary-session", "2A"; the code is an
    // argument of its own, so it needs no quoting.
    QStringList arguments;
    if (m_unattended) {
        m_messages.showClosingMessage(connectionLostMessage(m_serverName()), UnattendedMessageSeconds);
        arguments << QStringLiteral("--") + QLatin1String(ProgramRestart::UnattendedStartOption);
        if (!m_primarySession.isEmpty())
            arguments << QStringLiteral("--") + QLatin1String(ProgramRestart::PrimarySessionOption) << m_primarySession;
    } else {
        m_messages.showMessage(connectionLostMessage(m_serverName()));
    }
    // Reached once the message is closed, by a click or, when unattended, by its time running out.
    const bool started = m_restart.startNewInstance(arguments);
    if (m_log)
        m_log->record(LogKinds::ProgramRestart, {{"arguments", arguments}, {"started", started}});
    if (!started)
        m_messages.showMessage({m_applicationTitle(),
                                QStringLiteral("Lumivane could not be started again. Please start it by hand."),
                                MessageIcon::Error});
    // This instance ends even if no successor could be started, since its connection is gone.
    m_restart.terminate();
}

} // namespace lumivane
