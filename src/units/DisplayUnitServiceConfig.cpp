#include "units/DisplayUnitServiceConfig.h"

#include "core/SettingsKey.h"

namespace lumivane {

namespace {

quint16 readPort(const SettingsKey& options, const QString& name, quint16 defaultPort)
{
    const int port = options.readInteger(name, defaultPort);
    return port >= 1 && port <= 65535 ? quint16(port) : defaultPort;
}

} // namespace

DisplayUnitServiceConfig DisplayUnitServiceConfig::fromSettings(const SettingsKey& options)
{
    DisplayUnitServiceConfig config;
    config.httpPort = readPort(options, QStringLiteral("HttpPort"), DefaultHttpPort);
    config.udpPort = readPort(options, QStringLiteral("UdpPort"), DefaultUdpPort);
    config.graphicsFolder = options.readString(QStringLiteral("GraphicsFolder"));
    return config;
}

} // namespace lumivane
