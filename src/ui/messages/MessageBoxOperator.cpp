/*
 * Puts each message to the operator in a modal window and returns only once that window is closed,
 * so the caller waits for the answer. The plain messages and Yes/No questions share one builder,
 * while task dialogs and server waits go to dialog classes of their own. Each window is built for
 * one call and destroyed when the call returns.
 */
#include "ui/messages/MessageBoxOperator.h"

#include "ui/messages/MessageIcons.h"
#include "ui/messages/ServerWaitNotice.h"
#include "ui/messages/TaskDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <memory>

namespace lumivane {

namespace {

std::unique_ptr<QMessageBox> messageBox(const MessageText& message, QMessageBox::StandardButtons buttons)
{
    auto box = std::make_unique<QMessageBox>(MessageIcons::of(message.icon).messageBox, message.caption, message.text,
                                             buttons, QApplication::activeWindow());
    box->setTextFormat(Qt::PlainText); // texts may come from the database server
    return box;
}

} // namespace

MessageBoxOperator::MessageBoxOperator(std::chrono::milliseconds countdownStep) : m_countdownStep(countdownStep)
{
}

void MessageBoxOperator::showMessage(const MessageText& message)
{
    messageBox(message, QMessageBox::Ok)->exec();
}

// The caption is rebuilt from the original text on each step. With 3 seconds OK reads "(3)",
// "(2)", "(1)" and the third tick closes the box; with 0 the first tick closes it.
void MessageBoxOperator::showClosingMessage(const MessageText& message, int seconds)
{
    const std::unique_ptr<QMessageBox> box = messageBox(message, QMessageBox::Ok);
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    const QString caption = ok->text();
    int left = seconds;
    const auto showLeft = [&] { ok->setText(QStringLiteral("%1 (%2)").arg(caption).arg(left)); };
    showLeft();
    QTimer countdown;
    countdown.setInterval(m_countdownStep);
    // The lambda holds references to locals, which is sound because it runs inside exec() below,
    // while they still exist.
    QObject::connect(&countdown, &QTimer::timeout, box.get(), [&] {
        if (--left > 0)
            showLeft();
        else
            box->done(QMessageBox::Ok);
    });
    countdown.start();
    box->exec();
}

bool MessageBoxOperator::askYesNo(const MessageText& message, bool noIsDefault)
{
    const std::unique_ptr<QMessageBox> box = messageBox(message, QMessageBox::Yes | QMessageBox::No);
    box->setDefaultButton(noIsDefault ? QMessageBox::No : QMessageBox::Yes);
    // Any result other than Yes counts as a no, whichever button was the default.
    return box->exec() == QMessageBox::Yes;
}

bool MessageBoxOperator::askTaskDialog(const TaskDialogText& dialog)
{
    return TaskDialog::ask(dialog, QApplication::activeWindow());
}

bool MessageBoxOperator::waitForServer(const ServerRetryWait& wait)
{
    ServerWaitNotice notice(wait, QApplication::activeWindow());
    return notice.exec() == QDialog::Accepted;
}

} // namespace lumivane
