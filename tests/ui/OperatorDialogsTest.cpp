// The message boxes and task dialogs the operator answers, as the real modal windows.
#include "FakeClock.h"
#include "NamedControl.h"
#include "NextModal.h"

#include "core/ServerRetryWait.h"
#include "ui/messages/MessageBoxOperator.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

namespace {

// Drives the operator's modal windows through the MessageBoxOperator calls that open them, and
// checks the answer each call gives back. Such a call does not return until its window is left, so
// a test first registers a handler with onNextModal, or starts a timer, and then makes the call;
// the handler inspects the window and leaves it. The wait notice tests also hand in a FakeClock,
// so the seconds of the wait are the test's to advance. The texts below serve both TaskDialog
// tests, one of them on a changed copy.
const TaskDialogText UnableToConnect{QStringLiteral("Kestrova Server Connection"),
                                     MessageIcon::Error,
                                     QStringLiteral("Lumivane was unable to connect to the server \"Gym A\"."),
                                     QStringLiteral("Would you like to select a different server?"),
                                     QStringLiteral("The reason is:\nConnection refused"),
                                     QStringLiteral("Show reason"),
                                     QStringLiteral("Hide reason")};

} // namespace

TEST(MessageBoxOperator, AQuestionStartsOnTheDefaultButtonItWasGiven)
{
    const QObject test;
    MessageBoxOperator messages;
    const MessageText question{QStringLiteral("Delete Warning"),
                               QStringLiteral("Are you sure you want to delete this server?"), MessageIcon::Question};
    // Return takes the default button, while Escape answers No even where Yes is the default. So
    // the first row gives false through the default, and the third gives false although its
    // default button is Yes.
    const struct {
        bool noIsDefault;
        Qt::Key key;
        bool answer;
    } cases[] = {
        {true, Qt::Key_Return, false},
        {false, Qt::Key_Return, true},
        {false, Qt::Key_Escape, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "No default: " << c.noIsDefault << ", key " << c.key);
        // Registered before askYesNo, which comes back only after the key press in here has closed
        // the box. The references to c and question stay good because that call ends within the
        // same turn of the loop.
        onNextModal<QMessageBox>(test, [&](QMessageBox& box) {
            EXPECT_EQ(box.windowTitle(), question.caption);
            EXPECT_EQ(box.text(), question.text);
            EXPECT_EQ(box.icon(), QMessageBox::Question);
            EXPECT_EQ(box.defaultButton(), box.button(c.noIsDefault ? QMessageBox::No : QMessageBox::Yes));
            // The key goes to the box and not to a button, so it is the dialog's own handling of
            // Return and Escape that picks the answer.
            QTest::keyClick(&box, c.key);
        });
        EXPECT_EQ(messages.askYesNo(question, c.noIsDefault), c.answer);
    }
}

TEST(MessageBoxOperator, AMessageShowsItsTextAsItIs)
{
    const QObject test;
    MessageBoxOperator messages;
    // Text with tags like these would be taken for rich text under Qt's automatic format, and the
    // tags would vanish from the screen. The handler therefore checks the format as well as the
    // text.
    const MessageText message{QStringLiteral("Application Error"),
                              QStringLiteral("relation <b>\"scorequeue\"</b> does not exist"), MessageIcon::Error};
    onNextModal<QMessageBox>(test, [&](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), message.caption);
        EXPECT_EQ(box.text(), message.text);
        EXPECT_EQ(box.textFormat(), Qt::PlainText) << "texts from the server are not markup";
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        EXPECT_NE(box.button(QMessageBox::Ok), nullptr);
        QTest::keyClick(&box, Qt::Key_Return);
    });
    messages.showMessage(message);
}

