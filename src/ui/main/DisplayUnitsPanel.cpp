/*
 * Shows the health store as a list that a timer keeps current: each refresh takes the store's
 * units, brings the list to the same length and rewrites text, state and colour in place.
 */
#include "ui/main/DisplayUnitsPanel.h"

#include "units/UnitHealthStore.h"

namespace lumivane {

DisplayUnitsPanel::DisplayUnitsPanel(const UnitHealthStore& health, QWidget* parent)
    : QListWidget(parent), m_health(health)
{
    setObjectName(QStringLiteral("lstDisplayUnits"));
    setAccessibleName(QStringLiteral("Display units"));
    setToolTip(QStringLiteral("Display units: unit ID, address, seconds since its last poll, state"));
    connect(&m_timer, &QTimer::timeout, this, &DisplayUnitsPanel::refresh);
    m_timer.start(RefreshIntervalMs);
}

void DisplayUnitsPanel::refresh()
{
    const std::vector<UnitHealthStore::Unit> units = m_health.units();
    // Items are reused, since clearing the list would drop the selection at each tick. An item
    // therefore stands for a row, not for a particular unit.
    while (count() > int(units.size()))
        delete takeItem(count() - 1);
    // Seconds are cut, not rounded: 1999 ms shows as 1 s.
    for (std::size_t row = 0; row < units.size(); ++row) {
        const UnitHealthStore::Unit& unit = units[row];
        QListWidgetItem* line = item(int(row));
        if (line == nullptr) {
            line = new QListWidgetItem;
            addItem(line);
        }
        // The unit ID may be anything a unit sent: shown as plain text, cut like lstIP's.
        QString text = QStringLiteral("%1  %2  %3 s  %4")
                           .arg(unit.unitId.left(40), unit.address)
                           .arg(unit.sinceLastPollMs / 1000)
                           .arg(UnitHealthStore::stateName(unit.state));
        const bool shared = !unit.alsoPollingFrom.isEmpty();
        if (shared)
            text += QStringLiteral("  (unit ID also used by %1)").arg(unit.alsoPollingFrom.join(QStringLiteral(", ")));
        line->setText(text);
        line->setData(Qt::UserRole, UnitHealthStore::stateName(unit.state));
        // The first match wins: a lost unit is red even when its ID is shared, and a moved one
        // with a shared ID gets the late colour, not grey. The empty brush restores the default
        // colour on an item that was coloured before.
        line->setForeground(unit.state == UnitHealthStore::State::Lost             ? QBrush(Qt::red)
                            : unit.state == UnitHealthStore::State::Late || shared ? QBrush(QColor(0xb0, 0x70, 0x00))
                            : unit.state == UnitHealthStore::State::Moved          ? QBrush(Qt::gray)
                                                                                   : QBrush());
    }
}

} // namespace lumivane
