/*
 * Reads and writes the per-user settings of two applications through QSettings. A key is a shared
 * store plus a prefix; subKey lengthens the prefix and keeps the same store, so a change made
 * through one key is seen through its relatives. Values are written as text, and the typed readers
 * parse that text and fall back to the caller's default.
 */
#include "app/RegistryKey.h"

namespace lumivane {

namespace {

std::shared_ptr<QSettings> openApplicationKey(const char* application)
{
    return std::make_shared<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QString::fromLatin1(RegistryKey::Organization),
                                       QString::fromLatin1(application));
}

} // namespace

RegistryKey::RegistryKey(std::shared_ptr<QSettings> settings, QString prefix)
    : m_settings(std::move(settings)), m_prefix(std::move(prefix))
{
}

RegistryKey RegistryKey::kestrova()
{
    return RegistryKey(openApplicationKey("Kestrova"), QString());
}

RegistryKey RegistryKey::lumivane()
{
    return RegistryKey(openApplicationKey("Lumivane"), QString());
}

RegistryKey RegistryKey::subKey(const QString& name) const
{
    return RegistryKey(m_settings, path(name));
}

// With prefix "Options", the name "UnitID" becomes "Options/UnitID"; without a prefix the name is
// used as it is.
QString RegistryKey::path(const QString& name) const
{
    return m_prefix.isEmpty() ? name : m_prefix + QLatin1Char('/') + name;
}

QString RegistryKey::readString(const QString& name, const QString& defaultValue) const
{
    const QVariant value = m_settings->value(path(name));
    if (!value.isValid() || !value.canConvert<QString>())
        return defaultValue;
    return value.toString();
}

int RegistryKey::readInteger(const QString& name, int defaultValue) const
{
    // A missing value reads as an empty string, which toInt rejects, so it ends in the default
    // just like text that is no number.
    bool ok = false;
    const int number = readString(name).trimmed().toInt(&ok);
    return ok ? number : defaultValue;
}

bool RegistryKey::readBoolean(const QString& name, bool defaultValue) const
{
    bool ok = false;
    const int number = readString(name).trimmed().toInt(&ok);
    // Any number but 0 counts as true, so "-1" is true; a word such as "true" is no number and
    // gives the default.
    return ok ? number != 0 : defaultValue;
}

void RegistryKey::writeString(const QString& name, const QString& value)
{
    m_settings->setValue(path(name), value);
}

void RegistryKey::writeInteger(const QString& name, int value)
{
    writeString(name, QString::number(value));
}

void RegistryKey::writeBoolean(const QString& name, bool value)
{
    writeString(name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void RegistryKey::deleteSubKey(const QString& name)
{
    // QSettings removes the entry of this name together with everything below it.
    m_settings->remove(path(name));
}

void RegistryKey::sync()
{
    m_settings->sync();
}

} // namespace lumivane
