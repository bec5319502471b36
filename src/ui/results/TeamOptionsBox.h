#pragma once

#include "core/SettingsKey.h"
#include "results/ResultChoiceRules.h"
#include "results/ResultSelection.h"

#include <QWidget>
#include <optional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace lumivane {

class CheckedComboBox;
template <typename Row>
class ChoiceListModel;

// The team options of the results window: how teams are designated, the team ID column and
// the IDs chosen in it, the all-arounders per gym and the scores counted per event. It alone
// reads and writes them in the settings section it is given, so that the next window opens
// with them.
class TeamOptionsBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int NoTeamField = 3; // "None" in "Team ID to use"

    // `custom`: the scoring program's section "Custom".
    explicit TeamOptionsBox(SettingsKey custom, QWidget* parent = nullptr);

    // 0 by gym, 1 by ID, 2 by AA.
    int designation() const;
    // The item of "Team ID to use": 0 ... 2 for Team1 ... Team3, NoTeamField for "None".
    int teamFieldIndex() const;
    int scoresToCount() const;
    int allAroundCount() const;
    // An empty count is set to "0" before a line is queued.
    void fillEmptyCounts();

    // The team IDs of the chosen column to choose from, all checked.
    void showTeamIds(const QStringList& teamIds);
    // The checked team IDs; nothing before the IDs of a column have been shown.
    std::optional<CheckedItems<QString>> chosenTeamIds() const;

    // Enables the team controls as the window's choice of event allows.
    void applyEnabled(const ResultChoiceRules::Enabled& on);

Q_SIGNALS:
    // The designation or the team ID column was chosen: what can be used changes.
    void teamChoiceChanged();

private:
    void designationClicked();
    void teamFieldClicked();

    SettingsKey m_custom;
    ChoiceListModel<QString>* m_teamIds = nullptr;
    bool m_teamIdsShown = false;
    QGroupBox* m_rgrpDesignate = nullptr;
    QButtonGroup* m_designate = nullptr;
    QGroupBox* m_rgrpTeam = nullptr;
    QButtonGroup* m_team = nullptr;
    CheckedComboBox* m_chkcboTeamID = nullptr;
    QLabel* m_lblSpecific = nullptr;
    QLabel* m_lblIdToUse = nullptr;
    QLineEdit* m_editAA = nullptr;
    QLabel* m_lblAllAA = nullptr;
    QLineEdit* m_editCount = nullptr;
    QLabel* m_lblCount = nullptr;
    QLabel* m_lblAllCount = nullptr;
};

} // namespace lumivane
