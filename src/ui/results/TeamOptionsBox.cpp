/*
 * Builds the team controls, fills them from the settings section and writes each later change of a
 * radio button or count straight back to it. The getters read the widgets themselves, so no second
 * copy of these choices has to be kept in step. A click on a radio button is stored first and then
 * announced through teamChoiceChanged, so a listener finds the new choice in both places. Every
 * control held in a member starts disabled, and applyEnabled is what turns it on. The checked team
 * IDs are not written to the settings here.
 */
#include "ui/results/TeamOptionsBox.h"

#include "ui/results/ResultControls.h"
#include "ui/widgets/Accessibility.h"
#include "ui/widgets/CheckedComboBox.h"
#include "ui/widgets/ChoiceListModel.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace lumivane {

using namespace ResultControls;

namespace {

const QString TeamScoresCount = QStringLiteral("TeamScoresCount");
const QString TeamScoresAA = QStringLiteral("TeamScoresAA");
const QString TeamDesignate = QStringLiteral("TeamDesignate");
const QString TeamID = QStringLiteral("TeamID");

} // namespace

TeamOptionsBox::TeamOptionsBox(SettingsKey custom, QWidget* parent) : QWidget(parent), m_custom(std::move(custom))
{
    m_teamIds = new ChoiceListModel<QString>([](const QString& teamId) { return teamId; }, this);
    m_rgrpDesignate =
        radioGroup(QStringLiteral("rgrpDesignate"), QStringLiteral("Designate Teams"),
                   {QStringLiteral("by Gym"), QStringLiteral("by ID"), QStringLiteral("by AA")}, 1, m_designate);
    m_rgrpTeam = radioGroup(
        QStringLiteral("rgrpTeam"), QStringLiteral("Team ID to use"),
        {QStringLiteral("Team1"), QStringLiteral("Team2"), QStringLiteral("Team3"), QStringLiteral("None")}, 2, m_team);
    m_chkcboTeamID = checkedCombo(QStringLiteral("chkcboTeamID"), m_teamIds);
    m_lblSpecific = label(QStringLiteral("Specific"), QStringLiteral("lblSpecific"));
    m_lblIdToUse = label(QStringLiteral("ID to use:"), QStringLiteral("lblIDToUse"));
    m_editAA = digitsEdit(QStringLiteral("EditAA"), 2);
    m_lblAllAA = label(QStringLiteral("(0 = all)"), QStringLiteral("lblAllAA"));
    m_editCount = digitsEdit(QStringLiteral("EditCount"), 3);
    m_lblCount = label(QStringLiteral("# Scores to count:"), QStringLiteral("lblCount"));
    m_lblAllCount = label(QStringLiteral("(0 for all)"), QStringLiteral("lblAllCount"));
    // Nothing can be used until applyEnabled has been called with the rules for the current
    // choice.
    for (QWidget* off :
         std::initializer_list<QWidget*>{m_rgrpDesignate, m_rgrpTeam, m_chkcboTeamID, m_lblSpecific, m_lblIdToUse,
                                         m_editAA, m_lblAllAA, m_editCount, m_lblCount, m_lblAllCount})
        off->setEnabled(false);

    // The controls are filled before the signals are connected below, so opening the box does not
    // write the settings back.
    m_editCount->setText(QString::number(m_custom.readInteger(TeamScoresCount, 0)));
    m_editAA->setText(QString::number(m_custom.readInteger(TeamScoresAA, 0)));
    // Out-of-range values are pulled to the nearest button: a stored 7 selects 2, "by AA", and a
    // stored -1 selects 0, "by Gym".
    checkButton(m_designate, qBound(0, m_custom.readInteger(TeamDesignate, 0), 2));
    // Here the upper limit is NoTeamField, so a stored 7 selects "None", while a negative value
    // selects Team1.
    checkButton(m_team, qBound(0, m_custom.readInteger(TeamID, NoTeamField), NoTeamField));

    auto* teamIds = new QVBoxLayout;
    teamIds->setSpacing(2);
    teamIds->addWidget(m_lblSpecific);
    teamIds->addWidget(labelControl(m_lblIdToUse, m_chkcboTeamID));
    teamIds->addWidget(m_chkcboTeamID);
    teamIds->addStretch(1);

    auto* teams = new QHBoxLayout;
    teams->setSpacing(6);
    teams->addWidget(m_rgrpDesignate);
    teams->addWidget(m_rgrpTeam);
    teams->addLayout(teamIds, 1);

    auto* counts = new QGridLayout;
    counts->setHorizontalSpacing(6);
    counts->setVerticalSpacing(2);
    counts->addWidget(labelControl(m_lblCount, m_editCount), 0, 0);
    counts->addWidget(m_editCount, 0, 1);
    counts->addWidget(m_lblAllCount, 0, 2);
    counts->addWidget(labelControl(label(QStringLiteral("All-arounders:")), m_editAA), 1, 0);
    counts->addWidget(m_editAA, 1, 1);
    counts->addWidget(m_lblAllAA, 1, 2);
    counts->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addLayout(teams);
    layout->addLayout(counts);

    connect(m_designate, &QButtonGroup::idClicked, this, &TeamOptionsBox::designationClicked);
    connect(m_team, &QButtonGroup::idClicked, this, &TeamOptionsBox::teamFieldClicked);
    // textChanged also fires for text set from code, so the "0" from fillEmptyCounts is stored
    // too. An emptied field is stored as 0, because toInt gives 0 for an empty string.
    connect(m_editAA, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_custom.writeInteger(TeamScoresAA, text.toInt()); });
    connect(m_editCount, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_custom.writeInteger(TeamScoresCount, text.toInt()); });
}

