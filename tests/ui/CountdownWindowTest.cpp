// "Countdown Timer" driven headless on a fake clock: its controls, Start and Stop, the
// restart box, and that it stays open while it counts.
#include "ui/countdown/CountdownWindow.h"

#include "FakeClock.h"
#include "NamedControl.h"
#include "RecordingCountdownOutput.h"

#include "core/CountdownMessage.h"
#include "ui/countdown/EvenlySpacedFont.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

namespace {

// Narrow, wide and blank characters take the same width, so the message's columns line up
// with the rulers (whatever Qt's fixed-pitch flag says of the font).
void expectEvenAdvances(const QFont& font)
{
    const QFontMetricsF metrics(font);
    // One wide character sets the width that the others must match to within a hundredth of a
    // pixel.
    const qreal wide = metrics.horizontalAdvance(QLatin1Char('W'));
    EXPECT_GT(wide, 0);
    for (const QChar c : QStringLiteral("il.|' M@m0_"))
        EXPECT_NEAR(metrics.horizontalAdvance(c), wide, 0.01)
            << QString(c).toStdString() << " in " << font.family().toStdString();
}

// Where the cursor stands before `column` (from 0) of `line` (from 0), on the screen.
QRect characterOnScreen(const QPlainTextEdit* edit, int line, int column)
{
    QTextCursor cursor(edit->document()->findBlockByNumber(line));
    // A block's cursor starts at its first character, so adding the column gives the place in the
    // document. The column may equal the line's length, which is the place after its last
    // character.
    cursor.setPosition(cursor.position() + column);
    const QRect rect = edit->cursorRect(cursor);
    // cursorRect() is relative to the edit's own viewport. Global coordinates let a place in the
    // message be compared with one in a ruler.
    return QRect(edit->viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

// Whether `edit` shows all of `onScreen`: inside its viewport, and its viewport inside the
// window.
bool shows(const QPlainTextEdit* edit, const QRect& onScreen)
{
    const QRect inViewport(edit->viewport()->mapFromGlobal(onScreen.topLeft()), onScreen.size());
    const QWidget* window = edit->window();
    const QRect viewportInWindow(edit->viewport()->mapTo(window, QPoint(0, 0)), edit->viewport()->size());
    // Both tests are needed: the first fails for text scrolled out of the edit, the second for an
    // edit that the window itself cuts off.
    return edit->viewport()->rect().contains(inViewport) && window->rect().contains(viewportInWindow);
}

// Holds a shown countdown window and the fake clock and recording output it works with. Time
// passes only when a test calls tick(), so no test waits for real seconds.
class CountdownWindowTest : public ::testing::Test {
protected:
    CountdownWindowTest() { window.show(); }

    template <typename T>
    T* control(const char* name) const
    {
        return namedControl<T>(window, name);
    }
    QSpinBox* spin(const char* name) const { return control<QSpinBox>(name); }
    // Lets whichever of the countdown's timers runs fire once, on the fake clock.
    void tick()
    {
        // The timer's own timeout is not awaited. The clock moves on by the timer's interval and
        // the matching handler is called directly. If neither timer runs, the assertion records a
        // failure and leaves this function, not the test that called it.
        auto* countdownTimer = control<QTimer>("Timer1");
        auto* restartTimer = control<QTimer>("Timer2");
        ASSERT_TRUE(countdownTimer->isActive() || restartTimer->isActive());
        if (countdownTimer->isActive()) {
            // The clock moves before the handler runs, so the handler sees the interval as already
            // past.
            clock.advance(countdownTimer->interval());
            window.countdown().countdownTick();
        } else {
            clock.advance(restartTimer->interval());
            window.countdown().restartTick();
        }
    }
    bool counting() const
    {
        // Read from the two buttons, which swap places. isHidden() tells whether the button itself
        // was hidden, so the answer does not depend on the window being on screen.
        return control<QPushButton>("btnStart")->isHidden() && !control<QPushButton>("btnStop")->isHidden();
    }

    FakeClock clock;
    CountdownScreen timerInfo;
    RecordingCountdownOutput output{timerInfo};
    // Built from the three members above and declared after them, so it is created last and
    // destroyed first.
    CountdownWindow window{clock, timerInfo, output};
};

} // namespace

TEST_F(CountdownWindowTest, OpensWithEveryControlOfTheCountdown)
{
    EXPECT_EQ(window.objectName(), QStringLiteral("frmCountdown"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Countdown Timer"));
    // The frame offers no close button; the window is left through its own Close Window button.
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));

    // The countdown period starts at 1:00. The restart period starts at 0:00 and stays disabled
    // until the restart box is ticked.
    const struct {
        const char* name;
        int maximum;
        int value;
        bool enabled;
    } spins[] = {{"EditMinutes1", 999, 1, true},
                 {"EditSeconds1", 59, 0, true},
                 {"EditMinutes2", 999, 0, false},
                 {"EditSeconds2", 59, 0, false}};
    for (const auto& s : spins) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(spin(s.name)->minimum(), 0);
        EXPECT_EQ(spin(s.name)->maximum(), s.maximum);
        EXPECT_EQ(spin(s.name)->value(), s.value);
        EXPECT_EQ(spin(s.name)->isEnabled(), s.enabled);
    }
    EXPECT_EQ(control<QCheckBox>("chkRestart")->text(), QStringLiteral("Restart when finished?"));
    EXPECT_FALSE(control<QCheckBox>("chkRestart")->isChecked());
    EXPECT_EQ(control<QGroupBox>("grpTime")->title(), QStringLiteral("Time Remaining"));
    EXPECT_TRUE(control<QLabel>("lblRemain")->font().bold());
    EXPECT_TRUE(control<QLabel>("lblRemain")->text().isEmpty());

    auto* pages = control<QTabWidget>("pgCountdown");
    EXPECT_EQ(pages->currentWidget(), control<QWidget>("tabCountdown"));
    EXPECT_EQ(pages->tabText(0), QStringLiteral("Countdown"));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("Restart"));
    EXPECT_EQ(pages->indexOf(control<QWidget>("tabRestart")), 1);
    // The two messages can be edited, while the column and line rulers beside them are read-only.
    // All four need an evenly spaced font, or the rulers would not match the text.
    const struct {
        const char* name;
        QStringList lines;
        bool readOnly;
    } memos[] = {{"memCountdown", defaultCountdownLines(), false},
                 {"memRestart", defaultRestartLines(), false},
                 {"Memo1", messageColumnRuler(), true},
                 {"Memo2", messageLineNumbers(), true}};
    for (const auto& m : memos) {
        SCOPED_TRACE(m.name);
        auto* memo = control<QPlainTextEdit>(m.name);
        // The lines are joined without a newline at the end, so an extra empty line in an edit
        // would fail here.
        EXPECT_EQ(memo->toPlainText(), m.lines.join(QLatin1Char('\n')));
        EXPECT_EQ(memo->isReadOnly(), m.readOnly);
        expectEvenAdvances(memo->font());
    }
    EXPECT_EQ(control<QLabel>("lblLines")->text(), QStringLiteral("12"));
    EXPECT_EQ(control<QLabel>("lblChars")->text(), QStringLiteral("32"));

