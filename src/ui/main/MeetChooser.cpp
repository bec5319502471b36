/*
 * Fills a drop-down with the meets of the tables and announces a choice through meetChosen().
 * Filling and emptying it are silent, so a listener hears of a meet when the current entry changes
 * afterwards or when chooseMeetToSelect() runs. showMeets() has to come first, since
 * chooseMeetToSelect() looks the meet up among the listed items.
 */
#include "ui/main/MeetChooser.h"

#include "db/MeetTables.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace lumivane {

namespace {

constexpr int MeetRows = 20;

} // namespace

MeetChooser::MeetChooser(const MeetTables& tables, QWidget* parent) : QWidget(parent), m_tables(tables)
{
    m_dblcboMeets = new QComboBox;
    m_dblcboMeets->setObjectName(QStringLiteral("dblcboMeets"));
    m_dblcboMeets->setMaxVisibleItems(MeetRows);
    m_dblcboMeets->setMinimumWidth(220);
    m_dblcboMeets->installEventFilter(this);
    connect(m_dblcboMeets, &QComboBox::currentIndexChanged, this, &MeetChooser::meetChosen);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Meet")));
    layout->addWidget(m_dblcboMeets, 1);
}

void MeetChooser::showMeets()
{
    // The first item added to an empty combo box becomes current by itself; unblocked, that would
    // announce a meet nobody chose.
    const QSignalBlocker quiet(m_dblcboMeets);
    m_dblcboMeets->clear();
    for (const MeetRow& meet : m_tables.meets())
        m_dblcboMeets->addItem(meet.Name, meet.MeetID);
    m_dblcboMeets->setCurrentIndex(-1);
}

void MeetChooser::clear()
{
    const QSignalBlocker quiet(m_dblcboMeets);
    m_dblcboMeets->clear();
}

void MeetChooser::chooseMeetToSelect()
{
    const std::optional<int> meet = m_tables.meetToSelect();
    if (!meet)
        return;
    const int index = m_dblcboMeets->findData(*meet);
    // setCurrentIndex() emits nothing when the index stays the same, so the signal is sent by
    // hand. A meet that is not listed gives -1, which equals the current index right after
    // showMeets().
    if (index == m_dblcboMeets->currentIndex())
        Q_EMIT meetChosen();
    else
        m_dblcboMeets->setCurrentIndex(index);
}

bool MeetChooser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_dblcboMeets && event->type() == QEvent::Wheel)
        return true;
    return QWidget::eventFilter(watched, event);
}

} // namespace lumivane
