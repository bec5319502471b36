#include "core/LumivaneOptions.h"

#include "SettingsSandbox.h"

#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

namespace {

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
    EXPECT_EQ(reader.readNcaaOptions(), NcaaOptions{});
    EXPECT_TRUE(reader.readNcaaOptions().NCAABoth) << "of the NCAA menu items only this one is checked";
}

TEST(LumivaneOptions, ValuesThatAreNoWholeNumberReadAsTheDefaults)
{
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
    options().writeString(QStringLiteral("UnitID"), QString());
    EXPECT_TRUE(LumivaneOptions(SettingsKey::lumivane()).readOperatorSettings().UnitID.isEmpty())
        << "an empty unit ID means every unit";
}

TEST(LumivaneOptions, WritesTheNcaaChoicesAsZeroOrOne)
{
    const SettingsSandbox sandbox;
    options().writeString(QStringLiteral("RefreshInterval"), QStringLiteral("abc"));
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
