#pragma once

#include "core/LogFolder.h"
#include "core/LogLimits.h"

#include <QFile>

namespace lumivane {

// Appends the venue log's lines to the file of their day, in parts of at most
// LogLimits::partBytes, and keeps the folder within its limits whenever it opens a file.
// Used by one thread at a time.
class LogFileWriter {
public:
    LogFileWriter(LogFolder folder, LogLimits limits);

    // Appends complete lines of records of `day`. False when they could not be written
    // (folder missing and not creatable, not writable, disk full); error() says why, and the
    // next call tries afresh.
    bool append(const QDate& day, const QByteArray& lines);
    const QString& error() const { return m_error; }

private:
    bool openDay(const QDate& day);
    bool open(const QDate& day, int part);
    void removeExpired(const QString& openPath, const QDate& today);

    LogFolder m_folder;
    LogLimits m_limits;
    QFile m_file;
    QDate m_day;
    int m_part = 0;
    QString m_error;
};

} // namespace lumivane
