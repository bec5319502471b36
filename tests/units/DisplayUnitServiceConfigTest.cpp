/*
 * Checks how texts stored under the "Options" settings key become the display unit service's
 * configuration. The table-driven tests write their values into a sandbox of their own, read them
 * back through fromSettings and compare the resulting fields. A missing, malformed or out-of-range
 * text yields the field's default instead of an error, and one bad value leaves the others intact.
 * The remaining test pins the time and size limits that apply when just a port is configured.
 */
#include "units/DisplayUnitServiceConfig.h"

#include "SettingsSandbox.h"

#include "core/SettingsKey.h"

#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

// A port is a plain decimal number from 1 to 65535, with surrounding spaces allowed. Hexadecimal,
// exponent and fractional forms fall back, as do 0 and 65536. The two ports fall back separately:
// " 8081 " beside an empty UDP text gives 8081 and 23466.
TEST(DisplayUnitServiceConfig, ReadsThePortsOfTheOptionsAndFallsBackOnTheVenueDefaults)
{
    const struct {
        const char* httpText; // null: no value
        const char* udpText;
        quint16 http;
        quint16 udp;
    } cases[] = {
        {nullptr, nullptr, 80, 23466}, {"8080", "23467", 8080, 23467},    {" 8081 ", "", 8081, 23466},
        {"65535", "1", 65535, 1},      {"0", "65536", 80, 23466},         {"-80", "abc", 80, 23466},
        {"80.5", "0x5b9a", 80, 23466}, {"99999999999", "2e4", 80, 23466},
    };
    for (const auto& c : cases) {
        // Made anew inside the loop, because a null case writes nothing and must not find the
        // value of the case before it.
        const SettingsSandbox sandbox;
        SettingsKey options = SettingsKey::lumivane().subKey(QStringLiteral("Options"));
        if (c.httpText)
            options.writeString(QStringLiteral("HttpPort"), QString::fromLatin1(c.httpText));
        if (c.udpText)
            options.writeString(QStringLiteral("UdpPort"), QString::fromLatin1(c.udpText));
        const DisplayUnitServiceConfig config =
            DisplayUnitServiceConfig::fromSettings(SettingsKey::lumivane().subKey(QStringLiteral("Options")));
        const std::string trace =
            std::string(c.httpText ? c.httpText : "(none)") + " / " + (c.udpText ? c.udpText : "(none)");
        EXPECT_EQ(config.httpPort, c.http) << trace;
        EXPECT_EQ(config.udpPort, c.udp) << trace;
    }
}

TEST(DisplayUnitServiceConfig, ListensWhereTheOptionsSayOrOnEveryInterface)
{
    // Literal IPv4 and IPv6 addresses are accepted, with surrounding spaces removed. A host name,
    // an address with a port or an octet above 255 means listening on 0.0.0.0.
    const struct {
        const char* text; // null: no value
        const char* address;
    } cases[] = {
        {nullptr, "0.0.0.0"},
        {"127.0.0.1", "127.0.0.1"},
        {" 192.168.1.10 ", "192.168.1.10"},
        {"::1", "::1"},
        {"", "0.0.0.0"},
        {"localhost", "0.0.0.0"},
        {"127.0.0.256", "0.0.0.0"},
        {"10.0.0.1:80", "0.0.0.0"},
    };
    for (const auto& c : cases) {
        const SettingsSandbox sandbox;
        SettingsKey options = SettingsKey::lumivane().subKey(QStringLiteral("Options"));
        if (c.text)
            options.writeString(QStringLiteral("ListenAddress"), QString::fromLatin1(c.text));
        EXPECT_EQ(DisplayUnitServiceConfig::fromSettings(options).bindAddress, QLatin1String(c.address))
            << (c.text ? c.text : "(none)");
    }
}

TEST(DisplayUnitServiceConfig, TheSettingsChangeOnlyWhereItListensNeverTheLimits)
{
    const SettingsSandbox sandbox;
    SettingsKey options = SettingsKey::lumivane().subKey(QStringLiteral("Options"));
    options.writeString(QStringLiteral("HttpPort"), QStringLiteral("8080"));
    const DisplayUnitServiceConfig config = DisplayUnitServiceConfig::fromSettings(options);
    EXPECT_EQ(config.bindAddress, QStringLiteral("0.0.0.0")) << "every network interface";
    EXPECT_EQ(config.idleTimeout, std::chrono::seconds(30));
    EXPECT_EQ(config.retryInterval, std::chrono::seconds(2));
    EXPECT_EQ(config.maxConnections, 256);
    EXPECT_EQ(config.maxBodyBytes, 64u * 1024u);
}

TEST(DisplayUnitServiceConfig, ReadsTheSpectatorsPageAndItsCap)
{
    // Of these texts just "0" turns the page off; "yes" and an empty text leave it on. The cap is
    // accepted from 1 to 100000, and outside that range it becomes 512, not the nearest bound:
    // "100001" gives 512.
    const struct {
        const char* livePage; // null: no value
        const char* cap;
        bool served;
        int maxSpectators;
    } cases[] = {
        {nullptr, nullptr, true, 512}, {"0", "1000", false, 1000},    {"1", "1", true, 1},
        {"yes", "0", true, 512},       {"", "100001", true, 512},     {"0", "-5", false, 512},
        {"1", "abc", true, 512},       {"1", "100000", true, 100000},
    };
    for (const auto& c : cases) {
        const SettingsSandbox sandbox;
        SettingsKey options = SettingsKey::lumivane().subKey(QStringLiteral("Options"));
        if (c.livePage)
            options.writeString(QStringLiteral("LivePage"), QString::fromLatin1(c.livePage));
        if (c.cap)
            options.writeString(QStringLiteral("SpectatorConnections"), QString::fromLatin1(c.cap));
        const DisplayUnitServiceConfig config = DisplayUnitServiceConfig::fromSettings(options);
        const std::string trace = std::string(c.livePage ? c.livePage : "(none)") + " / " + (c.cap ? c.cap : "(none)");
        EXPECT_EQ(config.livePage, c.served) << trace;
        EXPECT_EQ(config.maxSpectatorConnections, c.maxSpectators) << trace;
    }
}
