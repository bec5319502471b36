#pragma once

#include <QWidget>

class QComboBox;

namespace lumivane {

class MeetTables;

// The ribbon's meet drop-down (dblcboMeets) with its caption: the meets of the meet
// database, the one the scoring program used last chosen when they are shown. A turn of the
// mouse wheel over it changes nothing: a stray scroll would change the meet.
class MeetChooser : public QWidget {
    Q_OBJECT
public:
    explicit MeetChooser(const MeetTables& tables, QWidget* parent = nullptr);

    // The drop-down; its items' data are the MeetIDs.
    QComboBox* dropDown() const { return m_dblcboMeets; }
    // Lists the meets of the tables, none chosen.
    void showMeets();
    void clear();
    // Chooses the meet the tables say to show first (the one used last); meetChosen() follows
    // also when it was chosen already.
    void chooseMeetToSelect();

Q_SIGNALS:
    // The operator, or chooseMeetToSelect(), chose a meet.
    void meetChosen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const MeetTables& m_tables;
    QComboBox* m_dblcboMeets = nullptr;
};

} // namespace lumivane
