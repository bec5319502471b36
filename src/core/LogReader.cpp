/*
 * Goes through the files in the folder's order and each file line by line, so that one line at a
 * time is held, not a whole file. Lines pass from the cheapest test to the dearest: leading time,
 * full parse, then the filter. Records reach the callback during the read, in the thread that
 * called read().
 */
#include "core/LogReader.h"

#include "core/LogLine.h"

#include <QFile>

namespace lumivane {

int LogReader::read(const LogFilter& filter, const std::function<void(LogEntry&&)>& take) const
{
    // A file's day is the local day of its records: a day earlier covers any offset.
    const QDate firstDay = filter.since.isValid() ? filter.since.date().addDays(-1) : QDate();
    int damaged = 0;
    for (const LogFileInfo& info : m_folder.files()) {
        if (firstDay.isValid() && info.day < firstDay)
            continue;
        QFile file(info.path);
        // A file that cannot be opened is passed over and adds nothing to the damaged count.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        while (!file.atEnd()) {
            QByteArray line = file.readLine();
            if (line.endsWith('\n'))
                line.chop(1);
            if (line.endsWith('\r'))
                line.chop(1);
            if (line.isEmpty())
                continue;
            if (filter.since.isValid()) {
                const QDateTime time = LogLine::leadingTime(line);
                // A line without a readable leading time goes on to parse(), which decides whether
                // it counts as damaged.
                if (time.isValid() && time < filter.since)
                    continue;
            }
            std::optional<LogEntry> entry = LogLine::parse(line);
            if (!entry) {
                ++damaged;
                continue;
            }
            if (filter.matches(*entry))
                take(std::move(*entry));
        }
    }
    return damaged;
}

} // namespace lumivane
