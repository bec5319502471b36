/*
 * Serves one set of records as a read-only table and keeps a current row in it. New records and
 * moves of the current row both end in changed(), which emits recordsChanged or, while suspended,
 * notes it for resume(). Only that signal is held back: attached views get the model reset at
 * once.
 */
#include "ui/widgets/RecordListModel.h"

namespace lumivane {

void RecordListModel::setRecords(const ChoiceRecords& records)
{
    beginResetModel();
    m_records = records;
    // -1 stands for no current row; it is set inside the reset, so no listener sees an old row
    // with new records.
    m_current = m_records.rows.isEmpty() ? -1 : 0;
    endResetModel();
    changed();
}

void RecordListModel::close()
{
    setRecords({});
}

int RecordListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_records.rows.size());
}

int RecordListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_records.columns.size());
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // value() gives an empty QVariant where a row is shorter than the columns.
    return m_records.rows.value(index.row()).value(index.column());
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_records.columns.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

int RecordListModel::columnOf(const QString& name) const
{
    for (int c = 0; c < m_records.columns.size(); ++c)
        if (m_records.columns.at(c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QVariant RecordListModel::value(int row, const QString& column) const
{
    const int c = columnOf(column);
    if (c < 0 || row < 0 || row >= m_records.rows.size())
        return {};
    return m_records.rows.at(row).value(c);
}

void RecordListModel::setCurrentRow(int row)
{
    // A row outside the records, or the one already current, is ignored without a signal.
    if (row < 0 || row >= m_records.rows.size() || row == m_current)
        return;
    m_current = row;
    changed();
}

void RecordListModel::suspend()
{
    ++m_suspended;
}

void RecordListModel::resume()
{
    // Suspensions nest: after two suspend() calls and several changes, the first resume() counts
    // down to 1 and the second emits once. A resume() without a suspend() does nothing.
    if (m_suspended > 0 && --m_suspended == 0 && m_pending) {
        // Cleared before emitting, so a handler that suspends and resumes doesn't report the same
        // change again.
        m_pending = false;
        Q_EMIT recordsChanged();
    }
}

void RecordListModel::changed()
{
    if (m_suspended > 0) {
        m_pending = true;
        return;
    }
    Q_EMIT recordsChanged();
}

} // namespace lumivane
