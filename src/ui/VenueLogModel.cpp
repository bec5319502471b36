/*
 * Serves a flat list of log entries to a table view, read-only. Row n is entry n, so the order
 * handed in, newest first, is the order shown; nothing is sorted here. Changes are bracketed by
 * the model's begin and end calls, so attached views follow them: a full reset for a new list, an
 * insertion at the top for added records.
 */
#include "ui/VenueLogModel.h"

namespace lumivane {

void VenueLogModel::setEntries(QList<LogEntry> newestFirst)
{
    beginResetModel();
    m_entries = std::move(newestFirst);
    endResetModel();
}

void VenueLogModel::prepend(const QList<LogEntry>& newestFirst)
{
    // With no records the last new row would be -1, ahead of the first, which beginInsertRows does
    // not allow. Three records give rows 0 to 2.
    if (newestFirst.isEmpty())
        return;
    beginInsertRows({}, 0, int(newestFirst.size()) - 1);
    m_entries = newestFirst + m_entries;
    endInsertRows();
}

int VenueLogModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

int VenueLogModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant VenueLogModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const LogEntry& shown = m_entries.at(index.row());
    if (role == Qt::ToolTipRole && index.column() == DetailsColumn)
        return shown.details();
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case TimeColumn:
        return shown.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case KindColumn:
        return shown.kind;
    case DetailsColumn:
        return shown.details();
    }
    return {};
}

QVariant VenueLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case TimeColumn:
        return QStringLiteral("Time");
    case KindColumn:
        return QStringLiteral("Kind");
    case DetailsColumn:
        return QStringLiteral("Details");
    }
    return {};
}

} // namespace lumivane
