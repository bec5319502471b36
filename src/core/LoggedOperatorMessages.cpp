/*
 * Wraps another OperatorMessages: each call is written to the log and passed on, and the wrapped
 * object's result is returned unchanged. The record comes before the call, because the call may
 * block until the operator reacts. Both the wrapped object and the log are held by reference and
 * must outlive this one.
 */
#include "core/LoggedOperatorMessages.h"

#include "core/LogKinds.h"
#include "core/ServerRetryWait.h"

namespace lumivane {

namespace {

QString iconName(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QStringLiteral("information");
    case MessageIcon::Warning:
        return QStringLiteral("warning");
    case MessageIcon::Error:
        return QStringLiteral("error");
    case MessageIcon::Question:
        return QStringLiteral("question");
    }
    // Reached only by a value outside the enumerators; the icon is then recorded as an empty
    // string.
    return {};
}

LogFields messageFields(const MessageText& message)
{
    return {{"caption", message.caption}, {"text", message.text}, {"icon", iconName(message.icon)}};
}

} // namespace

void LoggedOperatorMessages::showMessage(const MessageText& message)
{
    m_log.record(LogKinds::OperatorMessage, messageFields(message));
    m_shown.showMessage(message);
}

void LoggedOperatorMessages::showClosingMessage(const MessageText& message, int seconds)
{
    LogFields fields = messageFields(message);
    // The extra field tells a message that closes by itself from a plain one, as both are recorded
    // under the same kind.
    fields.append({"closesAfterSeconds", seconds});
    m_log.record(LogKinds::OperatorMessage, fields);
    m_shown.showClosingMessage(message, seconds);
}

bool LoggedOperatorMessages::askYesNo(const MessageText& message, bool noIsDefault)
{
    m_log.record(LogKinds::OperatorQuestion, messageFields(message));
    const bool yes = m_shown.askYesNo(message, noIsDefault);
    // The caption is repeated with the answer so that a reader can match it to its question.
    recordAnswer(message.caption, yes);
    return yes;
}

bool LoggedOperatorMessages::askTaskDialog(const TaskDialogText& dialog)
{
    // Title and instruction go under the same names as a plain question's caption and text, so
    // both sorts of question read alike in the log.
    m_log.record(LogKinds::OperatorQuestion, {{"caption", dialog.title},
                                              {"text", dialog.instruction},
                                              {"content", dialog.content},
                                              {"reason", dialog.expandedText},
                                              {"icon", iconName(dialog.icon)}});
    const bool yes = m_shown.askTaskDialog(dialog);
    recordAnswer(dialog.title, yes);
    return yes;
}

bool LoggedOperatorMessages::waitForServer(const ServerRetryWait& wait)
{
    m_log.record(
        LogKinds::UnattendedRetry,
        {{"attempt", wait.failedAttempts()}, {"waitSeconds", int(wait.waitMs() / 1000)}, {"reason", wait.reason()}});
    const bool waited = m_shown.waitForServer(wait);
    // Only a false result adds an answer; after a wait that returned true, the retry record stands
    // alone.
    if (!waited)
        m_log.record(LogKinds::OperatorAnswer, {{"caption", wait.noticeText()}, {"answer", QStringLiteral("cancel")}});
    return waited;
}

void LoggedOperatorMessages::recordAnswer(const QString& caption, bool yes)
{
    m_log.record(LogKinds::OperatorAnswer,
                 {{"caption", caption}, {"answer", yes ? QStringLiteral("yes") : QStringLiteral("no")}});
}

} // namespace lumivane
