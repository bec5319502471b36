/*
 * Lays out a tinted band with an icon, a stretching caption and a row of flat buttons. The
 * constructor creates the button row empty, and addButton appends to it, so buttons stand from
 * left to right in the order of the calls.
 */
#include "ui/servers/DialogHeader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace lumivane {

DialogHeader::DialogHeader(const QString& title, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlHeader"));
    // Without this the widget would not paint the Window colour set below.
    setAutoFillBackground(true);
    QPalette band = palette();
    band.setColor(QPalette::Window, QColor(0xdf, 0xe9, 0xf5));
    setPalette(band);

    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("imgHeader"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(32, 32));

    auto* caption = new QLabel(title);
    caption->setObjectName(QStringLiteral("lblTitle"));
    QFont large = caption->font();
    large.setBold(true);
    // Scales with the application's font: 10 pt becomes 16 pt.
    large.setPointSizeF(large.pointSizeF() * 1.6);
    caption->setFont(large);

    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(2);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(picture);
    layout->addWidget(caption, 1);
    layout->addLayout(m_buttons);
}

// The layout makes the button a child of the header, which deletes it; the caller gets the pointer
// only to connect and enable it.
QToolButton* DialogHeader::addButton(const QString& objectName, const QString& hint, const QIcon& icon)
{
    auto* button = new QToolButton;
    button->setObjectName(objectName);
    button->setToolTip(hint);
    button->setIcon(icon);
    button->setAutoRaise(true);
    m_buttons->addWidget(button);
    return button;
}

} // namespace lumivane
