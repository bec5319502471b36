/*
 * Puts operator messages and yes/no questions in modal boxes that block the caller until they are
 * closed; task dialogs are handed on to TaskDialog.
 */
#include "ui/MessageBoxOperator.h"

#include "ui/MessageIcons.h"
#include "ui/TaskDialog.h"

#include <QApplication>

namespace lumivane {

void MessageBoxOperator::showMessage(const MessageText& message)
{
    QMessageBox box(MessageIcons::of(message.icon).messageBox, message.caption, message.text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText); // texts may come from the database server
    box.exec();
}

bool MessageBoxOperator::askYesNo(const MessageText& message, bool noIsDefault)
{
    QMessageBox box(MessageIcons::of(message.icon).messageBox, message.caption, message.text,
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(noIsDefault ? QMessageBox::No : QMessageBox::Yes);
    // Escape chooses No here, so leaving the box without a decision counts as a refusal, whichever
    // button is the default.
    return box.exec() == QMessageBox::Yes;
}

bool MessageBoxOperator::askTaskDialog(const TaskDialogText& dialog)
{
    return TaskDialog::ask(dialog, QApplication::activeWindow());
}

} // namespace lumivane
