/*
 * Edits four operator settings kept under one settings key. The constructor reads them, normalizes
 * them and fills the controls; nothing is written while the user edits. Close, Escape and a close
 * request from the window system all end in done(), which collects the values, checks the unit ID
 * and either writes everything or keeps the dialog open.
 */
#include "ui/settings/SettingsWindow.h"

#include "core/LumivaneOptions.h"
#include "core/OperatorMessages.h"
#include "core/SetupValues.h"
#include "ui/widgets/Accessibility.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lumivane {

// `messages` is held by reference and must outlive the window; the key is the window's own.
SettingsWindow::SettingsWindow(SettingsKey lumivaneKey, OperatorMessages& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_lumivaneKey(std::move(lumivaneKey)), m_messages(messages)
{
    setObjectName(QStringLiteral("frmSetupUnits"));
    setWindowTitle(QStringLiteral("Setup"));

    m_editRefresh = secondsEdit(QStringLiteral("EditRefresh"));
    m_editDualCycleRate = secondsEdit(QStringLiteral("EditDualCycleRate"));
    m_chkOpenScoring = new QCheckBox(QStringLiteral("Open Scoring?"));
    m_chkOpenScoring->setObjectName(QStringLiteral("chkOpenScoring"));
    m_txtID = new QLineEdit;
    m_txtID->setObjectName(QStringLiteral("txtID"));
    m_txtID->setMaxLength(2);
    m_txtID->setFixedWidth(40);
    // Lets through nothing, one or two hex digits: "A" and "1f" can be typed, "G" can't. Whether
    // the text is a valid unit ID is settled in done().
    m_txtID->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,2}")), m_txtID));
    // textEdited follows the user's typing but not setText, so the handler can set the text
    // without calling itself.
    connect(m_txtID, &QLineEdit::textEdited, this, &SettingsWindow::showUnitIdInUpperCase);

    auto* intervals = new QGroupBox(QStringLiteral("Intervals and Settings"));
    auto* grid = new QGridLayout(intervals);
    grid->addWidget(labelControl(new QLabel(QStringLiteral("Refresh Interval:")), m_editRefresh), 0, 0);
    grid->addWidget(m_editRefresh, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("seconds")), 0, 2);
    grid->addWidget(labelControl(new QLabel(QStringLiteral("Dual session cycle interval:")), m_editDualCycleRate), 1,
                    0);
    grid->addWidget(m_editDualCycleRate, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("secs")), 1, 2);
    grid->addWidget(m_chkOpenScoring, 2, 0, 1, 3);

    auto* unit = new QHBoxLayout;
    unit->addWidget(labelControl(new QLabel(QStringLiteral("Main Scoreboard Unit ID:")), m_txtID));
    unit->addWidget(m_txtID);
    unit->addWidget(new QLabel(QStringLiteral("(leave blank for all)")));
    unit->addStretch(1);

    auto* close = new QPushButton(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("btnClose"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intervals);
    layout->addLayout(unit);
    layout->addLayout(buttons);
    // Taken once the layout is filled, since the hint is worked out from the widgets in it.
    setFixedSize(sizeHint());

    const OperatorSettings settings = SetupValues::normalized(LumivaneOptions(m_lumivaneKey).readOperatorSettings());
    m_editRefresh->setValue(settings.RefreshInterval);
    m_editDualCycleRate->setValue(settings.CycleRate);
    m_chkOpenScoring->setChecked(settings.OpenScoring);
    m_txtID->setText(settings.UnitID);
}

QSpinBox* SettingsWindow::secondsEdit(const QString& objectName)
{
    auto* edit = new QSpinBox;
    edit->setObjectName(objectName);
    // setValue clamps to this range, so a number outside it would show as the nearest limit and be
    // saved as that on closing.
    edit->setRange(SetupValues::MinimumSeconds, SetupValues::MaximumSeconds);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

void SettingsWindow::showUnitIdInUpperCase()
{
    // setText moves the cursor to the end. Typing a digit in front of another leaves the cursor at
    // 1; without putting it back, it would jump to 2.
    const int cursor = m_txtID->cursorPosition();
    m_txtID->setText(SetupValues::unitIdText(m_txtID->text()));
    m_txtID->setCursorPosition(cursor);
}

// accept() and reject() both come through here, so `result` has no say in whether the values are
// written.
void SettingsWindow::done(int result)
{
    OperatorSettings settings;
    settings.RefreshInterval = m_editRefresh->value();
    settings.CycleRate = m_editDualCycleRate->value();
    settings.OpenScoring = m_chkOpenScoring->isChecked();
    settings.UnitID = SetupValues::unitIdText(m_txtID->text());
    if (!SetupValues::isUnitId(settings.UnitID)) {
        m_messages.showMessage(
            {QStringLiteral("Data Validation Error"), SetupValues::invalidUnitIdMessage(), MessageIcon::Error});
        m_txtID->setFocus();
        // Without the call to QDialog::done the dialog stays open, and none of the four values is
        // written.
        return;
    }
    // Written before the base call, which emits finished(): whoever handles that signal can
    // already read the new settings.
    LumivaneOptions(m_lumivaneKey).writeOperatorSettings(SetupValues::normalized(settings));
    QDialog::done(result);
}

} // namespace lumivane
