/*
 * Puts check boxes into a combo box's list and reduces the marks to one text and one selection
 * state. The combo works on an item model of its own, one item per row of the owner's model. The
 * event filter turns clicks and the space key in the open list into clickItem calls; the buttons
 * and the owner use the check methods. Changes end alike: marks and count first, then updateText,
 * and selectChange last, so that its handlers read a finished selection. Changes in the owner's
 * model reach the same end through reloadItems.
 */
#include "ui/widgets/CheckedComboBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <utility>

namespace lumivane {

namespace {

constexpr int DropDownRows = 200;

QToolButton* editButton(const QIcon& icon, const QString& hint)
{
    auto* button = new QToolButton;
    button->setIcon(icon);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

CheckedComboBox::CheckedComboBox(QWidget* parent) : QWidget(parent)
{
    m_items = new QStandardItemModel(this);
    m_dropDown = new QComboBox;
    m_dropDown->setModel(m_items);
    m_dropDown->setMaxVisibleItems(DropDownRows);
    m_dropDown->setItemDelegate(new QStyledItemDelegate(m_dropDown)); // draws the check boxes
    // A combo shows its placeholder only while no item is current, and the placeholder is where
    // this class puts its text.
    m_dropDown->setCurrentIndex(-1);
    m_dropDown->setPlaceholderText(QStringLiteral("None"));
    m_dropDown->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_dropDown->setMinimumContentsLength(6);
    // The shown text is the selection, not a hint: in the normal text colour.
    QPalette palette = m_dropDown->palette();
    palette.setColor(QPalette::PlaceholderText, palette.color(QPalette::ButtonText));
    m_dropDown->setPalette(palette);
    // Arrow keys, typing and the wheel would make one item the drop-down's current text; the
    // text is the selection's.
    connect(m_dropDown, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Going back to -1 emits the signal again; this test ends the round there.
        if (index >= 0)
            m_dropDown->setCurrentIndex(-1);
    });
    // Installed after the drop-down's own handlers, so this filter sees the list's clicks first.
    m_dropDown->view()->installEventFilter(this);
    m_dropDown->view()->viewport()->installEventFilter(this);

    m_selectAll = editButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("Select All"));
    m_selectNone = editButton(style()->standardIcon(QStyle::SP_DialogDiscardButton), QStringLiteral("Select None"));
    m_selectNone->setVisible(false);
    connect(m_selectAll, &QToolButton::clicked, this, &CheckedComboBox::checkAll);
    connect(m_selectNone, &QToolButton::clicked, this, &CheckedComboBox::checkNone);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_dropDown, 1);
    layout->addWidget(m_selectAll);
    layout->addWidget(m_selectNone);
    setFocusProxy(m_dropDown);
}

void CheckedComboBox::setModel(QAbstractItemModel* model, int column)
{
    // Also keeps a model that is set twice from being connected twice. A model deleted meanwhile
    // reads as null through the QPointer.
    if (m_model)
        m_model->disconnect(this);
    m_model = model;
    m_column = column;
    if (model) {
        // All five signals ask for a full reload; loadItems compares the texts first and leaves
        // the items alone when they are the same.
        connect(model, &QAbstractItemModel::modelReset, this, &CheckedComboBox::reloadItems);
        connect(model, &QAbstractItemModel::layoutChanged, this, &CheckedComboBox::reloadItems);
        connect(model, &QAbstractItemModel::rowsInserted, this, &CheckedComboBox::reloadItems);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &CheckedComboBox::reloadItems);
        connect(model, &QAbstractItemModel::dataChanged, this, &CheckedComboBox::reloadItems);
    }
    reloadItems();
}

void CheckedComboBox::setAllowNone(bool allowNone)
{
    if (allowNone == m_allowNone)
        return;
    m_allowNone = allowNone;
    m_selectNone->setVisible(allowNone);
    // setItemChecked marks the first item and reports it. In the other cases switching the option
    // changes no mark and sends no signal.
    if (!allowNone && m_checkedCount == 0 && count() > 0)
        setItemChecked(0, true);
}

