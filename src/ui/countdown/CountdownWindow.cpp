/*
 * Builds the countdown dialog and keeps its timer supplied with what the operator has entered. A
 * change to a length, the restart choice or a message goes through applySetup, which reads all the
 * controls and hands the timer one complete setup. Start and Stop drive the timer, and the timer's
 * signals come back to update the title, the remaining time and the buttons. The build functions
 * must all have run before the first applySetup, since it reads controls from several of them.
 * While the countdown runs the dialog cannot be closed.
 */
#include "ui/countdown/CountdownWindow.h"

#include "core/CountdownMessage.h"
#include "ui/countdown/EvenlySpacedFont.h"
#include "ui/countdown/MessageGridRulers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

namespace lumivane {

namespace {

// The longest length that can be entered is 999:59, six characters, which is what the
// remaining-time label is measured for.
constexpr int MostMinutes = 999;
constexpr int MostSeconds = 59;

QSpinBox* spinEdit(const QString& objectName, int maximum)
{
    auto* edit = new QSpinBox;
    edit->setObjectName(objectName);
    edit->setRange(0, maximum);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

QLabel* label(const QString& objectName, const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName(objectName);
    return label;
}

// A memo in an evenly spaced font, so that its columns line up with the rulers.
QPlainTextEdit* memo(const QString& objectName, const QStringList& lines, bool readOnly, const QFont& font)
{
    auto* edit = new QPlainTextEdit;
    edit->setObjectName(objectName);
    edit->setFont(font);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setPlainText(lines.join(QLatin1Char('\n')));
    edit->setReadOnly(readOnly);
    if (readOnly) {
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setFrameShape(QFrame::NoFrame);
        edit->setStyleSheet(QStringLiteral("background: transparent; color: #3b5a82;"));
    }
    return edit;
}

// The height a memo needs to show `lines` lines: laid out as the memo lays out its lines,
// whose height the font's hinting may round up past its line spacing.
int textHeight(const QPlainTextEdit* edit, int lines)
{
    QTextLayout layout(QStringLiteral("0"), edit->font());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    layout.endLayout();
    // The line height is multiplied before rounding up, so fractions add up instead of being
    // rounded for each line. With a line of 15.2 pixels, 13 lines and a document margin of 4, this
    // is 198 + 8 + 4 = 210.
    return qCeil(line.height() * lines) + 2 * qCeil(edit->document()->documentMargin()) + 4;
}

} // namespace

// The window flags ask for a title bar without a close button, which leaves "Close Window" and the
// keyboard as ways out. The timer is a member that also has the dialog as its QObject parent; it
// is destroyed as a member first and so leaves the parent's list before the children are deleted.
CountdownWindow::CountdownWindow(const MonotonicClock& clock, CountdownScreen& timerInfo, CountdownOutput& output,
                                 QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_countdown(clock, timerInfo, output, this)
{
    setObjectName(QStringLiteral("frmCountdown"));
    setWindowTitle(QStringLiteral("Countdown Timer"));

    auto* top = new QHBoxLayout;
    top->addWidget(buildLengths(), 1);
    top->addWidget(buildTimeRemaining());
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buildMessages(), 1);
    layout->addWidget(buildButtons());

    // The group box and label receiving these signals are created by the build functions above, so
    // the connections cannot move ahead of them.
    connect(&m_countdown, &CountdownTimer::periodStarted, m_grpTime, &QGroupBox::setTitle);
    connect(&m_countdown, &CountdownTimer::remainingChanged, m_lblRemain, &QLabel::setText);
    // The buttons return to the idle state on the timer's own signal, so a countdown that ends
    // without the Stop button restores them too.
    connect(&m_countdown, &CountdownTimer::stopped, this, [this] { showCounting(false); });

    // Going from 0 to 1 emits valueChanged and already runs applySetup, which needs both memos to
    // exist.
    m_editMinutes1->setValue(1);
    // The check box starts unticked without emitting toggled, so the restart fields would stay
    // enabled without this call.
    applyRestartChoice();
    applySetup();
    showCounting(false);
    // Taken after showCounting has hidden Stop, so the size hint has room for one of the two
    // buttons, not both.
    setFixedSize(sizeHint());
}

QWidget* CountdownWindow::buildLengths()
{
    m_editMinutes1 = spinEdit(QStringLiteral("EditMinutes1"), MostMinutes);
    m_editSeconds1 = spinEdit(QStringLiteral("EditSeconds1"), MostSeconds);
    m_chkRestart = new QCheckBox(QStringLiteral("Restart when finished?"));
    m_chkRestart->setObjectName(QStringLiteral("chkRestart"));
    m_editMinutes2 = spinEdit(QStringLiteral("EditMinutes2"), MostMinutes);
    m_editSeconds2 = spinEdit(QStringLiteral("EditSeconds2"), MostSeconds);
    m_restartLabels = {label(QStringLiteral("lblMinutes2"), QStringLiteral("Min")),
                       label(QStringLiteral("lblSeconds2"), QStringLiteral("Sec"))};

    auto* lengths = new QGroupBox(QStringLiteral("Countdown"));
    auto* grid = new QGridLayout(lengths);
    grid->addWidget(new QLabel(QStringLiteral("Count down:")), 0, 0);
    grid->addWidget(m_editMinutes1, 0, 1);
    grid->addWidget(label(QStringLiteral("lblMinutes1"), QStringLiteral("Min")), 0, 2);
    grid->addWidget(m_editSeconds1, 0, 3);
    grid->addWidget(label(QStringLiteral("lblSeconds1"), QStringLiteral("Sec")), 0, 4);
    grid->addWidget(m_chkRestart, 1, 0, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("Restart after:")), 2, 0);
    grid->addWidget(m_editMinutes2, 2, 1);
    grid->addWidget(m_restartLabels[0], 2, 2);
    grid->addWidget(m_editSeconds2, 2, 3);
    grid->addWidget(m_restartLabels[1], 2, 4);

