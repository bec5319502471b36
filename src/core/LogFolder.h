#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace lumivane {

// One file of the venue log: part 1 of a day is "lumivane-2024-05-04.jsonl", later parts
// "lumivane-2024-05-04_002.jsonl", so that the names sort in the order they were written.
struct LogFileInfo {
    QString path;
    QDate day;
    int part = 1;
    qint64 size = 0;
};

// The folder of the venue log's files.
class LogFolder {
public:
    // The program's data folder with "logs" in it: ~/.local/share/Ondrevik Systems/Lumivane/logs
    // on Linux, the same below the local application-data folder on Windows. The companion
    // programs find it there too, whatever their own names.
    static QString standardPath();

    explicit LogFolder(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }
    // The log's files, oldest first; other files in the folder are not the log's.
    QList<LogFileInfo> files() const;
    QString filePath(const QDate& day, int part) const;

private:
    QString m_path;
};

} // namespace lumivane