// Two clicks on the expander are followed through its caption and the reason's visibility: folded,
// unfolded, folded again. Yes then ends the dialog, which makes askTaskDialog return true.
TEST(TaskDialog, TheReasonUnfoldsUnderShowReasonAndFoldsUnderHideReason)
{
    const QObject test;
    MessageBoxOperator messages;
    onNextModal(test, [&](QWidget& modal) {
        EXPECT_EQ(modal.windowTitle(), QStringLiteral("Kestrova Server Connection"));
        auto* instruction = namedControl<QLabel>(modal, "lblInstruction");
        auto* content = namedControl<QLabel>(modal, "lblContent");
        auto* expander = namedControl<QToolButton>(modal, "btnExpander");
        auto* reason = namedControl<QLabel>(modal, "lblReason");
        auto* yes = namedControl<QPushButton>(modal, "btnYes");
        EXPECT_EQ(instruction->text(), UnableToConnect.instruction);
        EXPECT_EQ(content->text(), UnableToConnect.content);
        EXPECT_EQ(expander->text(), QStringLiteral("Show reason"));
        // isHidden is the label's own state, whereas isVisible also needs its parents to be on the
        // screen. The isVisible check after the click thus covers the open dialog too.
        EXPECT_TRUE(reason->isHidden());
        expander->click();
        EXPECT_EQ(expander->text(), QStringLiteral("Hide reason"));
        EXPECT_TRUE(reason->isVisible());
        EXPECT_EQ(reason->text(), QStringLiteral("The reason is:\nConnection refused"));
        expander->click();
        EXPECT_EQ(expander->text(), QStringLiteral("Show reason"));
        EXPECT_TRUE(reason->isHidden());
        yes->click();
    });
    EXPECT_TRUE(messages.askTaskDialog(UnableToConnect));
}

TEST(TaskDialog, WithoutAReasonThereIsNothingToUnfoldAndAnyOtherWayOutIsNo)
{
    const QObject test;
    MessageBoxOperator messages;
    // A copy, so the shared texts stay whole for the other test. Caption, icon and content are
    // kept; the instruction changes and the three texts of the reason are emptied.
    TaskDialogText notRegistered = UnableToConnect;
    notRegistered.instruction =
        QStringLiteral("Lumivane was unable to find the server \"Gym A\" in the list of registered servers.");
    notRegistered.expandedText.clear();
    notRegistered.expandLabel.clear();
    notRegistered.collapseLabel.clear();
    const std::function<void(QWidget&)> ways[] = {
        [](QWidget& modal) { QTest::keyClick(&modal, Qt::Key_Escape); },
        [](QWidget& modal) { modal.close(); },
        [](QWidget& modal) { namedControl<QPushButton>(modal, "btnNo")->click(); },
    };
    for (const auto& leave : ways) {
        // Registered anew on each pass, because each askTaskDialog call opens a dialog of its own.
        onNextModal(test, [&](QWidget& modal) {
            // findChild returns null when there is no such child, so this asks that no expander is
            // built at all, not merely that it is hidden.
            EXPECT_EQ(modal.findChild<QToolButton*>(QStringLiteral("btnExpander")), nullptr);
            leave(modal);
        });
        EXPECT_FALSE(messages.askTaskDialog(notRegistered));
    }
}

// A 1 ms timer samples the OK button's text while showClosingMessage is still running, and the
// checks follow once it has returned. Only a change of text is kept, so many samples of one step
// give one entry.
TEST(MessageBoxOperator, AClosingMessageCountsDownOnItsButtonAndClosesByItself)
{
    // Each "second" of the countdown lasts 20 ms here.
    MessageBoxOperator messages(std::chrono::milliseconds(20));
    const MessageText lost{QStringLiteral("Kestrova Server Connection"),
                           QStringLiteral("The connection to the server has been lost."), MessageIcon::Error};
    QStringList seen; // the OK button's texts, in the order they were shown
    // Turns null when the box is destroyed. Both timers test it before touching the box, and the
    // last check uses it as the sign that the box is gone.
    QPointer<QMessageBox> shown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The box exists only during showClosingMessage, so each tick looks for it until it is
        // found. The cast gives null for any other kind of window, and the tick then ends early.
        if (!shown)
            shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!shown)
            return;
        const QString text = shown->button(QMessageBox::Ok)->text();
        if (seen.isEmpty() || seen.last() != text)
            seen << text;
    });
    watch.start(1);
    // Clicks OK only if the box is still up long after its countdown.
    QTimer::singleShot(5000, &watch, [&] {
        if (shown) {
            ADD_FAILURE() << "the message did not close by itself";
            shown->button(QMessageBox::Ok)->click();
        }
    });
    // Runs for about three steps of 20 ms, some 60 ms in all, with the two timers above firing
    // meanwhile.
    messages.showClosingMessage(lost, 3);
    watch.stop();

    // 3, 2, 1 as the box was watched (a busy machine may hide a step, never reorder them).
    QList<int> counts;
    static const QRegularExpression count(QStringLiteral("^OK \\((\\d+)\\)$"));
    // Taken by value because remove changes the text in place; seen keeps the texts as shown for
    // the failure message.
    for (QString text : std::as_const(seen)) {
        // A button text may carry a mnemonic mark: "&OK (3)" becomes "OK (3)" and gives 3. A text
        // that does not match gives 0, which the check for 0 below also rejects.
        const QRegularExpressionMatch match = count.match(text.remove(QLatin1Char('&')));
        EXPECT_TRUE(match.hasMatch()) << qPrintable(text);
        counts << match.captured(1).toInt();
    }
    // Fatal, because first() below needs a list with something in it.
    ASSERT_FALSE(counts.isEmpty());
    EXPECT_EQ(counts.first(), 3);
    // Sorted when read backwards means that the counts do not rise: 3, 2, 1 and 3, 1 pass, 3, 1, 2
    // fails.
    EXPECT_TRUE(std::is_sorted(counts.crbegin(), counts.crend()) && !counts.contains(0))
        << qPrintable(seen.join(QLatin1String(", ")));
    EXPECT_EQ(shown, nullptr) << "the box is gone";
}

