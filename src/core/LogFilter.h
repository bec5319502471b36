#pragma once

#include "core/LogEntry.h"

#include <QStringList>
#include <optional>

namespace lumivane {

// Which venue-log records to show: since when, of which kinds, of which competitor number
// and of which display unit. What is not set lets every record through.
struct LogFilter {
    QDateTime since;
    // A kind ("score.off") or its area, the part before the dot ("score"); any of them.
    QStringList kinds;
    std::optional<int> num; // records of this competitor number (field "num")
    QString unit;           // records of this unit ID (field "unit"), in any case

    bool matches(const LogEntry& entry) const;

    // A time as "lumivane-log --since" takes it, relative to `now`: a date and time
    // ("2024-05-04 14:30", "2024-05-04T14:30:05"), a date (its midnight), a time of day
    // (today), or a span before now ("90m", "3h", "2d"). None when it is none of these.
    static std::optional<QDateTime> parseSince(const QString& text, const QDateTime& now);
};

} // namespace lumivane
