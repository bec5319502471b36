#pragma once

#include "core/EventLog.h"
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
    // The line, ending in "\n": the fields in the order given, those named "time" or "kind"
    // left out.
    static QByteArray format(const QDateTime& time, const char* kind, const LogFields& fields);
    // The record of a line; none for a damaged line (cut off, not JSON, no time or kind).
    static std::optional<LogEntry> parse(QByteArrayView line);
    // The time a line starts with; invalid when it does not start as this log writes.
    static QDateTime leadingTime(QByteArrayView line);
    // A JSON value as compact JSON text.
    static QByteArray jsonText(const QJsonValue& value);

private:
    static void appendValue(QByteArray& line, const QVariant& value);
    static void appendString(QByteArray& line, QByteArrayView utf8);
};

} // namespace lumivane
