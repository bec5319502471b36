/*
 * Redirects this process's user-scope QSettings to a temporary folder and hands programs it starts
 * the same folder through XDG_CONFIG_HOME.
 */
#include "SettingsSandbox.h"

#include <QSettings>
#include <QStandardPaths>

namespace lumivane::test {

SettingsSandbox::SettingsSandbox()
{
    // setPath() is process-wide but leaves existing QSettings objects alone, so the sandbox must
    // come before them.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_folder.path());
}

SettingsSandbox::~SettingsSandbox()
{
    // QSettings cannot report the path it had, so the generic configuration folder is set instead.
    const QString defaultFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, defaultFolder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, defaultFolder);
}

QProcessEnvironment SettingsSandbox::programEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_folder.path());
    return environment;
}

} // namespace lumivane::test
