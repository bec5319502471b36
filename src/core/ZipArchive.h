#pragma once

#include <QDateTime>
#include <QSaveFile>
#include <QString>

namespace lumivane {

// A zip file made entry by entry (deflated) by zlib's minizip, written through Qt's file
// classes so that any path works on every platform, and under its name only once it is
// complete: an archive that failed or was never committed leaves nothing behind.
class ZipArchive {
public:
    explicit ZipArchive(const QString& path);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Each false on failure, with error() saying why; nothing more is written after one.
    bool addData(const QString& name, const QByteArray& data, const QDateTime& modified);
    // The file's contents as they are now, read in pieces.
    bool addFile(const QString& name, const QString& sourcePath);
    bool commit();
    const QString& error() const { return m_error; }

private:
    bool openEntry(const QString& name, const QDateTime& modified, qint64 size);
    bool writeEntry(const char* data, qint64 size);
    bool closeEntry();
    bool fail(const QString& why);

    QSaveFile m_file;
    void* m_zip = nullptr;
    QString m_error;
};

} // namespace lumivane
