#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace lumivane {

class LogFolder;
class SettingsKey;

// One document of the support bundle besides the log files.
struct SupportDocument {
    QString name; // in the zip
    QByteArray contents;
};

// "Save for support...": one zip with the venue log's files (under logs/) and the documents
// that tell the program's state at that moment: its version, its settings, the display
// units' health.
class SupportBundle {
public:
    // Every value of a settings key as "name = value" lines, sorted; a value whose name
    // speaks of a password or secret is left out (the program stores none).
    static QByteArray settingsText(const SettingsKey& key);
    // The program's version, Qt's, the operating system and the time of saving.
    static QByteArray versionText(const QDateTime& savedAt);

    // Writes the zip at `zipPath`; an empty text when done, else why it failed (and no file
    // is left there). Reads only files, so it may run on a worker thread.
    static QString write(const QString& zipPath, const LogFolder& logs, const QList<SupportDocument>& documents);
};

} // namespace lumivane
