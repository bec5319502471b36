/*
 * Checks how the program's options are kept as text and read back: values that are missing,
 * malformed or out of range give the defaults, and a write leaves the other values alone. The
 * tests put raw text in through options() and read it through LumivaneOptions, or write through
 * LumivaneOptions and look at the raw text, so both sides must mean the same subkey. A
 * SettingsSandbox is made before the settings are touched, and table-driven tests make a new one
 * for each case, so that no value is carried over to the next.
 */
#include "core/LumivaneOptions.h"

#include "SettingsSandbox.h"

#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

namespace {

// The same values LumivaneOptions works on, seen as plain text without its conversions.
SettingsKey options()
{
    return SettingsKey::lumivane().subKey(QStringLiteral("Options"));
}

} // namespace

TEST(LumivaneOptions, MissingValuesReadAsTheDefaults)
{
    const SettingsSandbox sandbox;
    const LumivaneOptions reader(SettingsKey::lumivane());
    const OperatorSettings settings = reader.readOperatorSettings();
    EXPECT_EQ(settings.RefreshInterval, 60);
    EXPECT_EQ(settings.CycleRate, 20);
    EXPECT_FALSE(settings.OpenScoring);
    EXPECT_EQ(settings.UnitID, QStringLiteral("F1"));
    // The defaults are not simply all false, since NCAABoth is on; a reader that took missing for
    // "0" would fail here.
    EXPECT_EQ(reader.readNcaaOptions(), NcaaOptions{});
    EXPECT_TRUE(reader.readNcaaOptions().NCAABoth) << "of the NCAA menu items only this one is checked";
}

TEST(LumivaneOptions, ValuesThatAreNoWholeNumberReadAsTheDefaults)
{
    // Each case stores one value and checks both, so the one not stored has to show its default. A
    // fraction is refused, not cut to 12; spaces around a number are ignored; and a whole number
    // other than 0 means true, -1 included, while "yes" is no number and gives the default.
    const struct {
        const char* value;
        const char* text;
        int number;   // RefreshInterval read back
        bool boolean; // NCAAMode read back
    } cases[] = {
        {"RefreshInterval", "abc", 60, false},
        {"RefreshInterval", "", 60, false},
        {"RefreshInterval", "12.5", 60, false},
        {"RefreshInterval", " 45 ", 45, false},
        {"NCAAMode", "2", 60, true},
        {"NCAAMode", "-1", 60, true},
        {"NCAAMode", "0", 60, false},
        {"NCAAMode", "yes", 60, false},
    };
    for (const auto& c : cases) {
        const SettingsSandbox sandbox;
        options().writeString(QString::fromLatin1(c.value), QString::fromLatin1(c.text));
        const LumivaneOptions reader(SettingsKey::lumivane());
        EXPECT_EQ(reader.readOperatorSettings().RefreshInterval, c.number) << c.value << "=" << c.text;
        EXPECT_EQ(reader.readNcaaOptions().NCAAMode, c.boolean) << c.value << "=" << c.text;
    }

    const SettingsSandbox sandbox;
    // Stored but empty is not the same as missing: a missing unit ID reads as F1, an empty one
    // stays empty.
    options().writeString(QStringLiteral("UnitID"), QString());
    EXPECT_TRUE(LumivaneOptions(SettingsKey::lumivane()).readOperatorSettings().UnitID.isEmpty())
        << "an empty unit ID means every unit";
}

TEST(LumivaneOptions, WritesTheNcaaChoicesAsZeroOrOne)
{
    const SettingsSandbox sandbox;
    // Text that reads as 60 but is not 60: had the write below stored the other options again from
    // what it read, this would have changed.
    options().writeString(QStringLiteral("RefreshInterval"), QStringLiteral("abc"));
    // In the order NCAAMode, NCAASync, NCAABoth, NCAAEventsOnly, NCAATeamOnly. NCAABoth is off
    // here against its default, so its "0" must really be stored; left out, it would read back as
    // on.
    LumivaneOptions(SettingsKey::lumivane()).writeNcaaOptions({true, false, false, true, false});

    const SettingsKey written = options();
    EXPECT_EQ(written.readString(QStringLiteral("NCAAMode")), QStringLiteral("1"));
    EXPECT_EQ(written.readString(QStringLiteral("NCAASync")), QStringLiteral("0"));
    EXPECT_EQ(written.readString(QStringLiteral("NCAABoth")), QStringLiteral("0"));
    EXPECT_EQ(written.readString(QStringLiteral("NCAAEventsOnly")), QStringLiteral("1"));
    EXPECT_EQ(written.readString(QStringLiteral("NCAATeamOnly")), QStringLiteral("0"));
    EXPECT_EQ(written.readString(QStringLiteral("RefreshInterval")), QStringLiteral("abc")) << "left alone";
    EXPECT_EQ(LumivaneOptions(SettingsKey::lumivane()).readNcaaOptions(),
              (NcaaOptions{true, false, false, true, false}));
}

