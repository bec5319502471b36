#pragma once

#include <QString>
#include <chrono>
#include <cstddef>

namespace lumivane {

class MonotonicClock;
class SettingsKey;
class UnitHealthStore;

// Where and how the display-unit service listens. The defaults are the venue's; tests
// bind to loopback with port 0 (any free port) and shorten the times.
struct DisplayUnitServiceConfig {
    static constexpr quint16 DefaultHttpPort = 80;
    static constexpr quint16 DefaultUdpPort = 23466;

    QString bindAddress = QStringLiteral("0.0.0.0"); // every network interface
    quint16 httpPort = DefaultHttpPort;
    quint16 udpPort = DefaultUdpPort;
    // A connection that sends no complete request for this long is closed.
    std::chrono::milliseconds idleTimeout{30000};
    // How long to wait before trying again to listen on a port that could not be bound.
    std::chrono::milliseconds retryInterval{2000};
    // At most this many connections are open at once, and at most maxConnectionsPerAddress
    // from one address (a display PC needs one or two); beyond them a connection that does
    // not poll on time makes room, or the new one is closed at once.
    int maxConnections = 256;
    int maxConnectionsPerAddress = 64;
    std::size_t maxBodyBytes = 64 * 1024;
    // Where browser display units take the pictures of "show a graphic" from; empty: none.
    QString graphicsFolder;
    // What the browser pages (previews, the wall, /status.json) read; null: the service
    // answers display units only. Must outlive the service's run.
    const UnitHealthStore* health = nullptr;
    // What the connections' idle times are measured on; null: the system's steady clock.
    // Must outlive the service's run.
    const MonotonicClock* clock = nullptr;

    // The ports from section "Options" (HttpPort, UdpPort) and the address to listen on
    // (ListenAddress); a value that is missing or not a port number or IP address gives the
    // default. GraphicsFolder from there too.
    static DisplayUnitServiceConfig fromSettings(const SettingsKey& options);
};

} // namespace lumivane
