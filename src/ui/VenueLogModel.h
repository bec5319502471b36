#pragma once

#include "core/LogEntry.h"

#include <QAbstractTableModel>
#include <QList>

namespace lumivane {

// The venue log's records as the "Venue log" window lists them, newest first: time, kind
// and the fields.
class VenueLogModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { TimeColumn, KindColumn, DetailsColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setEntries(QList<LogEntry> newestFirst);
    // Newer records above the others.
    void prepend(const QList<LogEntry>& newestFirst);
    const LogEntry& entry(int row) const { return m_entries.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<LogEntry> m_entries;
};

} // namespace lumivane
