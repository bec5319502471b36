/*
 * Maps between the log's file names and the day and part they stand for. filePath() builds a name
 * and files() takes names apart again, so the two must agree: a name the pattern does not accept
 * would be neither read back nor counted for retention. Nothing is cached; each files() call lists
 * the folder afresh.
 */
#include "core/LogFolder.h"

#include "core/SettingsKey.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>

namespace lumivane {

QString LogFolder::standardPath()
{
    // The generic data folder is the application-data folder without the organization and
    // program names that QStandardPaths would otherwise take from the running program.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/')
           + QLatin1String(SettingsKey::Organization) + QStringLiteral("/Lumivane/logs");
}

QList<LogFileInfo> LogFolder::files() const
{
    // Stricter than the wildcard below, which also lets names like "lumivane-old.jsonl" through.
    // Nine digits at most keep the part number within an int.
    static const QRegularExpression name(QStringLiteral("^lumivane-(\\d{4}-\\d{2}-\\d{2})(?:_(\\d{3,9}))?\\.jsonl$"));
    QList<LogFileInfo> found;
    const QFileInfoList entries = QDir(m_path).entryInfoList({QStringLiteral("lumivane-*.jsonl")}, QDir::Files);
    for (const QFileInfo& entry : entries) {
        const QRegularExpressionMatch match = name.match(entry.fileName());
        const QDate day = QDate::fromString(match.captured(1), Qt::ISODate);
        // The pattern checks digits only, so a name with "2024-02-30" is turned away here by its
        // date.
        if (!match.hasMatch() || !day.isValid())
            continue;
        const int part = match.hasCaptured(2) ? match.captured(2).toInt() : 1;
        found.append({entry.filePath(), day, part, entry.size()});
    }
    // Parts are compared as numbers, because as text "_1000" would sort before "_999".
    std::sort(found.begin(), found.end(), [](const LogFileInfo& a, const LogFileInfo& b) {
        return a.day != b.day ? a.day < b.day : a.part < b.part;
    });
    return found;
}

QString LogFolder::filePath(const QDate& day, int part) const
{
    const QString date = day.toString(Qt::ISODate);
    // Three digits are a minimum width: part 2 becomes "_002", part 1000 "_1000".
    const QString name = part <= 1
                             ? QStringLiteral("lumivane-%1.jsonl").arg(date)
                             : QStringLiteral("lumivane-%1_%2.jsonl").arg(date).arg(part, 3, 10, QLatin1Char('0'));
    return m_path + QLatin1Char('/') + name;
}

} // namespace lumivane
