#pragma once

#include "core/MonotonicClock.h"
#include "units/ConnectionCapRecords.h"
#include "units/DisplayUnitServiceConfig.h"
#include "units/ListenRetry.h"
#include "units/ServiceThreadEvents.h"
#include "units/UnitRequestRouter.h"
#include "units/XmlReplyCache.h"
#include "units/XmlRpcMessage.h"

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace lumivane {

class HttpSession;

// Accepts display-unit connections on the service's I/O thread and keeps track of them:
// every connection is reported opened and closed, and a connection waiting for its
// "check" reply is held here until answer() comes.
//
// The caps: one address holds at most maxConnectionsPerAddress connections, and all
// together at most maxConnections besides the spectators'. A new connection beyond either
// cap takes the place of the connection (of that address, or of anyone) silent longest of
// those that do not poll on time: that have completed no request yet, or have been silent
// longer than a polling unit would be (UnitHealthStore's "late" or "lost", measured on the
// connection's own interval between requests, at least the assumed 3 s). Only when every
// connection polls on time, or waits for its "check" reply, is the new one refused. So
// hosts that open connections and send nothing, a byte now and then, or a request now and
// then, cannot keep a unit out that connects again, and a unit that polls is never closed.
//
// Spectators come after the units. A connection whose last request was for the spectators'
// page counts against maxSpectatorConnections instead; beyond it, a spectator that does not
// poll on time makes room, or the request is answered 503. Where an address is at its cap,
// its spectators' connections make room first, polling or not. And since a spectator is no
// display unit, its connection leaves the connected units' list at its first such request
// (it is reported closed then, and not again), so a thousand phones cost the main thread
// nothing. The connections refused and closed by the caps go into the venue log, folded
// (see ConnectionCapRecords).
class HttpListener {
public:
    HttpListener(boost::asio::io_context& io, boost::asio::ip::tcp::endpoint endpoint,
                 const DisplayUnitServiceConfig& config, ServiceThreadEvents& events);
    ~HttpListener();

    // Binds and listens (or arms the retry). Call before the I/O thread runs, or on it.
    void listen();
    // Stops accepting and closes every connection; on the I/O thread.
    void close();
    // Sends the reply of a connection's "check"; a connection gone meanwhile is skipped.
    void answer(quint64 connection, const XmlRpcResponse& reply);
    quint16 port() const { return m_port; }

    const DisplayUnitServiceConfig& config() const { return m_config; }
    UnitRequestRouter& router() { return m_router; }

    // Called by the sessions.
    void waitForCheck(const std::shared_ptr<HttpSession>& session, const QString& address, const QString& unitId);
    void sessionClosed(quint64 connection, const QString& address);
    // The connection has completed a request for `audience`: it is no longer the first to
    // make room. False when it is a spectator's that finds no room: it is to be refused.
    bool requestRead(quint64 connection, Audience audience);
    // The connection's answer is sent: it may make room again once it is idle too long.
    void responseWritten(quint64 connection);

private:
    void retryLater(const QString& reason);
    void accept();
    void onAccept(const boost::system::error_code& error, boost::asio::ip::tcp::socket socket);
    void pauseAccepting();
    bool admit(const QString& address);

    // Whose connections may make room, by the cap that is full: an address's (spectators
    // first), the units' (those of no spectator), the spectators'.
    using Pool = ConnectionCapRecords::Cap;
    int limit(Pool pool) const;
    // Closes the connection of `pool` (of `address` for Pool::PerAddress; never `keep`) that
    // makes room; false when every one polls on time or waits for its reply.
    bool makeRoom(Pool pool, const QString* address, quint64 keep = 0);

    struct Connection {
        std::weak_ptr<HttpSession> session;
        QString address;
        qint64 opened = 0;
        qint64 lastRequest = 0; // when it completed its last request; 0: none yet
        qint64 intervalMs = 0;  // between its last two requests; 0: fewer than two
        bool answeringCheck = false;
        bool spectator = false; // its last request was the spectators'
    };
    using Connections = std::map<quint64, Connection>;

    bool pollsOnTime(const Connection& connection, qint64 now) const;
    void forget(Connections::iterator connection);
    // A spectator's connection is taken out of the units' list, and put back when it
    // asks as a unit again.
    void becomeSpectator(Connections::iterator connection);
    void becomeUnit(Connections::iterator connection);

    boost::asio::io_context& m_io;
    boost::asio::ip::tcp::acceptor m_acceptor;
    ListenRetry m_retry;
    boost::asio::steady_timer m_acceptPause;
    boost::asio::ip::tcp::endpoint m_endpoint;
    DisplayUnitServiceConfig m_config;
    ServiceThreadEvents& m_events;
    SteadyClock m_steadyClock;
    const MonotonicClock& m_clock;
    std::atomic<quint16> m_port{0};
    bool m_closed = false;
    quint64 m_lastConnection = 0;
    // By connection number, that is from the oldest to the newest.
    Connections m_sessions;
    int m_spectators = 0;
    // Connections reported closed already (spectators'): their end is not reported again.
    std::unordered_set<quint64> m_reportedClosed;
    std::unordered_map<quint64, std::shared_ptr<HttpSession>> m_waiting;
    UnitRequestRouter m_router;
    XmlReplyCache m_replies;
    ConnectionCapRecords m_capRecords;
};

} // namespace lumivane
