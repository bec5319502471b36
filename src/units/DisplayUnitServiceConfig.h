#pragma once

#include <QString>
#include <chrono>
#include <cstddef>

namespace lumivane {

class EventLog;
class LiveDocumentStore;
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
    // Connections whose last request was for the spectators' page are counted apart, up to
    // this many (from any address, within its cap per address): beyond it a spectator that
    // does not poll on time makes room, or the request gets 503. Where an address's
    // connections make room, spectators' go first.
    static constexpr int DefaultSpectatorConnections = 512;
    static constexpr int MaxSpectatorConnections = 100000;
    int maxSpectatorConnections = DefaultSpectatorConnections;
    std::size_t maxBodyBytes = 64 * 1024;
    // Where browser display units take the pictures of "show a graphic" from; empty: none.
    QString graphicsFolder;
    // What the browser pages (previews, the wall, /status.json) read; null: the service
    // answers display units only. Must outlive the service's run.
    const UnitHealthStore* health = nullptr;
    // The spectators' page (/live, /live.json) and the QR code of its address that a browser
    // display unit shows with qr=1 (/qr.svg) are served while this is set and a document
    // store is given; it must outlive the service's run.
    bool livePage = true;
    const LiveDocumentStore* liveDocument = nullptr;
    // What the connections' idle times are measured on; null: the system's steady clock.
    // Must outlive the service's run.
    const MonotonicClock* clock = nullptr;
    // The venue log: ports taken and listened on, connections the caps refused or closed
    // (recorded on the I/O thread too); null: nothing is recorded. Must outlive the service.
    EventLog* log = nullptr;

    // The ports from section "Options" (HttpPort, UdpPort) and the address to listen on
    // (ListenAddress); a value that is missing or not a port number or IP address gives the
    // default. GraphicsFolder, LivePage and SpectatorConnections (1 to 100000) from there too.
    static DisplayUnitServiceConfig fromSettings(const SettingsKey& options);
};

} // namespace lumivane
