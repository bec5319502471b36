#pragma once

#include "core/LogLimits.h"
#include "core/OperatorSettings.h"
#include "core/SettingsKey.h"

namespace lumivane {

// The NCAA choices that outlive the program: the "NCAA Mode" box and the items of the
// "NCAA Results" menu.
struct NcaaOptions {
    bool NCAAMode = false;
    bool NCAASync = false;
    bool NCAABoth = true;
    bool NCAAEventsOnly = false;
    bool NCAATeamOnly = false;

    bool operator==(const NcaaOptions&) const = default;
};

// Section "Options" of this program's settings key. Missing or malformed values read as
// their defaults.
class LumivaneOptions {
public:
    explicit LumivaneOptions(const SettingsKey& lumivaneKey);

    OperatorSettings readOperatorSettings() const;
    NcaaOptions readNcaaOptions() const;
    // LogKeepDays (1 to 3650) and LogMaxMegabytes (1 to 1000000); a value outside its range
    // reads as the default.
    LogLimits readLogLimits() const;
    // The four values of the settings window, written as they are.
    void writeOperatorSettings(const OperatorSettings& settings);
    void writeNcaaOptions(const NcaaOptions& options);

private:
    SettingsKey m_options;
};

} // namespace lumivane