TEST(LumivaneOptions, OperatorSettingsRoundTripAsText)
{
    // Refresh interval, cycle rate, open scoring and unit ID, followed by the text expected for
    // the first three.
    const struct {
        OperatorSettings written;
        const char* refresh;
        const char* cycle;
        const char* openScoring;
    } cases[] = {
        {{45, 7, true, QStringLiteral("A2")}, "45", "7", "1"},
        {{1, 99, false, QString()}, "1", "99", "0"},
    };
    for (const auto& c : cases) {
        const SettingsSandbox sandbox;
        options().writeString(QStringLiteral("NCAAMode"), QStringLiteral("1"));
        LumivaneOptions(SettingsKey::lumivane()).writeOperatorSettings(c.written);

        const SettingsKey written = options();
        EXPECT_EQ(written.readString(QStringLiteral("RefreshInterval")), QLatin1String(c.refresh));
        EXPECT_EQ(written.readString(QStringLiteral("CycleRate")), QLatin1String(c.cycle));
        EXPECT_EQ(written.readString(QStringLiteral("OpenScoring")), QLatin1String(c.openScoring));
        // The second argument comes back when the value does not exist, which tells a blank unit
        // ID from one that was not written.
        EXPECT_EQ(written.readString(QStringLiteral("UnitID"), QStringLiteral("missing")), c.written.UnitID)
            << "a blank unit ID is stored, not left out";
        EXPECT_EQ(written.readString(QStringLiteral("NCAAMode")), QStringLiteral("1")) << "left alone";

        // A new reader, so the values come from the store and not from the object that wrote them.
        const OperatorSettings read = LumivaneOptions(SettingsKey::lumivane()).readOperatorSettings();
        EXPECT_EQ(read.RefreshInterval, c.written.RefreshInterval);
        EXPECT_EQ(read.CycleRate, c.written.CycleRate);
        EXPECT_EQ(read.OpenScoring, c.written.OpenScoring);
        EXPECT_EQ(read.UnitID, c.written.UnitID);
    }
}

TEST(LumivaneOptions, LogLimitsOutsideTheirRangeReadAsTheDefaults)
{
    constexpr qint64 MB = LogLimits::Megabyte;
    // A null pointer leaves the value out of the store. Both ends of the ranges are tried: 3650
    // days and 1000000 megabytes are taken, while 0, -5 and 1000001 are not. A value out of range
    // gives the default and is not moved to the nearest limit: 1000001 reads as 500, not as
    // 1000000. "2e3" is refused as no plain whole number.
    const struct {
        const char* days;
        const char* megabytes;
        LogLimits expected;
    } cases[] = {
        {nullptr, nullptr, {30, 500 * MB}},        {"7", "50", {7, 50 * MB}},
        {"3650", "1000000", {3650, 1000000 * MB}}, {"0", "0", {30, 500 * MB}},
        {"-5", "1000001", {30, 500 * MB}},         {"a week", "2e3", {30, 500 * MB}},
    };
    for (const auto& c : cases) {
        const SettingsSandbox sandbox;
        if (c.days)
            options().writeString(QStringLiteral("LogKeepDays"), QString::fromLatin1(c.days));
        if (c.megabytes)
            options().writeString(QStringLiteral("LogMaxMegabytes"), QString::fromLatin1(c.megabytes));
        // Stored in megabytes but read in bytes: "50" becomes 50 * MB.
        const LogLimits limits = LumivaneOptions(SettingsKey::lumivane()).readLogLimits();
        EXPECT_EQ(limits, c.expected) << (c.days ? c.days : "-") << " " << (c.megabytes ? c.megabytes : "-");
    }
}
