#pragma once

#include "core/ScreenRecords.h"

#include <QList>
#include <QString>
#include <optional>

namespace lumivane {

// How lumivane-results prints result rows.
enum class ResultRowsFormat {
    Tsv,  // place, name, team and score separated by tabs, one row a line, no header
    Csv,  // a header line, then one row a line, quoted as RFC 4180 says
    Json, // an array of objects with the members place, name, team and score
};

// The format named on the command line ("tsv", "csv", "json"); none for any other name.
std::optional<ResultRowsFormat> resultRowsFormat(const QString& name);

// The rows as printed, every line ended.
QString formatResultRows(const QList<ResultsRow>& rows, ResultRowsFormat format);

} // namespace lumivane
