#pragma once

#include <QListWidget>
#include <QTimer>

namespace lumivane {

class UnitHealthStore;

// "Display units": one line per unit and address that has polled, with the seconds since
// its last poll and its state; a lost unit in red, so a dead screen shows at once, and a
// unit ID polling from two addresses named on both lines.
class DisplayUnitsPanel : public QListWidget {
    Q_OBJECT
public:
    static constexpr int RefreshIntervalMs = 1000;

    explicit DisplayUnitsPanel(const UnitHealthStore& health, QWidget* parent = nullptr);

    // Rewrites the lines from the store (the timer does it every second).
    void refresh();

private:
    const UnitHealthStore& m_health;
    QTimer m_timer;
};

} // namespace lumivane
