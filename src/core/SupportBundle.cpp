/*
 * Produces the texts and the zip of a support bundle. settingsText and versionText return UTF-8
 * contents that a caller can wrap in SupportDocument entries; write() then packs the documents it
 * is given, followed by the log files, and commits the archive last.
 */
#include "core/SupportBundle.h"

#include "core/LogFolder.h"
#include "core/SettingsKey.h"
#include "core/ZipArchive.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>

namespace lumivane {

QByteArray SupportBundle::settingsText(const SettingsKey& key)
{
    static const QRegularExpression secret(QStringLiteral("pass|pwd|secret"),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList names = key.valueNames();
    names.sort(Qt::CaseInsensitive);
    QByteArray text = "# " + QDir::toNativeSeparators(key.location()).toUtf8() + '\n';
    for (const QString& name : std::as_const(names)) {
        // The pattern is searched in the whole path, ignoring case, so a sub-key name that matches
        // leaves out every value below it too.
        if (!name.contains(secret))
            text += (name + QStringLiteral(" = ") + key.readString(name)).toUtf8() + '\n';
    }
    return text;
}

QByteArray SupportBundle::versionText(const QDateTime& savedAt)
{
    // All seven values go into one arg() call, which replaces the markers in a single pass; a "%1"
    // inside a value is therefore not taken for a marker.
    return QStringLiteral("Lumivane %1\nQt %2 (built with %3)\n%4, %5 %6\nSaved %7\n")
        .arg(QStringLiteral(LUMIVANE_VERSION_TEXT), QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR),
             QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion(),
             savedAt.toString(Qt::ISODate))
        .toUtf8();
}

QString SupportBundle::write(const QString& zipPath, const LogFolder& logs, const QList<SupportDocument>& documents)
{
    ZipArchive zip(zipPath);
    const QDateTime now = QDateTime::currentDateTime();
    for (const SupportDocument& document : documents) {
        // The first failure returns the archive's error without reaching commit().
        if (!zip.addData(document.name, document.contents, now))
            return zip.error();
    }
    for (const LogFileInfo& file : logs.files()) {
        if (!zip.addFile(QStringLiteral("logs/") + QFileInfo(file.path).fileName(), file.path))
            return zip.error();
    }
    return zip.commit() ? QString() : zip.error();
}

} // namespace lumivane
