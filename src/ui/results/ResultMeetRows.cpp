/*
 * Builds one row per meet with a drop-down and a percentage, and lets the tick boxes switch the
 * rows on in order. The public methods count meets from 1, while the arrays and chainMeet() count
 * from 0. Only the first drop-down announces its changes; the other rows are read through the
 * getters when needed. Listing the meets is silent, so chooseMeet1() serves to announce one
 * afterwards.
 */
#include "ui/results/ResultMeetRows.h"

#include "ui/results/ResultControls.h"
#include "ui/widgets/Accessibility.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

namespace lumivane {

using namespace ResultControls;

namespace {

constexpr int MeetRows = 20;

} // namespace

ResultMeetRows::ResultMeetRows(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    for (int m = 0; m < Meets; ++m) {
        const int number = m + 1;
        m_dblcboMeet[m] = new QComboBox;
        m_dblcboMeet[m]->setObjectName(QStringLiteral("dblcboMeet%1").arg(number));
        m_dblcboMeet[m]->setMaxVisibleItems(MeetRows);
        m_dblcboMeet[m]->setMinimumWidth(260);
        m_editPct[m] = spin(QStringLiteral("EditPct%1").arg(number), 1, 100, 100);
        m_editPct[m]->setSuffix(QStringLiteral(" %"));
        nameControl(m_editPct[m], QStringLiteral("Meet #%1 percentage").arg(number));
        if (m == 0) {
            grid->addWidget(labelControl(label(QStringLiteral("Meet #1")), m_dblcboMeet[m]), 0, 0);
        } else {
            nameControl(m_dblcboMeet[m], QStringLiteral("Meet #%1").arg(number));
            m_chkMeet[m] = checkBox(QStringLiteral("chkMeet%1").arg(number), QStringLiteral("Meet #%1").arg(number));
            // At the start only the box of meet 2 can be ticked; chainMeet() enables each further
            // one.
            m_chkMeet[m]->setEnabled(m == 1);
            m_dblcboMeet[m]->setEnabled(false);
            m_editPct[m]->setEnabled(false);
            grid->addWidget(m_chkMeet[m], m, 0);
            // `m` is captured by value, because each box has to keep its own row after the loop
            // has moved on.
            connect(m_chkMeet[m], &QCheckBox::toggled, this, [this, m](bool ticked) { chainMeet(m, ticked); });
        }
        grid->addWidget(m_dblcboMeet[m], m, 1);
        grid->addWidget(m_editPct[m], m, 2);
    }
    grid->setColumnStretch(1, 1);
    connect(m_dblcboMeet[0], &QComboBox::currentIndexChanged, this, &ResultMeetRows::meet1Chosen);
}

void ResultMeetRows::showMeets(const QList<ResultMeetRow>& meets, std::optional<int> shown)
{
    for (QComboBox* list : m_dblcboMeet) {
        // Keeps the clearing and filling of row 1 from emitting meet1Chosen() for passing states.
        const QSignalBlocker quiet(list);
        list->clear();
        for (const ResultMeetRow& meet : meets)
            list->addItem(meet.Name, meet.MeetID);
        // findData() gives -1 for a meet that is not listed, so the row then shows nothing, just
        // as when `shown` is none.
        list->setCurrentIndex(shown ? list->findData(*shown) : -1);
    }
}

void ResultMeetRows::chooseMeet1(int meetId)
{
    const int index = m_dblcboMeet[0]->findData(meetId);
    // An unchanged index emits no signal of its own, so it is sent here. For an unlisted meet the
    // index is -1 and chosenMeet(1) returns none, which listeners must allow for.
    if (index == m_dblcboMeet[0]->currentIndex())
        Q_EMIT meet1Chosen();
    else
        m_dblcboMeet[0]->setCurrentIndex(index);
}

std::optional<int> ResultMeetRows::chosenMeet(int meet) const
{
    const QVariant id = m_dblcboMeet[meet - 1]->currentData();
    return id.isValid() ? std::optional<int>(id.toInt()) : std::nullopt;
}

bool ResultMeetRows::isUsed(int meet) const
{
    // The test for meet 1 has to come first: m_chkMeet[0] is null.
    return meet == 1 || m_chkMeet[meet - 1]->isChecked();
}

int ResultMeetRows::percent(int meet) const
{
    return m_editPct[meet - 1]->value();
}

// `meet` is the array index, so 1 stands for meet 2. A row's choice and percentage are kept while
// it is disabled.
void ResultMeetRows::chainMeet(int meet, bool ticked)
{
    m_dblcboMeet[meet]->setEnabled(ticked);
    m_editPct[meet]->setEnabled(ticked);
    if (meet + 1 < Meets) {
        m_chkMeet[meet + 1]->setEnabled(ticked);
        // Unticking the next box fires its own toggled(), which calls this method for that row.
        // Unticking meet 2 with all ticked thus clears meet 3, then meet 4. A box already clear
        // fires nothing, and those after it are clear too.
        if (!ticked)
            m_chkMeet[meet + 1]->setChecked(false);
    }
}

} // namespace lumivane
