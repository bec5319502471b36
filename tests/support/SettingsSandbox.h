#pragma once

#include <QTemporaryDir>

namespace lumivane::test {

// Points the current user's settings at an empty temporary folder for as long as it lives,
// so tests never read or write the real settings.
class SettingsSandbox {
public:
    SettingsSandbox();
    ~SettingsSandbox();

    QString folder() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
};

} // namespace lumivane::test