    EXPECT_FALSE(control<QPushButton>("btnStart")->isHidden());
    EXPECT_TRUE(control<QPushButton>("btnStart")->isDefault());
    EXPECT_TRUE(control<QPushButton>("btnStop")->isHidden());
    EXPECT_EQ(control<QToolButton>("sbtnClose")->text(), QStringLiteral("Close Window"));
    // Opening the window must not start the countdown or the restart period.
    EXPECT_FALSE(control<QTimer>("Timer1")->isActive());
    EXPECT_FALSE(control<QTimer>("Timer2")->isActive());
}

TEST_F(CountdownWindowTest, StartCountsDownOnTheWindowAndStopEndsIt)
{
    spin("EditMinutes1")->setValue(0);
    spin("EditSeconds1")->setValue(0);
    QTest::mouseClick(control<QPushButton>("btnStart"), Qt::LeftButton);
    EXPECT_FALSE(counting()) << "0:00 starts nothing";
    EXPECT_TRUE(output.queued.empty());

    spin("EditSeconds1")->setValue(3);
    // The text ends with a newline, yet the queued message below has two lines: the empty last
    // line is not sent.
    control<QPlainTextEdit>("memCountdown")->setPlainText(QStringLiteral("Warm-up\nends in\n"));
    QTest::mouseClick(control<QPushButton>("btnStart"), Qt::LeftButton);
    ASSERT_TRUE(counting());
    EXPECT_TRUE(control<QPushButton>("btnStop")->isDefault());
    EXPECT_FALSE(control<QToolButton>("sbtnClose")->isEnabled());
    EXPECT_FALSE(control<QTabWidget>("pgCountdown")->isEnabled());
    // The period can still be edited during the count, though the message pages cannot.
    EXPECT_TRUE(spin("EditMinutes1")->isEnabled());

    // It cannot be closed while it counts, neither by Escape nor otherwise.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());

    // The first tick shows the full period, 00:03, and the second shows 00:02. A period of n
    // seconds therefore needs n + 1 ticks to reach 00:00.
    tick();
    EXPECT_EQ(control<QLabel>("lblRemain")->text(), QStringLiteral("00:03"));
    // Asserted rather than expected, because the next lines index into the queue.
    ASSERT_EQ(output.queued.size(), 2u);
    EXPECT_EQ(output.queued[1].Text, (QStringList{QStringLiteral("Warm-up"), QStringLiteral("ends in")}));
    EXPECT_EQ(output.queued[1].Time, QStringLiteral("00:03"));
    tick();
    EXPECT_EQ(control<QLabel>("lblRemain")->text(), QStringLiteral("00:02"));

    QTest::mouseClick(control<QPushButton>("btnStop"), Qt::LeftButton);
    EXPECT_FALSE(counting());
    EXPECT_TRUE(control<QPushButton>("btnStart")->isDefault());
    EXPECT_TRUE(control<QToolButton>("sbtnClose")->isEnabled());
    EXPECT_TRUE(control<QTabWidget>("pgCountdown")->isEnabled());
    EXPECT_TRUE(control<QLabel>("lblRemain")->text().isEmpty());
    // Stopping also queues a closing message with status 0, so the output is told that the count
    // has ended.
    EXPECT_EQ(output.queued.back().Status, 0);

    // The same window that refused to close during the count now closes through its button.
    QTest::mouseClick(control<QToolButton>("sbtnClose"), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(CountdownWindowTest, RestartBoxOpensTheRestartPeriodAndItsCaption)
{
    auto* restart = control<QCheckBox>("chkRestart");
    auto* pages = control<QTabWidget>("pgCountdown");
    restart->click();
    for (const char* name : {"EditMinutes2", "EditSeconds2", "lblMinutes2", "lblSeconds2"})
        EXPECT_TRUE(control<QWidget>(name)->isEnabled()) << name;
    // The restart page is put in front first; otherwise the check that unticking returns to the
    // countdown page would prove nothing.
    pages->setCurrentWidget(control<QWidget>("tabRestart"));
    restart->click();
    for (const char* name : {"EditMinutes2", "EditSeconds2", "lblMinutes2", "lblSeconds2"})
        EXPECT_FALSE(control<QWidget>(name)->isEnabled()) << name;
    EXPECT_EQ(pages->currentWidget(), control<QWidget>("tabCountdown")) << "unticking shows the countdown message";

    // The third click leaves the box ticked again, so the countdown of 0:01 is followed by a
    // restart period of 0:02.
    restart->click();
    spin("EditMinutes1")->setValue(0);
    spin("EditSeconds1")->setValue(1);
    spin("EditSeconds2")->setValue(2);
    QTest::mouseClick(control<QPushButton>("btnStart"), Qt::LeftButton);
    tick(); // 00:01
    tick(); // 00:00
    tick(); // the restart period begins
    EXPECT_EQ(control<QGroupBox>("grpTime")->title(), QStringLiteral("Time Until Restart"));
    EXPECT_EQ(output.queued.back().Status, 2);
    // The restart message was not edited in this test, so its default lines are what gets sent.
    EXPECT_EQ(output.queued.back().Text, defaultRestartLines());
    // From here the restart timer runs, and its first tick shows the full period as well.
    tick();
    EXPECT_EQ(control<QLabel>("lblRemain")->text(), QStringLiteral("00:02"));
    EXPECT_TRUE(counting());
    // Waiting for the restart counts as running too, so the window still refuses to close.
    EXPECT_FALSE(window.close());

    QTest::mouseClick(control<QPushButton>("btnStop"), Qt::LeftButton);
    EXPECT_FALSE(counting());
    EXPECT_EQ(output.queued.back().Status, 0);
}

TEST(CountdownWindowRulers, StandOnTheMessageGridWhateverTheFontSize)
{
    // The font belongs to the whole application. The guard puts it back even when an assertion
    // leaves the test early, so later tests do not inherit it.
    const QFont original = QApplication::font();
    const auto restore = qScopeGuard([&] { QApplication::setFont(original); });
    QStringList grid; // 12 lines of 32 characters, narrow and wide
    // Even lines are all i, odd lines all W. With uneven widths the i columns of the first line
    // would drift away from the ruler's numbers.
    for (int line = 0; line < MessageLines; ++line)
        grid << QString(MessageCharsPerLine, line % 2 ? QLatin1Char('W') : QLatin1Char('i'));

    for (const qreal pointSize : {7.0, 11.0, 20.0}) {
        SCOPED_TRACE(testing::Message() << pointSize << " pt");
        QFont font = original;
        font.setPointSizeF(pointSize);
        // Set before the window is built, so that its layout and fonts are made for this size.
        QApplication::setFont(font);
        FakeClock clock;
        CountdownScreen timerInfo;
        RecordingCountdownOutput output{timerInfo};
        CountdownWindow window{clock, timerInfo, output};
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto* lineNumbers = namedControl<QPlainTextEdit>(window, "Memo2");
        auto* columnNumbers = namedControl<QPlainTextEdit>(window, "Memo1");
        auto* pages = namedControl<QTabWidget>(window, "pgCountdown");

        for (const char* page : {"tabRestart", "tabCountdown"}) {
            SCOPED_TRACE(page);
            pages->setCurrentWidget(namedControl<QWidget>(window, page));
            // Looked up inside the current page, so the same steps serve both messages.
            auto* message = pages->currentWidget()->findChild<QPlainTextEdit*>();
            ASSERT_NE(message, nullptr);
            message->setPlainText(grid.join(QLatin1Char('\n')));
            // Lets the page change and the new text be laid out before any positions are read.
            QCoreApplication::processEvents();

            // Line n of the message level with ruler number n, all twelve in sight.
            for (int line = 0; line < MessageLines; ++line) {
                const QRect text = characterOnScreen(message, line, 0);
                const QRect number = characterOnScreen(lineNumbers, line, 0);
                EXPECT_EQ(number.top(), text.top()) << "line " << line + 1;
                EXPECT_EQ(number.height(), text.height()) << "line " << line + 1;
                EXPECT_TRUE(shows(message, text)) << "line " << line + 1;
                EXPECT_TRUE(shows(lineNumbers, number)) << "ruler number " << line + 1;
            }
            // Column c of the message under column c of the ruler's units line, all 32 in sight.
            for (int column = 0; column <= MessageCharsPerLine; ++column) {
                const QRect text = characterOnScreen(message, 0, column);
                const QRect ruler = characterOnScreen(columnNumbers, 1, column);
                EXPECT_EQ(ruler.left(), text.left()) << "column " << column + 1;
                // Compared on the screen, the ruler's lower edge must lie above the top of the tab
                // widget, so the tabs do not cover it.
                EXPECT_LT(ruler.bottom(), pages->mapToGlobal(QPoint(0, 0)).y()) << "above the page tabs";
                EXPECT_TRUE(shows(message, text)) << "column " << column + 1;
                EXPECT_TRUE(shows(columnNumbers, ruler)) << "ruler column " << column + 1;
            }
        }
    }
}

TEST(EvenlySpacedFont, PassesOverAFontWhoseCharactersDifferInWidth)
{
    QFont proportional(QStringLiteral("sans-serif"));
    proportional.setStyleHint(QFont::SansSerif);
    // The rest of the test depends on a font with uneven widths, so it stops here if the system's
    // choice happens to be evenly spaced.
    ASSERT_FALSE(hasEvenAdvances(proportional)) << proportional.family().toStdString();
    const QFont even = evenlySpacedFont(QApplication::font());
    expectEvenAdvances(even);
    // The proportional font stands first in the list, so getting the second back shows that the
    // widths were measured.
    EXPECT_EQ(firstEvenlySpaced({proportional, even}), even);
    EXPECT_EQ(firstEvenlySpaced({proportional}), proportional) << "none is evenly spaced: the first";
}
