/*
 * Builds the dialog around one piece of state, the current row of the address list.
 * chosenAddress() reads it, and both the picture and the clipboard text are derived from it on
 * demand, so no separate copy of the choice has to be kept in step. A row change runs showCode(),
 * which redraws the code and sets whether the copy button can be used.
 */
#include "ui/main/LivePageWindow.h"

#include "units/QrCode.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumivane {

namespace {

// Side of one module on the screen: 25 modules take 150 pixels, and each module of QuietZone adds
// 12, as it lies on both sides.
constexpr int ModulePixels = 6;

// Black modules on white with the quiet zone a reader needs around them.
QPixmap codePicture(const QrCode& code)
{
    const int side = (code.size() + 2 * QrCode::QuietZone) * ModulePixels;
    QPixmap picture(side, side);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // The picture is white already, so only dark modules are painted. Each is shifted by the quiet
    // zone, which leaves the same margin on all four sides.
    for (int y = 0; y < code.size(); ++y)
        for (int x = 0; x < code.size(); ++x)
            if (code.isDark(x, y))
                painter.fillRect((x + QrCode::QuietZone) * ModulePixels, (y + QrCode::QuietZone) * ModulePixels,
                                 ModulePixels, ModulePixels, Qt::black);
    return picture;
}

} // namespace

LivePageWindow::LivePageWindow(const QStringList& addresses, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSpectators"));
    setWindowTitle(QStringLiteral("Spectators' Page"));

    auto* intro = new QLabel(
        addresses.isEmpty()
            ? QStringLiteral("The spectators' page is not served: it is switched off (LivePage in the settings) "
                             "or the display-unit service is not listening yet.")
            : QStringLiteral("Phones on the venue network open this address, or scan the code, to follow the "
                             "scores and standings."));
    intro->setWordWrap(true);

    m_lstSpectatorAddresses = new QListWidget;
    m_lstSpectatorAddresses->setObjectName(QStringLiteral("lstSpectatorAddresses"));
    m_lstSpectatorAddresses->setAccessibleName(QStringLiteral("Addresses of the spectators' page"));
    m_lstSpectatorAddresses->addItems(addresses);
    m_lstSpectatorAddresses->setMaximumHeight(80);

    m_imgSpectatorCode = new QLabel;
    m_imgSpectatorCode->setObjectName(QStringLiteral("imgSpectatorCode"));
    m_imgSpectatorCode->setAlignment(Qt::AlignCenter);

    m_btnCopyAddress = new QPushButton(QStringLiteral("&Copy Address"));
    m_btnCopyAddress->setObjectName(QStringLiteral("btnCopyAddress"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // The action role leaves the dialog open after copying; only Close leads to rejected().
    buttons->addButton(m_btnCopyAddress, QDialogButtonBox::ActionRole);
    connect(m_btnCopyAddress, &QPushButton::clicked, this, &LivePageWindow::copyAddress);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The widgets were made without a parent. Adding them to the dialog's layout makes the dialog
    // their owner.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(m_lstSpectatorAddresses);
    layout->addWidget(m_imgSpectatorCode, 1);
    layout->addWidget(buttons);

    connect(m_lstSpectatorAddresses, &QListWidget::currentRowChanged, this, &LivePageWindow::showCode);
    // The connection above has to exist by now for this choice to reach showCode().
    m_lstSpectatorAddresses->setCurrentRow(addresses.isEmpty() ? -1 : 0);
    // An empty list has row -1 from the beginning, so setCurrentRow(-1) signals no change. This
    // call covers that case: it leaves the picture empty and disables the copy button.
    showCode();
}

QString LivePageWindow::chosenAddress() const
{
    const QListWidgetItem* chosen = m_lstSpectatorAddresses->currentItem();
    return chosen ? chosen->text() : QString();
}

void LivePageWindow::copyAddress()
{
    QApplication::clipboard()->setText(chosenAddress());
}

void LivePageWindow::showCode()
{
    const QString address = chosenAddress();
    // Two cases end without a picture: no address is chosen, or encode() yields no code for it. In
    // the second the address can still be copied, since the button depends on the address alone.
    const std::optional<QrCode> code = address.isEmpty() ? std::nullopt : QrCode::encode(address);
    m_imgSpectatorCode->setPixmap(code ? codePicture(*code) : QPixmap());
    m_imgSpectatorCode->setAccessibleName(code ? QStringLiteral("QR code of %1").arg(address) : QString());
    m_btnCopyAddress->setEnabled(!address.isEmpty());
}

} // namespace lumivane