int TeamOptionsBox::designation() const
{
    // checkedId is -1 while no button is checked; that counts as 0, by gym.
    return qMax(0, m_designate->checkedId());
}

// With no button checked the answer is "None" rather than -1, so callers get an index from 0 to 3.
int TeamOptionsBox::teamFieldIndex() const
{
    const int id = m_team->checkedId();
    return id < 0 ? NoTeamField : id;
}

int TeamOptionsBox::scoresToCount() const
{
    return m_editCount->text().toInt();
}

int TeamOptionsBox::allAroundCount() const
{
    return m_editAA->text().toInt();
}

void TeamOptionsBox::fillEmptyCounts()
{
    // The getters already read an empty field as 0; this makes the field show it.
    for (QLineEdit* edit : {m_editCount, m_editAA})
        if (edit->text().isEmpty())
            edit->setText(QStringLiteral("0"));
}

void TeamOptionsBox::showTeamIds(const QStringList& teamIds)
{
    // Set even for an empty list and not cleared again, so chosenTeamIds can tell "no IDs shown
    // yet" from "shown, but none checked".
    m_teamIdsShown = true;
    m_teamIds->setRows(teamIds);
}

std::optional<CheckedItems<QString>> TeamOptionsBox::chosenTeamIds() const
{
    if (!m_teamIdsShown)
        return std::nullopt;
    return checkedItems(*m_chkcboTeamID, *m_teamIds);
}

void TeamOptionsBox::applyEnabled(const ResultChoiceRules::Enabled& on)
{
    // The designation buttons follow the same rule as the score count, not the rule for the team
    // ID column.
    for (QWidget* control : std::initializer_list<QWidget*>{m_lblCount, m_lblAllCount, m_editCount, m_rgrpDesignate})
        control->setEnabled(on.teamCount);
    m_rgrpTeam->setEnabled(on.teamField);
    m_editAA->setEnabled(on.allAroundCount);
    m_lblAllAA->setEnabled(on.allAroundCount);
    for (QWidget* control : std::initializer_list<QWidget*>{m_lblSpecific, m_lblIdToUse, m_chkcboTeamID})
        control->setEnabled(on.teamIds);
}

void TeamOptionsBox::designationClicked()
{
    const int chosen = designation();
    m_custom.writeInteger(TeamDesignate, chosen);
    // Designating by all-around uses no team ID column, so that choice goes back to "None". The
    // setting is written here as well, because idClicked reports clicks and not buttons checked
    // from code. Both come before the signal, so listeners see the final pair.
    if (chosen == ResultChoiceRules::ByAllAround) {
        checkButton(m_team, NoTeamField);
        m_custom.writeInteger(TeamID, NoTeamField);
    }
    Q_EMIT teamChoiceChanged();
}

void TeamOptionsBox::teamFieldClicked()
{
    m_custom.writeInteger(TeamID, teamFieldIndex());
    Q_EMIT teamChoiceChanged();
}

} // namespace lumivane
