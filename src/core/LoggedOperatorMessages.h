#pragma once

#include "core/OperatorMessages.h"

namespace lumivane {

class EventLog;

// Every message and question for the operator, recorded in the venue log when it is shown
// (a message box may wait for hours on an unattended PC) and a question's answer once it
// is given; the messages themselves are shown by another answerer.
class LoggedOperatorMessages : public OperatorMessages {
public:
    LoggedOperatorMessages(OperatorMessages& shown, EventLog& log) : m_shown(shown), m_log(log) {}

    void showMessage(const MessageText& message) override;
    void showClosingMessage(const MessageText& message, int seconds) override;
    bool askYesNo(const MessageText& message, bool noIsDefault) override;
    bool askTaskDialog(const TaskDialogText& dialog) override;
    bool waitForServer(const ServerRetryWait& wait) override;

private:
    void recordAnswer(const QString& caption, bool yes);

    OperatorMessages& m_shown;
    EventLog& m_log;
};

} // namespace lumivane
