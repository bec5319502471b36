// Garbage in the settings files: every reader of this program's and the scoring program's
// settings gives its defaults for what it cannot use, and never crashes.
#include "core/LumivaneOptions.h"
#include "core/SettingsKey.h"
#include "db/ServerList.h"
#include "units/DisplayUnitServiceConfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace lumivane;

namespace {

// Set once in LLVMFuzzerInitialize and read by writeFile for every input.
QString configFolder;

// Truncates, so a short input is not followed by the tail of a longer one from the run before.
void writeFile(const QString& application, const QByteArray& text)
{
    QFile file(configFolder + QStringLiteral("/Ondrevik Systems/") + application + QStringLiteral(".conf"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text);
}

} // namespace

// libFuzzer calls this once before the first input, which puts the redirection in place before any
// settings are read.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Static, because a QTemporaryDir deletes its folder when destroyed; a local one would be gone
    // on return.
    static QTemporaryDir folder;
    configFolder = folder.path();
    // Opening a QFile for writing does not create missing folders.
    QDir(configFolder).mkpath(QStringLiteral("Ondrevik Systems"));
    setenv("XDG_CONFIG_HOME", configFolder.toLocal8Bit().constData(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    // Both programs' files get the same bytes, so one input exercises both sets of readers.
    writeFile(QStringLiteral("Lumivane"), text);
    writeFile(QStringLiteral("Kestrova"), text);
    const SettingsKey lumivane = SettingsKey::lumivane();
    const LumivaneOptions options(lumivane);
    options.readOperatorSettings();
    options.readNcaaOptions();
    DisplayUnitServiceConfig::fromSettings(lumivane.subKey(QStringLiteral("Options")));
    const ServerList servers(SettingsKey::kestrova());
    servers.entries();
    servers.selectedServer();
    return 0;
}
