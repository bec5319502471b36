#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>

namespace lumivane {

// One key of the current user's settings (the registry on Windows, an INI file elsewhere),
// with the value rules of the scoring system: every value is text, integers as decimal
// text, booleans as "0"/"1". Readers never trust what they find: a missing value or one
// that is not a whole number gives the default.
class SettingsKey {
public:
    static constexpr const char* Organization = "Ondrevik Systems";

    // "Software\Ondrevik Systems\Kestrova", shared with the scoring program.
    static SettingsKey kestrova();
    // "Software\Ondrevik Systems\Lumivane".
    static SettingsKey lumivane();

    SettingsKey subKey(const QString& name) const;

    QString readString(const QString& name, const QString& defaultValue = {}) const;
    int readInteger(const QString& name, int defaultValue) const;
    bool readBoolean(const QString& name, bool defaultValue) const;

    void writeString(const QString& name, const QString& value);
    void writeInteger(const QString& name, int value);
    void writeBoolean(const QString& name, bool value);

    // Every value below this key, sub-keys included, as paths such as "Options/HttpPort".
    QStringList valueNames() const;
    // Where the settings live: the INI file, or the registry key on Windows.
    QString location() const;

    // Removes a sub-key with everything below it.
    void deleteSubKey(const QString& name);
    // Writes what this program changed and takes in what other programs have written
    // since: the settings are read from a copy kept in memory, which no other program's
    // change reaches otherwise.
    void sync() const;

private:
    SettingsKey(std::shared_ptr<QSettings> settings, QString prefix);
    QString path(const QString& name) const;

    std::shared_ptr<QSettings> m_settings;
    QString m_prefix;
};

} // namespace lumivane
