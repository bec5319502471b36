/*
 * Appends log lines to files split by day and, within a day, into numbered parts by size. append
 * chooses the file and writes, openDay finds the part to go on with, and open switches to it after
 * removing expired files. A failure leaves the file closed and its text in m_error, so the next
 * append starts again through openDay.
 */
#include "core/LogFileWriter.h"

#include "core/LogRetention.h"

#include <QDir>

namespace lumivane {

LogFileWriter::LogFileWriter(LogFolder folder, LogLimits limits) : m_folder(std::move(folder)), m_limits(limits)
{
}

bool LogFileWriter::append(const QDate& day, const QByteArray& lines)
{
    if (!m_file.isOpen() || day != m_day) {
        if (!openDay(day))
            return false;
    } else if (m_file.size() > 0 && m_file.size() + lines.size() > m_limits.partBytes()) {
        // The size test before this lets a batch larger than the limit go whole into an empty
        // part.
        if (!open(day, m_part + 1))
            return false;
    }
    if (m_file.write(lines) != lines.size() || !m_file.flush()) {
        m_error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString());
        m_file.close();
        return false;
    }
    return true;
}

bool LogFileWriter::openDay(const QDate& day)
{
    // After a restart the day goes on in its last part while that has room.
    int part = 1;
    // With a limit of 100 bytes, a part 2 of 80 is continued, while one of 100 leads to part 3.
    for (const LogFileInfo& file : m_folder.files()) {
        if (file.day == day)
            part = file.size < m_limits.partBytes() ? file.part : file.part + 1;
    }
    return open(day, part);
}

bool LogFileWriter::open(const QDate& day, int part)
{
    // Closed before removeExpired runs, since Windows does not delete a file that is still open
    // here.
    m_file.close();
    const QString path = m_folder.filePath(day, part);
    if (!QDir().mkpath(m_folder.path())) {
        m_error = QStringLiteral("%1: the folder cannot be created").arg(QDir::toNativeSeparators(m_folder.path()));
        return false;
    }
    removeExpired(path, day);
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        m_error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), m_file.errorString());
        return false;
    }
    m_day = day;
    m_part = part;
    return true;
}

void LogFileWriter::removeExpired(const QString& openPath, const QDate& today)
{
    // A file that cannot be removed (open in an editor on Windows) goes at the next opening.
    for (const LogFileInfo& file : LogRetention::expired(m_folder.files(), openPath, today, m_limits))
        QFile::remove(file.path);
}

} // namespace lumivane
