#pragma once

#include <QString>

namespace lumivane {

class ServerRetryWait;

enum class MessageIcon { Information, Warning, Error, Question };

// A modal message box: caption, text (lines separated by "\n") and icon.
struct MessageText {
    QString caption;
    QString text;
    MessageIcon icon = MessageIcon::Information;

    bool operator==(const MessageText&) const = default;
};

// A Yes/No task dialog: a main instruction above a content text, and optionally a reason
// hidden under an expander that reads expandLabel when collapsed and collapseLabel when open.
struct TaskDialogText {
    QString title;
    MessageIcon icon = MessageIcon::Information;
    QString instruction;
    QString content;
    QString expandedText;
    QString expandLabel;
    QString collapseLabel;

    bool operator==(const TaskDialogText&) const = default;
};

// Every question and message that logic needs from the operator. The windows implement it
// with message boxes; tests replace it with a scripted answerer.
class OperatorMessages {
public:
    virtual ~OperatorMessages() = default;

    // A message with an OK button.
    virtual void showMessage(const MessageText& message) = 0;
    // A message with an OK button that also closes by itself after `seconds`, the time left
    // counting down on the button: for a PC where nobody may be there to click.
    virtual void showClosingMessage(const MessageText& message, int seconds) = 0;
    // A message with Yes and No buttons; true when the operator chose Yes.
    virtual bool askYesNo(const MessageText& message, bool noIsDefault) = 0;
    // A task dialog with Yes and No buttons; true for Yes, anything else counts as No.
    virtual bool askTaskDialog(const TaskDialogText& dialog) = 0;
    // A notice with a Cancel button while a server that did not answer is waited for: it
    // counts the wait down and closes by itself once the wait is over (true); false when
    // the operator pressed Cancel.
    virtual bool waitForServer(const ServerRetryWait& wait) = 0;
};

} // namespace lumivane