QString CheckedComboBox::text() const
{
    return m_dropDown->placeholderText();
}

int CheckedComboBox::count() const
{
    return m_items->rowCount();
}

QString CheckedComboBox::itemText(int index) const
{
    const QStandardItem* item = m_items->item(index);
    return item ? item->text() : QString();
}

// loadItems makes one item per model row in the same order, so an item's index is its row.
QList<int> CheckedComboBox::checkedRows() const
{
    QList<int> rows;
    for (int i = 0; i < count(); ++i)
        if (isItemChecked(i))
            rows << i;
    return rows;
}

bool CheckedComboBox::isItemChecked(int index) const
{
    const QStandardItem* item = m_items->item(index);
    return item && item->checkState() == Qt::Checked;
}

// Sets the mark alone: the caller adjusts m_checkedCount, updates the text and emits. `index` must
// name an existing item.
void CheckedComboBox::setState(int index, bool checked)
{
    m_items->item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CheckedComboBox::setItemChecked(int index, bool checked)
{
    if (index < 0 || index >= count())
        return;
    // The count moves only on a real change, or checking a checked item would count it twice.
    if (checked != isItemChecked(index)) {
        setState(index, checked);
        m_checkedCount += checked ? 1 : -1;
    }
    // With three items and only item 2 checked, unchecking it takes the count from 1 to 0; the
    // nested call checks item 0, the count is 1 again and the signal goes out once.
    if (!m_allowNone && m_checkedCount == 0 && count() > 0) {
        setItemChecked(0, true);
        return; // that call told the change
    }
    updateText();
    Q_EMIT selectChange();
}

void CheckedComboBox::checkAll()
{
    for (int i = 0; i < count(); ++i)
        setState(i, true);
    m_checkedCount = count();
    updateText();
    Q_EMIT selectChange();
}

void CheckedComboBox::checkNone()
{
    for (int i = 0; i < count(); ++i)
        setState(i, false);
    // Zeroed before setItemChecked, which adds the first item to it.
    m_checkedCount = 0;
    if (!m_allowNone && count() > 0) {
        setItemChecked(0, true);
        return;
    }
    updateText();
    Q_EMIT selectChange();
}

void CheckedComboBox::setAllLocked(bool locked)
{
    if (locked == m_allLocked)
        return;
    // Set before checkAll, whose updateText reads it. Unlocking touches no mark but lets the text
    // follow the marks again: a list of one checked item goes from "All" to that item's text.
    m_allLocked = locked;
    if (locked) {
        checkAll();
        return;
    }
    updateText();
    Q_EMIT selectChange();
}

void CheckedComboBox::clickItem(int index, Qt::KeyboardModifiers modifiers)
{
    if (index < 0 || index >= count())
        return;
    // Shift only adds checks, and it wins over Ctrl. With the anchor at 1, Shift on item 4 checks
    // 1 to 4, and 4 becomes the next anchor; marks outside the range stay.
    if (modifiers & Qt::ShiftModifier) {
        // -1 means no click since the items were loaded: the range then starts at the first item.
        if (m_anchor < 0)
            m_anchor = 0;
        if (index != m_anchor) {
            for (int i = qMin(index, m_anchor); i <= qMax(index, m_anchor) && i < count(); ++i) {
                if (!isItemChecked(i)) {
                    setState(i, true);
                    ++m_checkedCount;
                }
            }
        }
    } else {
        bool checked = !isItemChecked(index);
        // A plain click clears all marks and then counts its own item: with 5 checked, the count
        // goes to 0 and then to 1. It never unchecks the item clicked.
        if (!(modifiers & Qt::ControlModifier)) {
            for (int i = 0; i < count(); ++i)
                setState(i, false);
            m_checkedCount = 0;
            checked = true;
        }
        setState(index, checked);
        if (checked) {
            ++m_checkedCount;
        } else if (--m_checkedCount == 0 && !m_allowNone) {
            setState(index, true); // the last checked item stays checked
            m_checkedCount = 1;
        }
    }
    updateText();
    m_dropDown->view()->viewport()->update();
    m_anchor = index;
    Q_EMIT selectChange();
}

// When the texts changed, checkAll inside loadItems emits and this method emits again. With equal
// texts only the signal here goes out, as the rows behind those texts may still be different ones.
void CheckedComboBox::reloadItems()
{
    try {
        loadItems();
    } catch (...) {
        // The owner hears of every reload, also of one that failed half way (an owner's
        // handler of the checking, for instance): its choices follow the items there are.
        updateText();
        Q_EMIT selectChange();
        throw;
    }
    updateText();
    Q_EMIT selectChange();
}

void CheckedComboBox::loadItems()
{
    QStringList values;
    const int rows = m_model ? m_model->rowCount() : 0;
    for (int row = 0; row < rows; ++row)
        values << m_model->index(row, m_column).data().toString();
    // Order counts: after "A", "B" with only "B" checked, the same two keep that mark, while "B",
    // "A" is rebuilt with both checked.
    if (values == m_loadedValues)
        return;
    // Stored before checkAll emits: if a handler causes another reload of the same texts, it
    // returns above instead of rebuilding.
    m_loadedValues = values;
    m_items->clear();
    for (const QString& value : std::as_const(values)) {
        auto* item = new QStandardItem(value);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        m_items->appendRow(item);
    }
    m_checkedCount = 0;
    // The old anchor was an index into the former items.
    m_anchor = -1;
    checkAll();
}

void CheckedComboBox::updateText()
{
    int checked = 0;
    int last = -1;
    for (int i = 0; i < count(); ++i) {
        if (isItemChecked(i)) {
            ++checked;
            last = i;
        }
    }
    QString shown;
    // Counted afresh from the marks. One is tested before all, so a list whose single item is
    // checked shows that text and is One, not All; an empty list is None.
    if (checked == 0) {
        shown = QStringLiteral("None");
        m_state = SelectionState::None;
    } else if (checked == 1) {
        shown = itemText(last);
        m_state = SelectionState::One;
    } else if (checked == count()) {
        shown = QStringLiteral("All");
        m_state = SelectionState::All;
    } else {
        shown = QStringLiteral("Multiple");
        m_state = SelectionState::Several;
    }
    if (m_allLocked) {
        shown = QStringLiteral("All");
        m_state = SelectionState::All;
    }
    m_dropDown->setPlaceholderText(shown);
    m_dropDown->setToolTip(shown);
}

bool CheckedComboBox::eventFilter(QObject* watched, QEvent* event)
{
    QAbstractItemView* list = m_dropDown->view();
    // A press left over from an earlier opening must not pair with a release in this one.
    if (watched == list && event->type() == QEvent::Show)
        m_pressedInList = false;
    if (watched == list->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: // the second press of a double click
            m_pressedInList = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
            // The double click is kept from the list itself; a single press goes on to it and can
            // move its current item.
            return event->type() == QEvent::MouseButtonDblClick;
        case QEvent::MouseButtonRelease: {
            // Only a press and a release in the list click an item: the release of the click
            // that opened the list comes here too, wherever the list covers the pointer.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Cleared by the release of whichever button, so one press makes one click at most.
            const bool pressedHere = std::exchange(m_pressedInList, false);
            const QModelIndex index = list->indexAt(mouse->position().toPoint());
            if (pressedHere && mouse->button() == Qt::LeftButton && index.isValid())
                clickItem(index.row(), mouse->modifiers());
            return true; // the list stays open
        }
        default:
            break;
        }
    }
    if (watched == list && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space) {
            // Space toggles the current item as Ctrl+click does; with Shift held too, the range
            // rule applies. Without a current item the row is -1, which clickItem ignores.
            clickItem(list->currentIndex().row(), key->modifiers() | Qt::ControlModifier);
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Only closes the list: the marks are already in effect, and the combo's own handling
            // would pick the current item.
            m_dropDown->hidePopup();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace lumivane
