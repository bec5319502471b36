#pragma once

#include "core/SettingsKey.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace lumivane {

class OperatorMessages;

// "Setup": the refresh interval, the cycle interval, "Open Scoring?" and the main
// scoreboard's unit ID, as section "Options" of this program's settings holds them. There is
// no cancel: however the window closes, it saves the four values.
class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    SettingsWindow(SettingsKey lumivaneKey, OperatorMessages& messages, QWidget* parent = nullptr);

    // Saves and closes; a unit ID that names no unit keeps the window open with a message.
    void done(int result) override;

private:
    QSpinBox* secondsEdit(const QString& objectName);
    void showUnitIdInUpperCase();

    SettingsKey m_lumivaneKey;
    OperatorMessages& m_messages;
    QSpinBox* m_editRefresh = nullptr;
    QSpinBox* m_editDualCycleRate = nullptr;
    QCheckBox* m_chkOpenScoring = nullptr;
    QLineEdit* m_txtID = nullptr;
};

} // namespace lumivane
