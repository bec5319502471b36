// The settings window's rules: intervals within 1 to 99 seconds, unit IDs blank or two
// hexadecimal digits in upper case.
#include "core/SetupValues.h"

#include <gtest/gtest.h>

using namespace lumivane;

TEST(SetupValues, IntervalsAreBroughtIntoRangeAndUnitIdsIntoUpperCase)
{
    const struct {
        OperatorSettings stored;
        int refresh;
        int cycle;
        const char* unitId;
    } cases[] = {
        {{60, 20, false, QStringLiteral("F1")}, 60, 20, "F1"},
        {{0, 100, false, QStringLiteral("f2")}, 1, 99, "F2"},
        {{-5, 1000000, true, QStringLiteral(" a0 ")}, 1, 99, "A0"},
        {{99, 1, false, QString()}, 99, 1, ""},
    };
    for (const auto& c : cases) {
        const OperatorSettings shown = SetupValues::normalized(c.stored);
        EXPECT_EQ(shown.RefreshInterval, c.refresh) << c.stored.RefreshInterval;
        EXPECT_EQ(shown.CycleRate, c.cycle) << c.stored.CycleRate;
        EXPECT_EQ(shown.OpenScoring, c.stored.OpenScoring);
        EXPECT_EQ(shown.UnitID, QLatin1String(c.unitId));
    }
}

TEST(SetupValues, AUnitIdIsBlankOrTwoHexadecimalDigits)
{
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"", true},     {"F1", true},  {"0a", true},  {"99", true},  {"F", false},
        {"F12", false}, {"G1", false}, {"1 ", false}, {"é1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SetupValues::isUnitId(QString::fromUtf8(c.text)), c.valid) << c.text;
}
