/*
 * Shows the text of a running wait and polls that wait with a timer until it is over. The wait
 * object does the counting; the dialog asks it for its state and its text, and so keeps no count
 * that could drift. The outcome is the dialog's result code: accepted when the wait ran out,
 * rejected when the operator cancelled.
 */
#include "ui/messages/ServerWaitNotice.h"

#include "core/ServerRetryWait.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace lumivane {

namespace {

// Often enough for a count in whole seconds never to lag visibly.
constexpr int TickMs = 200;

} // namespace

// The wait is kept by reference and read on each tick, so it must outlive the dialog. The reason
// is read once here and does not change afterwards.
ServerWaitNotice::ServerWaitNotice(const ServerRetryWait& wait, QWidget* parent) : QDialog(parent), m_wait(wait)
{
    setObjectName(QStringLiteral("frmWaitingForServer"));
    setWindowTitle(QStringLiteral("Kestrova Server Connection"));
    setModal(true);

    auto* icon = new QLabel;
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(size, size));
    icon->setAlignment(Qt::AlignTop);

    m_lblWaiting = new QLabel;
    m_lblWaiting->setObjectName(QStringLiteral("lblWaiting"));
    m_lblWaiting->setTextFormat(Qt::PlainText);
    m_lblWaiting->setMinimumWidth(360);
    auto* reason = new QLabel(QStringLiteral("The reason is:\n") + wait.reason());
    reason->setObjectName(QStringLiteral("lblReason"));
    reason->setTextFormat(Qt::PlainText); // the text may come from the database server
    reason->setWordWrap(true);
    reason->setStyleSheet(QStringLiteral("color: #555555;"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    // Cancel has the reject role, so the button box reports it as rejected().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* text = new QVBoxLayout;
    text->addWidget(m_lblWaiting);
    text->addWidget(reason);
    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addLayout(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);

    // The first tick comes a full interval later; without this line the notice would open with an
    // empty text.
    m_lblWaiting->setText(wait.noticeText());
    m_tick.setInterval(TickMs);
    connect(&m_tick, &QTimer::timeout, this, &ServerWaitNotice::showWait);
    m_tick.start();
}

void ServerWaitNotice::showWait()
{
    // Accepting ends exec() in the caller. The end of the wait is noticed at the next tick, up to
    // 200 ms late.
    if (m_wait.isOver())
        accept();
    else
        m_lblWaiting->setText(m_wait.noticeText());
}

} // namespace lumivane
