/*
 * Builds the dialog that searches for servers and offers the lines found in a list. The first time
 * it is shown it queues one scan, and the Scan button runs the same slot again. Each scan refills
 * the list, and OK is enabled only if that gave it lines. selectedAddress reads the choice from
 * the list itself, so no separate copy of it has to be kept in step.
 */
#include "ui/servers/ServerScanWindow.h"

#include "db/ServerScan.h"
#include "ui/servers/DialogHeader.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace lumivane {

namespace {

// The hourglass for as long as it lives, also when an error ends the scan early.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so this push needs exactly the one pop in the
    // destructor.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would pop a cursor it never pushed.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

// Keeps a reference to `discovery`, which must outlive the window.
ServerScanWindow::ServerScanWindow(ServerDiscovery& discovery, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_discovery(discovery)
{
    setObjectName(QStringLiteral("frmFindNXServer"));
    setWindowTitle(QStringLiteral("Locate Server"));

    auto* header = new DialogHeader(QStringLiteral("Locate Server"));
    QToolButton* help = header->addButton(QStringLiteral("sbtnHelp"), QStringLiteral("Help"),
                                          style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    connect(help, &QToolButton::clicked, this, [this] {
        QToolTip::showText(mapToGlobal(rect().center()), QStringLiteral("No help is available for this window."), this);
    });

    auto* text = new QLabel(QStringLiteral("Click Scan to begin searching for any available servers.  Once located, "
                                           "select the server on the list and click OK."));
    text->setObjectName(QStringLiteral("lblText"));
    text->setWordWrap(true);

    auto* listLabel = new QLabel(QStringLiteral("Available Servers"));
    m_lstServers = new QListWidget;
    m_lstServers->setObjectName(QStringLiteral("lstServers"));
    listLabel->setBuddy(m_lstServers);

    auto* scan = new QPushButton(QStringLiteral("Scan"));
    scan->setObjectName(QStringLiteral("btnScan"));
    // Push buttons in a dialog are auto-default unless told otherwise: Enter on a focused Scan or
    // Cancel would press that button instead of OK.
    scan->setAutoDefault(false);
    connect(scan, &QPushButton::clicked, this, &ServerScanWindow::scan);

    m_btnOK = new QPushButton(QStringLiteral("&OK"));
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    m_btnOK->setDefault(true);
    m_btnOK->setEnabled(false);
    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* cancel = new QPushButton(QStringLiteral("Ca&ncel"));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(scan);
    buttons->addStretch(1);
    buttons->addWidget(m_btnOK);
    buttons->addWidget(cancel);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addWidget(text);
    body->addWidget(listLabel);
    body->addWidget(m_lstServers);
    body->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addLayout(body);
    setFixedSize(360, 300);
}

void ServerScanWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window hidden and shown again keeps its list and starts no new scan.
    if (m_scannedOnShow)
        return;
    m_scannedOnShow = true;
    // After the window has been painted: the scan blocks it for a few seconds.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The queued call can still come before the paint events, so they are handled here
            // first.
            QApplication::processEvents();
            scan();
        },
        Qt::QueuedConnection);
}

void ServerScanWindow::scan()
{
    const WaitCursor waiting;
    // Cleared and disabled before the search, so a scan that throws leaves no old line to accept.
    m_lstServers->clear();
    m_btnOK->setEnabled(false);
    m_lstServers->addItems(ServerScan::run(m_discovery));
    if (m_lstServers->count() > 0) {
        // With the first row current, OK has an address to give without a click in the list.
        m_lstServers->setCurrentRow(0);
        m_btnOK->setEnabled(true);
    }
}

QString ServerScanWindow::selectedAddress() const
{
    // Current and selected are separate in Qt: Ctrl+click can deselect an item that stays current.
    // Both must hold for a line to count as chosen.
    const QListWidgetItem* selected = m_lstServers->currentItem();
    if (!selected || !selected->isSelected())
        return {};
    return ServerScan::addressOfLine(selected->text());
}

} // namespace lumivane
