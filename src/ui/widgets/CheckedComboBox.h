#pragma once

#include "results/ResultChoiceRules.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QStandardItemModel;
class QToolButton;

namespace lumivane {

class RecordListModel;

// A drop-down whose list shows a check box per value of one column of a list of records.
// It shows "None", the one checked value, "Multiple" or "All", and reads the checked values
// back, of that column or of another column of the same records. It never changes the
// records; it only moves their current row. The list stays open while items are clicked: a
// plain click checks only that item, Ctrl toggles it, Shift checks the range from the item
// clicked last.
class CheckedComboBox : public QWidget {
    Q_OBJECT
public:
    enum class Quoting { None = 0, Single = 1, Double = 2 };

    explicit CheckedComboBox(QWidget* parent = nullptr);

    void setRecords(RecordListModel* records);
    RecordListModel* records() const;
    void setDataField(const QString& column) { m_dataField = column; }
    const QString& dataField() const { return m_dataField; }

    // Whether no item at all may stay checked; when not, the first item is checked rather
    // than none.
    bool allowNone() const { return m_allowNone; }
    void setAllowNone(bool allowNone);

    SelectionState selectionState() const { return m_state; }
    int checkedCount() const { return m_checkedCount; }
    // Set while the combo walks or moves its records: an owner that reloads the combo when
    // the records change skips that reload meanwhile.
    bool isLoading() const { return m_loading > 0; }
    // Locked to all: every item checked and "All" shown whatever changes.
    bool allLocked() const { return m_allLocked; }
    void setAllLocked(bool locked);
    // What the combo shows.
    QString text() const;

    int count() const;
    QString itemText(int index) const;
    bool isItemChecked(int index) const;
    void setItemChecked(int index, bool checked);
    void checkAll();
    void checkNone();
    // A click on an item of the open list with the keys held.
    void clickItem(int index, Qt::KeyboardModifiers modifiers);

    // Takes the items from the data field of the records. The same values in the same order
    // keep every check state; other values rebuild the items, all checked or none.
    void reloadItems(bool checkAll);
    // Makes the first record whose data field is the item's text current (the last record
    // when none is).
    void locateItem(int index);
    // The column's values of the checked items' records, in item order, joined by commas;
    // Single quotes each value (inner quotes doubled), Double puts it in double quotes.
    // Leaves the records on the last checked item's record.
    QString checkedList(const QString& column, Quoting quoting);
    // The column's values of the checked items' records, in item order, as they are.
    QVariantList checkedValues(const QString& column);

    QComboBox* dropDown() const { return m_dropDown; }

Q_SIGNALS:
    // The checked items or the lock changed, or the items were reloaded.
    void selectChange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateText();
    bool canUseRecords() const;
    // The walk of a reload, under the Loading flag; the items are rebuilt when the values
    // differ from the loaded ones.
    void loadItems(bool checkAll);
    void announceReload();
    void setState(int index, bool checked);

    QComboBox* m_dropDown = nullptr;
    QStandardItemModel* m_items = nullptr;
    QToolButton* m_selectAll = nullptr;
    QToolButton* m_selectNone = nullptr;
    QPointer<RecordListModel> m_records;
    QString m_dataField;
    QStringList m_loadedValues;
    SelectionState m_state = SelectionState::None;
    int m_checkedCount = 0;
    int m_loading = 0;
    int m_anchor = -1;
    bool m_pressedInList = false; // the left button went down on the open list
    bool m_allowNone = false;
    bool m_allLocked = false;
};

} // namespace lumivane