TEST(ServerWaitNotice, CountsTheWaitDownAndClosesByItselfWhenItIsOver)
{
    MessageBoxOperator messages;
    FakeClock clock;
    ServerRetryWait wait(clock);
    // The failed attempt gives the wait its server name, its reason and its delay, 2 seconds as
    // the notice's text below shows.
    wait.attemptFailed(QStringLiteral("Gym A"), QStringLiteral("Connection refused"));
    bool closedByItself = false;
    const QObject test;
    onNextModal(test, [&](QWidget& notice) {
        auto* waiting = namedControl<QLabel>(notice, "lblWaiting");
        auto* reason = namedControl<QLabel>(notice, "lblReason");
        auto* cancel = namedControl<QPushButton>(notice, "btnCancel");
        EXPECT_EQ(notice.objectName(), QStringLiteral("frmWaitingForServer"));
        EXPECT_EQ(waiting->text(), QStringLiteral("Waiting for the Kestrova server Gym A\u2026 retrying in 2 s"));
        EXPECT_EQ(reason->text(), QStringLiteral("The reason is:\nConnection refused"));
        clock.advance(1000);
        // Advancing the clock is not enough by itself: the event loop has to run until the notice
        // has caught up. Of the 2 seconds, 1 is left here.
        EXPECT_TRUE(QTest::qWaitFor([&] { return waiting->text().endsWith(QStringLiteral("retrying in 1 s")); }));
        QPointer<QWidget> shown(&notice);
        clock.advance(1000);
        closedByItself = QTest::qWaitFor([&] { return !shown || !shown->isVisible(); });
        // A notice that stayed open would keep waitForServer from returning. This click ends it,
        // and the failure shows in closedByItself instead of as a hanging test.
        if (!closedByItself && shown)
            cancel->click();
    });
    EXPECT_TRUE(messages.waitForServer(wait));
    EXPECT_TRUE(closedByItself);
}

// The clock is not advanced here, so the wait is still unfinished on each pass and one
// ServerRetryWait serves all three ways out.
TEST(ServerWaitNotice, CancelOrClosingItHandsTheStartBackToTheOperator)
{
    MessageBoxOperator messages;
    FakeClock clock;
    ServerRetryWait wait(clock);
    wait.attemptFailed(QStringLiteral("Gym A"), QStringLiteral("Connection refused"));
    const std::function<void(QWidget&)> ways[] = {
        [](QWidget& notice) { namedControl<QPushButton>(notice, "btnCancel")->click(); },
        [](QWidget& notice) { QTest::keyClick(&notice, Qt::Key_Escape); },
        [](QWidget& notice) { notice.close(); },
    };
    const QObject test;
    for (const auto& leave : ways) {
        onNextModal(test, leave);
        EXPECT_FALSE(messages.waitForServer(wait));
    }
}
