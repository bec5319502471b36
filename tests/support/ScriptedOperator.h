#pragma once

#include "core/OperatorMessages.h"
#include "core/ServerRetryWait.h"

#include <QList>
#include <QStringList>
#include <deque>
#include <functional>
#include <ostream>

namespace lumivane {

// Readable failure messages for the texts the operator sees.
inline void PrintTo(const MessageText& message, std::ostream* out)
{
    *out << "{" << qPrintable(message.caption) << " | " << qPrintable(message.text) << " | icon " << int(message.icon)
         << "}";
}

inline void PrintTo(const TaskDialogText& dialog, std::ostream* out)
{
    *out << "{" << qPrintable(dialog.title) << " | " << qPrintable(dialog.instruction) << " | "
         << qPrintable(dialog.content) << " | " << qPrintable(dialog.expandedText) << "}";
}

} // namespace lumivane

namespace lumivane::test {

// Answers the program's questions from a script and keeps everything it was shown. A
// question the script has no answer for is answered No, a wait for a server is cancelled.
class ScriptedOperator : public OperatorMessages {
public:
    void showMessage(const MessageText& message) override
    {
        messages.append(message);
        closesAfter.append(0);
    }
    void showClosingMessage(const MessageText& message, int seconds) override
    {
        messages.append(message);
        closesAfter.append(seconds);
    }
    bool askYesNo(const MessageText& message, bool noIsDefault) override
    {
        questions.append(message);
        noWasDefault.append(noIsDefault);
        return next(yesNoAnswers);
    }
    bool askTaskDialog(const TaskDialogText& dialog) override
    {
        taskDialogs.append(dialog);
        return next(taskDialogAnswers);
    }
    // A wait that is not cancelled is over at once: the test moves no clock for it.
    bool waitForServer(const ServerRetryWait& wait) override
    {
        waitNotices.append(wait.noticeText());
        waitedMs.append(wait.waitMs());
        waitReasons.append(wait.reason());
        if (whileWaiting)
            whileWaiting();
        return next(waitAnswers);
    }

    std::deque<bool> yesNoAnswers;
    std::deque<bool> taskDialogAnswers;
    // For each wait for a server: true lets it run out, false cancels it.
    std::deque<bool> waitAnswers;
    // Runs during every wait for a server, as the world goes on meanwhile.
    std::function<void()> whileWaiting;
    QList<MessageText> messages;
    // For each of `messages`: the seconds after which it closed by itself, 0 when it waited
    // for OK.
    QList<int> closesAfter;
    QList<MessageText> questions;
    QList<bool> noWasDefault;
    QList<TaskDialogText> taskDialogs;
    // For each wait for a server: its notice as it first read, its length and the reason.
    QStringList waitNotices;
    QList<qint64> waitedMs;
    QStringList waitReasons;

private:
    static bool next(std::deque<bool>& answers)
    {
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

} // namespace lumivane::test
