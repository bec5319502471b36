#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QStringList>
#include <array>

class QAbstractItemModel;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace lumivane {

struct EventGroupRow;
struct ScoreRowText;

// One generator's "Generator Status" box: its event-group and session drop-downs and one row
// per event (Display box, event name, Comp, Score, Waiting, Pause box). Row controls are
// named base name + event digit + generator digit.
class GeneratorStatusBox : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int SessionDropDowns = 4; // primary, then x, y, z

    GeneratorStatusBox(int generator, QAbstractItemModel& sessions, QWidget* parent = nullptr);

    QComboBox* eventGroupDropDown() const { return m_eventGroup; }
    // The session drop-downs' texts: primary first, then x, y, z.
    QStringList sessionTexts() const;
    // Empties the texts of the session drop-downs.
    void clearSessions();
    // Chooses the session with this code in the primary drop-down; false when the list has
    // none.
    bool choosePrimarySession(const QString& session);
    // The event-group and session drop-downs: the choices locked while the generator runs.
    QList<QWidget*> choiceControls() const;
    void focusPrimarySession();

    // Shows the rows of the group's events (none without a group) and names them.
    void showEventGroup(const EventGroupRow* group);
    // Empties the Comp, Score and Waiting boxes of every row.
    void clearRows();
    // A row's Display box and Pause box (event 1 ... 6).
    bool eventDisplayed(int event) const { return m_rows.at(event - 1).display->isChecked(); }
    bool eventPaused(int event) const { return m_rows.at(event - 1).pause->isChecked(); }
    // Writes a row's Comp, Score and Waiting boxes.
    void showScore(int event, const ScoreRowText& row);
    // The note under the primary session: "(Required)" or "(Optional)".
    void setPrimaryRequired(bool required);

Q_SIGNALS:
    // The operator chose another event group.
    void eventGroupChosen(int generator);

private:
    struct EventRow {
        QCheckBox* display = nullptr;
        QLabel* name = nullptr;
        QLineEdit* comp = nullptr;
        QLineEdit* score = nullptr;
        QLineEdit* waiting = nullptr;
        QCheckBox* pause = nullptr;
    };

    QString rowName(const char* base, int event) const;
    void addSessionDropDowns(QGridLayout* grid, QAbstractItemModel& sessions);
    void addEventRows(QGridLayout* grid);

    int m_generator;
    QComboBox* m_eventGroup = nullptr;
    QList<QComboBox*> m_sessions;
    QLabel* m_primaryNote = nullptr;
    std::array<EventRow, 6> m_rows;
    QFrame* m_line = nullptr;
    QGridLayout* m_grid = nullptr;
};

} // namespace lumivane
