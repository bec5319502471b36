/*
 * Reads and writes text values through a QSettings object that a key shares with the sub-keys made
 * from it. A SettingsKey is that shared object plus a path prefix, and path() joins the prefix to
 * the name an accessor is given. The integer and boolean accessors build on readString and
 * writeString, so the conversions and the fallback to defaults are settled here rather than by
 * callers.
 */
#include "core/SettingsKey.h"

#include "core/IniSettingsText.h"

namespace lumivane {

namespace {

// The registry on Windows; elsewhere an INI file read as plain text.
QSettings::Format settingsFormat()
{
#ifdef Q_OS_WIN
    return QSettings::NativeFormat;
#else
    return IniSettingsText::format();
#endif
}

std::shared_ptr<QSettings> openApplicationKey(const char* application)
{
    return std::make_shared<QSettings>(settingsFormat(), QSettings::UserScope,
                                       QString::fromLatin1(SettingsKey::Organization),
                                       QString::fromLatin1(application));
}

} // namespace

SettingsKey::SettingsKey(std::shared_ptr<QSettings> settings, QString prefix)
    : m_settings(std::move(settings)), m_prefix(std::move(prefix))
{
}

SettingsKey SettingsKey::kestrova()
{
    return SettingsKey(openApplicationKey("Kestrova"), QString());
}

SettingsKey SettingsKey::lumivane()
{
    return SettingsKey(openApplicationKey("Lumivane"), QString());
}

SettingsKey SettingsKey::subKey(const QString& name) const
{
    // The new key shares m_settings, so its writes are visible through the parent at once, and the
    // QSettings object lives until the last key using it is gone.
    return SettingsKey(m_settings, path(name));
}

QString SettingsKey::path(const QString& name) const
{
    // Prefix "Options" and name "CycleRate" give "Options/CycleRate"; without a prefix the name
    // stands alone, with no leading slash.
    return m_prefix.isEmpty() ? name : m_prefix + QLatin1Char('/') + name;
}

QString SettingsKey::readString(const QString& name, const QString& defaultValue) const
{
    const QVariant value = m_settings->value(path(name));
    if (!value.isValid() || !value.canConvert<QString>())
        return defaultValue;
    return value.toString();
}

int SettingsKey::readInteger(const QString& name, int defaultValue) const
{
    bool ok = false;
    // A missing value arrives as empty text, which toInt refuses just like "abc" or a number too
    // large for int, so ok is false and the default is returned. Blanks around the digits are
    // tolerated.
    const int number = readString(name).trimmed().toInt(&ok);
    return ok ? number : defaultValue;
}

bool SettingsKey::readBoolean(const QString& name, bool defaultValue) const
{
    bool ok = false;
    const int number = readString(name).trimmed().toInt(&ok);
    // A stored "2" is true, while the word "true" is no number and gives the default.
    return ok ? number != 0 : defaultValue;
}

void SettingsKey::writeString(const QString& name, const QString& value)
{
    m_settings->setValue(path(name), value);
}

void SettingsKey::writeInteger(const QString& name, int value)
{
    writeString(name, QString::number(value));
}

void SettingsKey::writeBoolean(const QString& name, bool value)
{
    writeString(name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList SettingsKey::valueNames() const
{
    QStringList names;
    // The trailing slash keeps similarly named siblings out: "Options/" matches
    // "Options/HttpPort", listed as "HttpPort", but not "OptionsOld/HttpPort".
    const QString below = m_prefix.isEmpty() ? QString() : m_prefix + QLatin1Char('/');
    for (const QString& key : m_settings->allKeys()) {
        if (key.startsWith(below))
            names << key.mid(below.size());
    }
    return names;
}

QString SettingsKey::location() const
{
    return m_settings->fileName();
}

void SettingsKey::deleteSubKey(const QString& name)
{
    m_settings->remove(path(name));
}

void SettingsKey::sync() const
{
    m_settings->sync();
}

} // namespace lumivane
