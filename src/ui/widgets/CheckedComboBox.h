#pragma once

#include "results/ResultChoiceRules.h"

#include <QAbstractItemModel>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QStandardItemModel;
class QToolButton;

namespace lumivane {

// A drop-down whose list shows a check box per row of a model, with the text of one of its
// columns. It shows "None", the one checked text, "Multiple" or "All", and reports the rows
// checked; what a row stands for is its owner's to read. It never changes the model. The
// list stays open while items are clicked: a plain click checks only that item, Ctrl toggles
// it, Shift checks the range from the item clicked last.
class CheckedComboBox : public QWidget {
    Q_OBJECT
public:
    explicit CheckedComboBox(QWidget* parent = nullptr);

    // Shows the rows of `model` by the texts of `column`, and again whenever the model
    // changes: the same texts in the same order keep every check state, other texts rebuild
    // the items, all checked.
    void setModel(QAbstractItemModel* model, int column = 0);

    // Whether no item at all may stay checked; when not, the first item is checked rather
    // than none.
    bool allowNone() const { return m_allowNone; }
    void setAllowNone(bool allowNone);

    SelectionState selectionState() const { return m_state; }
    int checkedCount() const { return m_checkedCount; }
    // The model rows of the checked items, in order.
    QList<int> checkedRows() const;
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

    QComboBox* dropDown() const { return m_dropDown; }

Q_SIGNALS:
    // The checked items or the lock changed, or the items were reloaded.
    void selectChange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Takes the items from the model; see setModel.
    void reloadItems();
    void loadItems();
    void updateText();
    void setState(int index, bool checked);

    QComboBox* m_dropDown = nullptr;
    QStandardItemModel* m_items = nullptr;
    QToolButton* m_selectAll = nullptr;
    QToolButton* m_selectNone = nullptr;
    QPointer<QAbstractItemModel> m_model;
    int m_column = 0;
    QStringList m_loadedValues;
    SelectionState m_state = SelectionState::None;
    int m_checkedCount = 0;
    int m_anchor = -1;
    bool m_pressedInList = false; // the left button went down on the open list
    bool m_allowNone = false;
    bool m_allLocked = false;
};

} // namespace lumivane
