/*
 * Reads the service's settings and replaces an unusable port, address or spectator limit with its
 * default, so that one bad entry leaves the others in force. Fields that are not read here keep
 * the values the struct gives them.
 */
#include "units/DisplayUnitServiceConfig.h"

#include "core/SettingsKey.h"

#include <boost/asio/ip/address.hpp>

namespace lumivane {

namespace {

quint16 readPort(const SettingsKey& options, const QString& name, quint16 defaultPort)
{
    const int port = options.readInteger(name, defaultPort);
    // The range is tested before narrowing: 70000 cast to quint16 would become 4464. Port 0 gives
    // the default too.
    return port >= 1 && port <= 65535 ? quint16(port) : defaultPort;
}

// An IPv4 or IPv6 address as written; anything else, a host name included, gives the default.
QString readAddress(const SettingsKey& options, const QString& name, const QString& defaultAddress)
{
    const QString text = options.readString(name).trimmed();
    boost::system::error_code error;
    // With an error code passed in, a malformed address is reported there instead of thrown.
    boost::asio::ip::make_address(text.toStdString(), error);
    return text.isEmpty() || error ? defaultAddress : text;
}

} // namespace

DisplayUnitServiceConfig DisplayUnitServiceConfig::fromSettings(const SettingsKey& options)
{
    DisplayUnitServiceConfig config;
    config.httpPort = readPort(options, QStringLiteral("HttpPort"), DefaultHttpPort);
    config.udpPort = readPort(options, QStringLiteral("UdpPort"), DefaultUdpPort);
    config.bindAddress = readAddress(options, QStringLiteral("ListenAddress"), config.bindAddress);
    config.graphicsFolder = options.readString(QStringLiteral("GraphicsFolder"));
    config.livePage = options.readBoolean(QStringLiteral("LivePage"), true);
    const int spectators = options.readInteger(QStringLiteral("SpectatorConnections"), DefaultSpectatorConnections);
    // Out of range gives the default, not the nearest limit: 200000 becomes 512, not 100000.
    config.maxSpectatorConnections =
        spectators >= 1 && spectators <= MaxSpectatorConnections ? spectators : DefaultSpectatorConnections;
    return config;
}

} // namespace lumivane