    // The boxes still hold their initial 0 and nothing changes them during the build, so
    // applySetup is not called before the memos exist.
    for (QSpinBox* edit : {m_editMinutes1, m_editSeconds1, m_editMinutes2, m_editSeconds2})
        connect(edit, &QSpinBox::valueChanged, this, &CountdownWindow::applySetup);
    connect(m_chkRestart, &QCheckBox::toggled, this, &CountdownWindow::applyRestartChoice);
    return lengths;
}

QWidget* CountdownWindow::buildTimeRemaining()
{
    m_grpTime = new QGroupBox(QStringLiteral("Time Remaining"));
    m_grpTime->setObjectName(QStringLiteral("grpTime"));
    m_lblRemain = new QLabel;
    m_lblRemain->setObjectName(QStringLiteral("lblRemain"));
    m_lblRemain->setAlignment(Qt::AlignCenter);
    QFont bold = m_lblRemain->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 2.5);
    m_lblRemain->setFont(bold);
    // Measured with the enlarged bold font, so that the box does not change width as the digits
    // change.
    m_lblRemain->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(QStringLiteral("000:00")) + 16);
    auto* layout = new QVBoxLayout(m_grpTime);
    layout->addWidget(m_lblRemain);
    return m_grpTime;
}

QWidget* CountdownWindow::buildMessages()
{
    const QFont messageFont = evenlySpacedFont(font());
    // memo sets the default text before textChanged is connected further down. Otherwise the first
    // memo would run applySetup while the second is still null.
    m_memCountdown = memo(QStringLiteral("memCountdown"), defaultCountdownLines(), false, messageFont);
    m_memRestart = memo(QStringLiteral("memRestart"), defaultRestartLines(), false, messageFont);
    auto* columns = memo(QStringLiteral("Memo1"), messageColumnRuler(), true, messageFont);
    auto* lines = memo(QStringLiteral("Memo2"), messageLineNumbers(), true, messageFont);

    // The message grid, 12 lines by 32 characters, as a guide: the memos take any text.
    const QFontMetrics fixed(messageFont);
    // Two characters and one line more than the grid, so a full message fits with some room: 32
    // characters are measured as 34, and 12 lines as 13.
    const int gridWidth = fixed.horizontalAdvance(QString(MessageCharsPerLine + 2, QLatin1Char('0')));
    const int gridHeight = textHeight(m_memCountdown, MessageLines + 1);
    for (QPlainTextEdit* message : {m_memCountdown, m_memRestart})
        message->setMinimumSize(gridWidth + 24, gridHeight + 8);
    // The rulers are in no layout, so they get their sizes here. This must come before the spacers
    // below, which are built from these heights and widths.
    columns->resize(gridWidth, textHeight(columns, 2));
    lines->resize(fixed.horizontalAdvance(QStringLiteral("000")) + 8, textHeight(lines, MessageLines));

    m_pgCountdown = new QTabWidget;
    m_pgCountdown->setObjectName(QStringLiteral("pgCountdown"));
    m_tabCountdown = new QWidget;
    m_tabCountdown->setObjectName(QStringLiteral("tabCountdown"));
    auto* tabRestart = new QWidget;
    tabRestart->setObjectName(QStringLiteral("tabRestart"));
    // Pairs each tab page with its memo, so that both pages get the same margins and the same
    // connection to applySetup.
    for (auto [page, message] : {std::pair{m_tabCountdown, m_memCountdown}, std::pair{tabRestart, m_memRestart}}) {
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(2, 2, 2, 2);
        pageLayout->addWidget(message);
        connect(message, &QPlainTextEdit::textChanged, this, &CountdownWindow::applySetup);
    }
    m_pgCountdown->addTab(m_tabCountdown, QStringLiteral("Countdown"));
    m_pgCountdown->addTab(tabRestart, QStringLiteral("Restart"));

    auto* sizes = new QHBoxLayout;
    sizes->addWidget(new QLabel(QStringLiteral("Lines:")));
    sizes->addWidget(label(QStringLiteral("lblLines"), QString::number(MessageLines)));
    sizes->addSpacing(12);
    sizes->addWidget(new QLabel(QStringLiteral("Chars/Line:")));
    sizes->addWidget(label(QStringLiteral("lblChars"), QString::number(MessageCharsPerLine)));
    sizes->addStretch(1);

    // The rulers sit in the room kept free for them, placed on the memos' grid.
    auto* group = new QGroupBox(QStringLiteral("Graphic message to be displayed"));
    group->setObjectName(QStringLiteral("grpMessage"));
    auto* grid = new QGridLayout(group);
    grid->setSpacing(0);
    grid->addLayout(sizes, 0, 0, 1, 2);
    // The gap is counted on both sides of a ruler. Row 1 is kept free for the column ruler and
    // column 0 for the line numbers, with the tabs in the cell where the two meet.
    const int gaps = 2 * MessageGridRulers::Gap;
    grid->addItem(new QSpacerItem(0, columns->height() + gaps, QSizePolicy::Minimum, QSizePolicy::Fixed), 1, 1);
    grid->addItem(new QSpacerItem(lines->width() + gaps, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 2, 0);
    grid->addWidget(m_pgCountdown, 2, 1);
    new MessageGridRulers(columns, lines, {m_memCountdown, m_memRestart}, group);
    return group;
}

QWidget* CountdownWindow::buildButtons()
{
    m_btnStart = new QPushButton(QStringLiteral("Start"));
    m_btnStart->setObjectName(QStringLiteral("btnStart"));
    m_btnStop = new QPushButton(QStringLiteral("Stop"));
    m_btnStop->setObjectName(QStringLiteral("btnStop"));
    m_sbtnClose = new QToolButton;
    m_sbtnClose->setObjectName(QStringLiteral("sbtnClose"));
    m_sbtnClose->setText(QStringLiteral("Close Window"));
    m_sbtnClose->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Start goes through the window, which has to pass on the setup and look at the result. Stop
    // goes straight to the timer, whose stopped signal then switches the buttons back.
    connect(m_btnStart, &QPushButton::clicked, this, &CountdownWindow::startCounting);
    connect(m_btnStop, &QPushButton::clicked, &m_countdown, &CountdownTimer::stop);
    connect(m_sbtnClose, &QToolButton::clicked, this, &QDialog::close);

    auto* buttons = new QWidget;
    auto* layout = new QHBoxLayout(buttons);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_btnStart);
    layout->addWidget(m_btnStop); // in Start's place: only one of them is shown
    layout->addStretch(1);
    layout->addWidget(m_sbtnClose);
    return buttons;
}

