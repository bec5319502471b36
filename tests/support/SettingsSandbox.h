#pragma once

#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace lumivane::test {

// Points the current user's settings at an empty temporary folder for as long as it lives,
// so tests never read or write the real settings.
class SettingsSandbox {
public:
    SettingsSandbox();
    ~SettingsSandbox();

    QString folder() const { return m_folder.path(); }
    // The environment of a program a test starts that reads and writes these settings too.
    QProcessEnvironment programEnvironment() const;

private:
    QTemporaryDir m_folder;
};

} // namespace lumivane::test
