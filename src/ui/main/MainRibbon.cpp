/*
 * Lays out the main window's toolbar as captioned groups of large buttons, with the meet chooser
 * in a group of its own. ribbonButton() gives the buttons one look, and ribbonGroup() sets
 * controls above a caption. The constructor makes the controls first, keeps them in members and
 * then places them; it connects no clicks.
 */
#include "ui/main/MainRibbon.h"

#include "ui/main/MeetChooser.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumivane {

namespace {

// The button is returned without a parent; it gets one when ribbonGroup() lays it out.
QToolButton* ribbonButton(const QString& objectName, const QString& caption, const QIcon& icon)
{
    auto* button = new QToolButton;
    button->setObjectName(objectName);
    button->setText(caption);
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setMinimumWidth(52);
    return button;
}

// A group of the ribbon: its controls side by side above its caption.
QWidget* ribbonGroup(const QString& caption, const QList<QWidget*>& controls)
{
    auto* group = new QWidget;
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    for (QWidget* control : controls)
        row->addWidget(control);
    auto* label = new QLabel(caption);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: #3b5a82;"));
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(0);
    // The stretch of 1 gives spare height to the controls, which keeps the captions at the bottom
    // edge in line across groups. As `layout` belongs to `group`, adding the row also makes
    // `group` the parent of the controls.
    layout->addLayout(row, 1);
    layout->addWidget(label);
    return group;
}

} // namespace

MainRibbon::MainRibbon(const MeetTables& tables, QWidget* parent) : QToolBar(QStringLiteral("Main"), parent)
{
    // QMainWindow tells toolbars apart by object name when it saves and restores its layout.
    setObjectName(QStringLiteral("rbnLumivane"));
    setMovable(false);
    setFloatable(false);

    m_dxbtnCountdown = ribbonButton(QStringLiteral("dxbtnCountdown"), QStringLiteral("Timer"),
                                    style()->standardIcon(QStyle::SP_BrowserReload));
    m_dxbtnSetupUnits = ribbonButton(QStringLiteral("dxbtnSetupUnits"), QStringLiteral("Setup"),
                                     style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_dxbtnLocateServer = ribbonButton(QStringLiteral("dxbtnLocateServer"), QStringLiteral("Manage Servers"),
                                       style()->standardIcon(QStyle::SP_DriveNetIcon));
    m_meetChooser = new MeetChooser(tables);
    m_dxbtnDisplayResults = ribbonButton(QStringLiteral("dxbtnDisplayResults"), QStringLiteral("Results"),
                                         style()->standardIcon(QStyle::SP_FileDialogListView));
    m_dxbtnVenueLog = ribbonButton(QStringLiteral("dxbtnVenueLog"), QStringLiteral("Venue Log"),
                                   style()->standardIcon(QStyle::SP_FileDialogContentsView));

    // The order of these calls sets the order from left to right, not the order in which the
    // buttons were made above. The toolbar takes ownership of each group.
    addWidget(ribbonGroup(QStringLiteral("Main"), {m_dxbtnCountdown, m_dxbtnDisplayResults, m_dxbtnVenueLog}));
    addSeparator();
    addWidget(ribbonGroup(QStringLiteral("Setup"), {m_dxbtnSetupUnits, m_dxbtnLocateServer}));
    addSeparator();
    addWidget(ribbonGroup(QStringLiteral("Select a Meet"), {m_meetChooser}));
}

} // namespace lumivane
