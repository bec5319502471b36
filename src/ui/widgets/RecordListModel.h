#pragma once

#include "results/ResultChoiceTables.h"

#include <QAbstractTableModel>

namespace lumivane {

// Rows read from the meet database for a list of choices, with named columns and a current
// row that the checked drop-downs move and their owner reads. recordsChanged() follows every
// new set of rows and every move of the current row, except while suspended: then it comes
// once, at the end, when anything changed.
class RecordListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Takes new rows; the first becomes current (none when there are no rows).
    void setRecords(const ChoiceRecords& records);
    // No columns and no rows: nothing to choose from.
    void close();
    bool isOpen() const { return !m_records.columns.isEmpty(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Position of a named column, ignoring case; -1 when there is none.
    int columnOf(const QString& name) const;
    // The value of a row's column; invalid for a row or column that does not exist.
    QVariant value(int row, const QString& column) const;
    QVariant current(const QString& column) const { return value(m_current, column); }

    int currentRow() const { return m_current; }
    void setCurrentRow(int row);

    // Holds recordsChanged() back until as many resume() calls as suspend() calls.
    void suspend();
    void resume();

Q_SIGNALS:
    void recordsChanged();

private:
    void changed();

    ChoiceRecords m_records;
    int m_current = -1;
    int m_suspended = 0;
    bool m_pending = false;
};

} // namespace lumivane
