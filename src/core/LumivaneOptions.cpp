/*
 * Moves the program's options between plain structs and the "Options" subkey of the settings. Each
 * reader starts from a default-constructed struct and passes its members as the fallback values,
 * so the defaults are kept with the structs and not repeated here. The log limits are also checked
 * for range, while the other values are handed on as the settings give them. Each writer stores
 * its whole struct and then syncs once.
 */
#include "core/LumivaneOptions.h"

namespace lumivane {

namespace {

// The names under which values are stored. Changing one cuts the program off from what was saved
// under the old name.
const QString RefreshIntervalValue = QStringLiteral("RefreshInterval");
const QString CycleRateValue = QStringLiteral("CycleRate");
const QString OpenScoringValue = QStringLiteral("OpenScoring");
const QString UnitIDValue = QStringLiteral("UnitID");
const QString NCAAModeValue = QStringLiteral("NCAAMode");
const QString NCAASyncValue = QStringLiteral("NCAASync");
const QString NCAABothValue = QStringLiteral("NCAABoth");
const QString NCAAEventsOnlyValue = QStringLiteral("NCAAEventsOnly");
const QString NCAATeamOnlyValue = QStringLiteral("NCAATeamOnly");
const QString LogKeepDaysValue = QStringLiteral("LogKeepDays");
const QString LogMaxMegabytesValue = QStringLiteral("LogMaxMegabytes");

// Upper bounds for the log settings; the lower bound is 1 for both.
constexpr int MostLogDays = 3650;
constexpr int MostLogMegabytes = 1000000;

} // namespace

LumivaneOptions::LumivaneOptions(const SettingsKey& lumivaneKey)
    : m_options(lumivaneKey.subKey(QStringLiteral("Options")))
{
}

OperatorSettings LumivaneOptions::readOperatorSettings() const
{
    const OperatorSettings defaults;
    OperatorSettings settings;
    settings.RefreshInterval = m_options.readInteger(RefreshIntervalValue, defaults.RefreshInterval);
    settings.CycleRate = m_options.readInteger(CycleRateValue, defaults.CycleRate);
    settings.OpenScoring = m_options.readBoolean(OpenScoringValue, defaults.OpenScoring);
    settings.UnitID = m_options.readString(UnitIDValue, defaults.UnitID);
    return settings;
}

NcaaOptions LumivaneOptions::readNcaaOptions() const
{
    const NcaaOptions defaults;
    NcaaOptions options;
    // Each flag is read on its own; a combination that was stored is passed on as it is.
    options.NCAAMode = m_options.readBoolean(NCAAModeValue, defaults.NCAAMode);
    options.NCAASync = m_options.readBoolean(NCAASyncValue, defaults.NCAASync);
    options.NCAABoth = m_options.readBoolean(NCAABothValue, defaults.NCAABoth);
    options.NCAAEventsOnly = m_options.readBoolean(NCAAEventsOnlyValue, defaults.NCAAEventsOnly);
    options.NCAATeamOnly = m_options.readBoolean(NCAATeamOnlyValue, defaults.NCAATeamOnly);
    return options;
}

LogLimits LumivaneOptions::readLogLimits() const
{
    const auto inRange = [this](const QString& name, int most, int defaultValue) {
        const int value = m_options.readInteger(name, defaultValue);
        // A value out of range is replaced by the default, not moved to the nearest bound: 0 or
        // 5000 days both give 30.
        return value >= 1 && value <= most ? value : defaultValue;
    };
    LogLimits limits;
    limits.keepDays = inRange(LogKeepDaysValue, MostLogDays, LogLimits::DefaultKeepDays);
    // Megabyte is a qint64, so the product is computed in 64 bits. The largest setting, 1000000,
    // gives 1048576000000 bytes, far more than an int holds.
    limits.maxBytes =
        inRange(LogMaxMegabytesValue, MostLogMegabytes, LogLimits::DefaultMaxMegabytes) * LogLimits::Megabyte;
    return limits;
}

void LumivaneOptions::writeOperatorSettings(const OperatorSettings& settings)
{
    m_options.writeInteger(RefreshIntervalValue, settings.RefreshInterval);
    m_options.writeInteger(CycleRateValue, settings.CycleRate);
    m_options.writeBoolean(OpenScoringValue, settings.OpenScoring);
    m_options.writeString(UnitIDValue, settings.UnitID);
    // Comes after the last value, so that one sync covers the whole struct.
    m_options.sync();
}

void LumivaneOptions::writeNcaaOptions(const NcaaOptions& options)
{
    m_options.writeBoolean(NCAAModeValue, options.NCAAMode);
    m_options.writeBoolean(NCAASyncValue, options.NCAASync);
    m_options.writeBoolean(NCAABothValue, options.NCAABoth);
    m_options.writeBoolean(NCAAEventsOnlyValue, options.NCAAEventsOnly);
    m_options.writeBoolean(NCAATeamOnlyValue, options.NCAATeamOnly);
    m_options.sync();
}

} // namespace lumivane
