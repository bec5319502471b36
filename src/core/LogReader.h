#pragma once

#include "core/LogFilter.h"
#include "core/LogFolder.h"

#include <functional>

namespace lumivane {

// Reads the venue log back, oldest record first, for the "Venue log" window and
// lumivane-log. A damaged line (cut off by a power loss, or not the log's JSON) is skipped
// and counted.
class LogReader {
public:
    explicit LogReader(LogFolder folder) : m_folder(std::move(folder)) {}

    // Hands every record the filter lets through to `take`; returns the number of damaged
    // lines skipped. Files of days before the filter's start are not opened, nor lines
    // before it read further than their time.
    int read(const LogFilter& filter, const std::function<void(LogEntry&&)>& take) const;

private:
    LogFolder m_folder;
};

} // namespace lumivane
