/*
 * Picks the files to delete in two passes, first by age and then by total size, and leaves the
 * deleting to its caller.
 */
#include "core/LogRetention.h"

namespace lumivane {

QList<LogFileInfo> LogRetention::expired(const QList<LogFileInfo>& files, const QString& openPath, const QDate& today,
                                         const LogLimits& limits)
{
    // Today counts as a kept day: with 30 days on 2024-05-31 the first kept is 2024-05-02.
    const QDate firstKept = today.addDays(-(qMax(1, limits.keepDays) - 1));
    QList<LogFileInfo> expired;
    QList<LogFileInfo> kept;
    qint64 keptBytes = 0;
    qint64 openBytes = 0;
    for (const LogFileInfo& file : files) {
        if (file.path == openPath) {
            openBytes = file.size;
        } else if (file.day < firstKept) {
            expired.append(file);
            continue;
        }
        kept.append(file);
        keptBytes += file.size;
    }
    // Reserves the open file's growth: at 20 MB of a 50 MB part, another 30 MB.
    qint64 needed = keptBytes + qMax<qint64>(0, limits.partBytes() - openBytes);
    for (const LogFileInfo& file : std::as_const(kept)) {
        if (needed <= limits.maxBytes)
            break;
        if (file.path == openPath)
            continue;
        expired.append(file);
        needed -= file.size;
    }
    return expired;
}

} // namespace lumivane
