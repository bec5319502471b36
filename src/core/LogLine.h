#pragma once

#include "core/LogEntry.h"

#include <QByteArrayView>
#include <optional>

namespace lumivane {

// A venue-log record as one line of JSON: the time with milliseconds and the time zone's
// offset, the kind, then the fields by name:
//   {"time":"2024-05-04T14:32:05.123+02:00","kind":"score.off","num":214,...}
// The time comes first and has a fixed width, so readers can skip a line by its time
// without reading the rest.
class LogLine {
public:
    static QString timeText(const QDateTime& time);
    // The line, ending in "\n". Fields named "time" or "kind" are left out.
    static QByteArray format(const QDateTime& time, const char* kind, QJsonObject fields);
    // The record of a line; none for a damaged line (cut off, not JSON, no time or kind).
    static std::optional<LogEntry> parse(QByteArrayView line);
    // The time a line starts with; invalid when it does not start as this log writes.
    static QDateTime leadingTime(QByteArrayView line);
};

} // namespace lumivane
