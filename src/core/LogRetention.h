#pragma once

#include "core/LogFolder.h"
#include "core/LogLimits.h"

namespace lumivane {

// Which of the log's files go before a file is (re)opened for writing: those of days
// before the kept days, then the oldest until all files, with room for the open file to
// grow to a whole part, fit the size limit. The open file itself always stays.
class LogRetention {
public:
    // files: oldest first, as LogFolder lists them. openPath: the file about to be written,
    // which may not exist yet.
    static QList<LogFileInfo> expired(const QList<LogFileInfo>& files, const QString& openPath, const QDate& today,
                                      const LogLimits& limits);
};

} // namespace lumivane