// Builds the whole setup anew from the controls, so the timer never gets a mix of old and new
// values. Minutes and seconds are passed as entered: 1 and 30 become {1, 30}. The length boxes and
// the restart choice stay enabled during a countdown, so this can also run while the timer is
// counting.
void CountdownWindow::applySetup()
{
    CountdownSetup setup;
    setup.countdown = {m_editMinutes1->value(), m_editSeconds1->value()};
    setup.restart = m_chkRestart->isChecked();
    setup.restartWait = {m_editMinutes2->value(), m_editSeconds2->value()};
    setup.countdownLines = messageLines(m_memCountdown->toPlainText());
    setup.restartLines = messageLines(m_memRestart->toPlainText());
    m_countdown.setSetup(setup);
}

void CountdownWindow::startCounting()
{
    applySetup();
    // When the timer refuses to start, the window stays as it was, with Start shown and closing
    // allowed.
    if (m_countdown.start())
        showCounting(true);
}

// Switches the window between idle and counting. It only changes controls and does not touch the
// timer, so callers use it after the timer's state has changed.
void CountdownWindow::showCounting(bool counting)
{
    m_btnStart->setVisible(!counting);
    m_btnStop->setVisible(counting);
    // The default moves along with the visible button, so Enter starts an idle countdown and stops
    // a running one.
    m_btnStart->setDefault(!counting);
    m_btnStop->setDefault(counting);
    m_sbtnClose->setEnabled(!counting);
    // Disabling the tabs locks both messages for as long as the countdown runs.
    m_pgCountdown->setEnabled(!counting);
}

void CountdownWindow::applyRestartChoice()
{
    const bool restart = m_chkRestart->isChecked();
    for (QWidget* control : {static_cast<QWidget*>(m_editMinutes2), static_cast<QWidget*>(m_editSeconds2)})
        control->setEnabled(restart);
    for (QLabel* restartLabel : std::as_const(m_restartLabels))
        restartLabel->setEnabled(restart);
    // Without a restart its message is not needed, so the Countdown page is brought to the front.
    if (!restart)
        m_pgCountdown->setCurrentWidget(m_tabCountdown);
    // The check box is connected to this method only, so the timer learns of the changed choice
    // from here.
    applySetup();
}

// When the call is not passed on, the dialog stays visible, and QDialog's close handling then
// ignores the close event. The timer itself is asked, not the buttons, so the answer does not
// depend on what the window shows.
void CountdownWindow::reject()
{
    // Escape and every other way of closing end here (QDialog closes through reject): like
    // "Close Window", none of them works while the countdown runs.
    if (!m_countdown.isCounting())
        QDialog::reject();
}

} // namespace lumivane
