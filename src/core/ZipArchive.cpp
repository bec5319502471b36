/*
 * Streams entries through minizip into a QSaveFile, using callbacks that turn minizip's file calls
 * into QIODevice calls. An entry goes through openEntry(), writeEntry() and closeEntry() in that
 * order, and m_zip is the state they share: it is null once the archive can take no more entries.
 * Failures go to fail(), which clears m_zip, so later calls return false and the first error
 * stays. commit() ends the zip first and then lets the QSaveFile put the file under its real name.
 */
#include "core/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <zip.h>

namespace lumivane {

namespace {

constexpr qint64 PieceBytes = 256 * 1024;
// Bit 11 of a zip entry's flags: the name is UTF-8. Without it readers may take names outside
// ASCII for another character set.
constexpr uLong Utf8NamesFlag = 0x800;

// minizip's file functions on the QIODevice handed in as the "file name".
voidpf openDevice(voidpf, const void* device, int)
{
    return const_cast<void*>(device);
}

uLong readDevice(voidpf, voidpf device, void* buffer, uLong size)
{
    const qint64 read = static_cast<QIODevice*>(device)->read(static_cast<char*>(buffer), qint64(size));
    // A QIODevice reports failure as -1, which would turn into a huge count in the unsigned uLong;
    // 0 reads as a short transfer instead.
    return read < 0 ? 0 : uLong(read);
}

uLong writeDevice(voidpf, voidpf device, const void* buffer, uLong size)
{
    const qint64 written = static_cast<QIODevice*>(device)->write(static_cast<const char*>(buffer), qint64(size));
    return written < 0 ? 0 : uLong(written);
}

ZPOS64_T tellDevice(voidpf, voidpf device)
{
    return ZPOS64_T(static_cast<QIODevice*>(device)->pos());
}

// minizip goes back to an entry's header to fill in sizes and checksum once they are known, so the
// device must be seekable. From position 100, an offset of 20 gives 120 with
// ZLIB_FILEFUNC_SEEK_CUR and 20 when counted from the start.
long seekDevice(voidpf, voidpf device, ZPOS64_T offset, int origin)
{
    auto* file = static_cast<QIODevice*>(device);
    qint64 position = qint64(offset);
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        position += file->pos();
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        position += file->size();
    return file->seek(position) ? 0 : -1;
}

int closeDevice(voidpf, voidpf)
{
    return 0; // the archive commits or discards the file itself
}

int deviceError(voidpf, voidpf device)
{
    return static_cast<QFileDevice*>(device)->error() == QFileDevice::NoError ? 0 : 1;
}

} // namespace

ZipArchive::ZipArchive(const QString& path) : m_file(path)
{
    if (!m_file.open(QIODevice::WriteOnly)) {
        fail(m_file.errorString());
        return;
    }
    zlib_filefunc64_def functions{};
    functions.zopen64_file = openDevice;
    functions.zread_file = readDevice;
    functions.zwrite_file = writeDevice;
    functions.ztell64_file = tellDevice;
    functions.zseek64_file = seekDevice;
    functions.zclose_file = closeDevice;
    functions.zerror_file = deviceError;
    // The cast fixes the pointer type before it becomes void*, because the callbacks cast it back
    // to QIODevice*.
    m_zip = zipOpen2_64(static_cast<QIODevice*>(&m_file), APPEND_STATUS_CREATE, nullptr, &functions);
    if (!m_zip)
        fail(QStringLiteral("the archive cannot be started"));
}

ZipArchive::~ZipArchive()
{
    if (m_zip)
        zipClose(m_zip, nullptr);
    // An uncommitted QSaveFile removes its temporary file.
}

bool ZipArchive::addData(const QString& name, const QByteArray& data, const QDateTime& modified)
{
    return openEntry(name, modified, data.size()) && writeEntry(data.constData(), data.size()) && closeEntry();
}

bool ZipArchive::addFile(const QString& name, const QString& sourcePath)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(sourcePath), source.errorString()));
    if (!openEntry(name, QFileInfo(source).lastModified(), source.size()))
        return false;
    QByteArray piece;
    while (!source.atEnd()) {
        piece = source.read(PieceBytes);
        if (piece.isEmpty() && source.error() != QFileDevice::NoError)
            return fail(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(sourcePath), source.errorString()));
        if (!writeEntry(piece.constData(), piece.size()))
            return false;
    }
    return closeEntry();
}

bool ZipArchive::commit()
{
    if (!m_zip)
        return false;
    // m_zip is cleared before the result is known, so neither fail() nor the destructor closes the
    // same handle twice.
    const int closed = zipClose(std::exchange(m_zip, nullptr), nullptr);
    if (closed != ZIP_OK)
        return fail(QStringLiteral("the archive cannot be completed (%1)").arg(m_file.errorString()));
    if (!m_file.commit())
        return fail(m_file.errorString());
    return true;
}

bool ZipArchive::openEntry(const QString& name, const QDateTime& modified, qint64 size)
{
    if (!m_zip)
        return false;
    zip_fileinfo info{};
    const QDateTime local = modified.isValid() ? modified.toLocalTime() : QDateTime::currentDateTime();
    info.tmz_date.tm_sec = uInt(local.time().second());
    info.tmz_date.tm_min = uInt(local.time().minute());
    info.tmz_date.tm_hour = uInt(local.time().hour());
    info.tmz_date.tm_mday = uInt(local.date().day());
    info.tmz_date.tm_mon = uInt(local.date().month() - 1);
    // The zip date holds the year as 7 bits counted from 1980, hence 1980 + 127 = 2107; a file
    // dated 1975 is stored with 1980.
    info.tmz_date.tm_year = uInt(qBound(1980, local.date().year(), 2107));
    const QByteArray entryName = name.toUtf8();
    // Entries of 4 GiB - 1 and up need zip64 sizes, which must be chosen before the entry's data
    // is written.
    const int zip64 = size >= 0xffffffffLL ? 1 : 0;
    const int opened = zipOpenNewFileInZip4_64(m_zip, entryName.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                               Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                               Z_DEFAULT_STRATEGY, nullptr, 0, 0, Utf8NamesFlag, zip64);
    return opened == ZIP_OK || fail(QStringLiteral("%1 cannot be added (%2)").arg(name, m_file.errorString()));
}

bool ZipArchive::writeEntry(const char* data, qint64 size)
{
    // 600 KiB goes out as 256, 256 and 88 KiB; an empty entry skips the loop and succeeds.
    for (qint64 done = 0; done < size; done += PieceBytes) {
        const unsigned piece = unsigned(qMin(PieceBytes, size - done));
        if (zipWriteInFileInZip(m_zip, data + done, piece) != ZIP_OK)
            return fail(QStringLiteral("writing failed (%1)").arg(m_file.errorString()));
    }
    return true;
}

bool ZipArchive::closeEntry()
{
    return zipCloseFileInZip(m_zip) == ZIP_OK || fail(QStringLiteral("writing failed (%1)").arg(m_file.errorString()));
}

bool ZipArchive::fail(const QString& why)
{
    if (m_error.isEmpty())
        m_error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m_file.fileName()), why);
    // Closing frees minizip's state and still writes to m_file, so it comes before
    // cancelWriting(), after which the file can no longer be put in place.
    if (m_zip)
        zipClose(std::exchange(m_zip, nullptr), nullptr);
    m_file.cancelWriting();
    return false;
}

} // namespace lumivane
