#pragma once

#include "results/ResultSelection.h"
#include "ui/widgets/CheckedComboBox.h"

#include <QAbstractListModel>
#include <functional>
#include <type_traits>
#include <utility>

namespace lumivane {

// Typed rows of a list of choices, each shown by the text its caption function makes of it;
// a checked drop-down shows them and reports the rows checked, the owner reads those rows.
// New rows replace the old ones at once (a model reset, on which the drop-down reloads).
template <typename Row>
class ChoiceListModel : public QAbstractListModel {
public:
    using Caption = std::function<QString(const Row&)>;

    ChoiceListModel(Caption caption, QObject* parent) : QAbstractListModel(parent), m_caption(std::move(caption)) {}

    void setRows(QList<Row> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    const Row& row(int index) const { return m_rows.at(index); }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || index.row() >= m_rows.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return m_caption(m_rows.at(index.row()));
    }

private:
    Caption m_caption;
    QList<Row> m_rows;
};

// What the checked items of `combo`, which shows `model`, choose: `take` of each checked
// row when one or several are checked, "all" when the drop-down shows "All".
template <typename Row, typename Take>
auto checkedItems(const CheckedComboBox& combo, const ChoiceListModel<Row>& model, Take take)
{
    CheckedItems<std::decay_t<std::invoke_result_t<Take, const Row&>>> items;
    const SelectionState state = combo.selectionState();
    items.all = state == SelectionState::All;
    if (state == SelectionState::One || state == SelectionState::Several)
        for (int row : combo.checkedRows())
            items.values << take(model.row(row));
    return items;
}

// The checked rows themselves.
template <typename Row>
CheckedItems<Row> checkedItems(const CheckedComboBox& combo, const ChoiceListModel<Row>& model)
{
    return checkedItems(combo, model, [](const Row& row) { return row; });
}

} // namespace lumivane
