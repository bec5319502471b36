/*
 * Accepts TCP connections, hands each to an HTTP session and keeps the number of open ones within
 * caps per address, for units and for spectators. listen() binds and starts a chain of single
 * accepts, and a failure of the port leads back to listen() through the retry timer. Sessions
 * report each request, reply and closing, which keeps the records used to pick a connection to
 * drop. m_sessions refers to sessions weakly; m_waiting owns those whose "check" is still being
 * answered.
 */
#include "units/HttpListener.h"

#include "units/HttpSession.h"
#include "units/SocketInheritance.h"
#include "units/UnitHealthStore.h"

#include <algorithm>
#include <boost/asio/error.hpp>
#include <vector>

namespace lumivane {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

// Out of descriptors or memory: accepting again at once would spin.
bool isResourceShortage(const boost::system::error_code& error)
{
    return error == asio::error::no_descriptors || error == asio::error::no_buffer_space
           || error == asio::error::no_memory;
}

// The peer gave up between connecting and being accepted; the listener is fine.
bool isPeerGone(const boost::system::error_code& error)
{
    return error == asio::error::connection_aborted || error == asio::error::connection_reset
           || error == asio::error::try_again || error == asio::error::would_block;
}

// Limits a lasting shortage to about ten accept attempts a second.
constexpr std::chrono::milliseconds AcceptPause{100};

} // namespace

HttpListener::HttpListener(asio::io_context& io, tcp::endpoint endpoint, const DisplayUnitServiceConfig& config,
                           ServiceThreadEvents& events)
    : m_io(io), m_acceptor(io), m_retry(io, config.retryInterval, events, ServiceThreadEvents::Listener::Http),
      m_acceptPause(io), m_endpoint(endpoint), m_config(config), m_events(events),
      m_clock(config.clock != nullptr ? *config.clock : m_steadyClock), m_router(m_config), m_capRecords(io, config.log)
{
}

HttpListener::~HttpListener()
{
    close();
}

void HttpListener::listen()
{
    // A retry that comes due after close() must not open the port again.
    if (m_closed)
        return;
    // Each step runs only if the one before succeeded, so `error` keeps the first failure and that
    // is the reason reported.
    boost::system::error_code error;
    m_acceptor.open(m_endpoint.protocol(), error);
    if (!error)
        SocketInheritance::closeOnExec(m_acceptor);
    // Lets a restarted program listen while the old one's connections linger in TIME_WAIT;
    // it never lets two programs listen on one port.
    if (!error)
        m_acceptor.set_option(tcp::acceptor::reuse_address(true), error);
    if (!error)
        m_acceptor.bind(m_endpoint, error);
    if (!error)
        m_acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) {
        retryLater(QString::fromStdString(error.message()));
        return;
    }
    // Asked of the socket, because a configured port 0 lets the system choose one.
    m_port = m_acceptor.local_endpoint(error).port();
    m_retry.listening(m_port);
    accept();
}

void HttpListener::close()
{
    // Set first, so that handlers already due to run see it and start nothing new.
    m_closed = true;
    m_retry.cancel();
    m_acceptPause.cancel();
    boost::system::error_code ignored;
    m_acceptor.close(ignored);
    m_port = 0;
    // The sessions are gathered before any is closed: sessionClosed() erases from m_sessions,
    // which must not happen while a loop runs over it.
    std::vector<std::shared_ptr<HttpSession>> open;
    for (const auto& [number, connection] : m_sessions) {
        if (auto alive = connection.session.lock())
            open.push_back(std::move(alive));
    }
    for (const auto& session : open)
        session->close();
    // Moved out before the sessions are released, so that anything calling back meanwhile finds
    // m_waiting empty, not half cleared.
    auto waiting = std::move(m_waiting);
    m_waiting.clear();
    waiting.clear();
    m_capRecords.flush();
}

void HttpListener::answer(quint64 connection, const XmlRpcResponse& reply)
{
    const auto waiting = m_waiting.find(connection);
    if (waiting == m_waiting.end())
        return;
    // The entry goes before the answer is sent, while the local pointer keeps the session alive
    // for the call.
    const std::shared_ptr<HttpSession> session = std::move(waiting->second);
    m_waiting.erase(waiting);
    session->answer(m_replies.reply(reply));
}

void HttpListener::waitForCheck(const std::shared_ptr<HttpSession>& session, const QString& address,
                                const QString& unitId)
{
    // Its reply carries the unit's commands, taken from the queue: closing the connection
    // before it is sent would lose them.
    if (const auto open = m_sessions.find(session->connection()); open != m_sessions.end())
        open->second.answeringCheck = true;
    // Owns the session until the reply comes, and is stored before the call is reported so that
    // answer() can find it.
    m_waiting[session->connection()] = session;
    m_events.checkRequested(session->connection(), address, unitId);
}

void HttpListener::sessionClosed(quint64 connection, const QString& address)
{
    // The entry is already gone if makeRoom() dropped this connection.
    if (const auto open = m_sessions.find(connection); open != m_sessions.end())
        forget(open);
    // A connection that turned spectator was reported closed at that moment. Erasing its mark
    // gives 1 and suppresses a second report, so each opening is matched by one closing.
    if (m_reportedClosed.erase(connection) == 0)
        m_events.connectionClosed(connection, address);
}

// Sorts the connection into units or spectators by its latest request and notes the time for
// pollsOnTime(). False means that the spectators' places are full and none could be freed; the
// connection then stays what it was.
bool HttpListener::requestRead(quint64 connection, Audience audience)
{
    auto open = m_sessions.find(connection);
    if (open == m_sessions.end())
        return true;
    const bool spectator = audience == Audience::Spectators;
    if (spectator && !open->second.spectator) {
        if (m_spectators >= limit(Pool::Spectators) && !makeRoom(Pool::Spectators, nullptr, connection)) {
            m_capRecords.refused(open->second.address, Pool::Spectators, limit(Pool::Spectators));
            return false;
        }
        becomeSpectator(open);
    } else if (!spectator && open->second.spectator) {
        becomeUnit(open);
    }
    const qint64 now = m_clock.now();
    // The first request has no predecessor to measure from. Two requests at the same clock reading
    // count as 1 ms apart.
    if (open->second.lastRequest != 0)
        open->second.intervalMs = std::max<qint64>(now - open->second.lastRequest, 1);
    open->second.lastRequest = now;
    return true;
}

// To the event handler a spectator is not a unit, so its connection is reported closed although it
// stays open.
void HttpListener::becomeSpectator(Connections::iterator connection)
{
    connection->second.spectator = true;
    ++m_spectators;
    m_reportedClosed.insert(connection->first);
    m_events.connectionClosed(connection->first, connection->second.address);
}

// Reverses becomeSpectator(): with the mark erased, the connection's real closing will be reported
// again.
void HttpListener::becomeUnit(Connections::iterator connection)
{
    connection->second.spectator = false;
    --m_spectators;
    m_reportedClosed.erase(connection->first);
    m_events.connectionOpened(connection->first, connection->second.address);
}

// Both ways of dropping a record, sessionClosed() and makeRoom(), pass through here so that
// m_spectators keeps matching the entries.
void HttpListener::forget(Connections::iterator connection)
{
    if (connection->second.spectator)
        --m_spectators;
    m_sessions.erase(connection);
}

// The commands are on their way, so the connection may be chosen by makeRoom() again.
void HttpListener::responseWritten(quint64 connection)
{
    const auto open = m_sessions.find(connection);
    if (open != m_sessions.end())
        open->second.answeringCheck = false;
}

void HttpListener::retryLater(const QString& reason)
{
    // listen() opens the acceptor anew, which would fail on one that is still open.
    boost::system::error_code ignored;
    m_acceptor.close(ignored);
    m_port = 0;
    m_retry.failed(reason, [this] { listen(); });
}

// Takes one connection only: every path of onAccept() that goes on listening must call this again,
// directly or after a pause.
void HttpListener::accept()
{
    m_acceptor.async_accept(m_io, [this](const boost::system::error_code& error, tcp::socket socket) {
        onAccept(error, std::move(socket));
    });
}

void HttpListener::onAccept(const boost::system::error_code& error, tcp::socket socket)
{
    if (error == asio::error::operation_aborted || m_closed)
        return;
    if (isResourceShortage(error)) {
        pauseAccepting();
        return;
    }
    if (isPeerGone(error)) {
        accept();
        return;
    }
    if (error) {
        retryLater(QString::fromStdString(error.message()));
        return;
    }
    boost::system::error_code peerError;
    // Fails when the peer has already gone. Without an address the connection cannot be counted,
    // so it is dropped.
    const tcp::endpoint peer = socket.remote_endpoint(peerError);
    const QString address = peerError ? QString() : QString::fromStdString(peer.address().to_string());
    if (peerError || !admit(address)) {
        socket.close(peerError);
        accept();
        return;
    }
    SocketInheritance::closeOnExec(socket);
    // Numbers only rise, which gives makeRoom() its order from oldest to newest.
    const quint64 connection = ++m_lastConnection;
    auto session = std::make_shared<HttpSession>(std::move(socket), connection, address, *this);
    // Recorded before the session starts, so that its first request finds the entry.
    m_sessions.emplace(connection, Connection{session, address, m_clock.now()});
    m_events.connectionOpened(connection, address);
    session->start();
    accept();
}

// A new connection counts as a unit until a request shows otherwise. The address's own cap comes
// first, so an address at its limit gives up one of its own connections, not another's.
bool HttpListener::admit(const QString& address)
{
    const auto fromAddress = std::count_if(m_sessions.begin(), m_sessions.end(),
                                           [&](const auto& open) { return open.second.address == address; });
    if (fromAddress >= limit(Pool::PerAddress) && !makeRoom(Pool::PerAddress, &address)) {
        m_capRecords.refused(address, Pool::PerAddress, limit(Pool::PerAddress));
        return false;
    }
    // Counted after the first check, which may just have removed a unit.
    const std::size_t units = m_sessions.size() - std::size_t(m_spectators);
    if (units < std::size_t(limit(Pool::Units)) || makeRoom(Pool::Units, nullptr))
        return true;
    m_capRecords.refused(address, Pool::Units, limit(Pool::Units));
    return false;
}

int HttpListener::limit(Pool pool) const
{
    switch (pool) {
    case Pool::PerAddress:
        return m_config.maxConnectionsPerAddress;
    case Pool::Units:
        return m_config.maxConnections;
    case Pool::Spectators:
        return m_config.maxSpectatorConnections;
    }
    return 0;
}

// Needs an earlier request: with lastRequest at 0 the whole clock reading would pass for silence.
bool HttpListener::pollsOnTime(const Connection& connection, qint64 now) const
{
    // A unit polls every few seconds: requests in quick succession (a browser's page and
    // its script, a client that sends one after another) make it no more urgent than that.
    const qint64 interval = std::max(connection.intervalMs, UnitHealthStore::AssumedIntervalMs);
    return UnitHealthStore::stateAfter(now - connection.lastRequest, interval) == UnitHealthStore::State::Polling;
}

// Drops the connection that has been silent longest among those the pool allows. Units silent
// since 1000 and 4000 lose the first; for a per-address cap, a spectator goes before both, even if
// it asked at 9000. False when each candidate is polling on time or waiting for its "check" reply.
bool HttpListener::makeRoom(Pool pool, const QString* address, quint64 keep)
{
    const qint64 now = m_clock.now();
    auto chosen = m_sessions.end();
    qint64 chosenSilentSince = 0;
    bool chosenFirst = false;
    for (auto open = m_sessions.begin(); open != m_sessions.end(); ++open) {
        const Connection& candidate = open->second;
        if (open->first == keep || (address && candidate.address != *address) || candidate.answeringCheck)
            continue;
        if ((pool == Pool::Units && candidate.spectator) || (pool == Pool::Spectators && !candidate.spectator))
            continue;
        // An address makes room with its spectators before any unit, whether they poll or not.
        const bool first = pool == Pool::PerAddress && candidate.spectator;
        const bool served = candidate.lastRequest != 0;
        if (!first && served && pollsOnTime(candidate, now))
            continue;
        // A connection that has sent nothing has no polling to protect it, and its silence counts
        // from its opening.
        const qint64 silentSince = served ? candidate.lastRequest : candidate.opened;
        // Oldest first among equals: the map runs from the oldest connection.
        if (chosen == m_sessions.end() || (first && !chosenFirst)
            || (first == chosenFirst && silentSince < chosenSilentSince)) {
            chosen = open;
            chosenSilentSince = silentSince;
            chosenFirst = first;
        }
    }
    if (chosen == m_sessions.end())
        return false;
    // Its place is free now; the session reports itself closed once its operation is cancelled.
    m_capRecords.evicted(chosen->second.address, pool, limit(pool));
    // Locked before forget(), which erases the entry holding the weak pointer.
    const std::shared_ptr<HttpSession> session = chosen->second.session.lock();
    forget(chosen);
    if (session)
        session->close();
    return true;
}

// The acceptor stays open meanwhile, so the port is kept and new connections can queue in the
// system.
void HttpListener::pauseAccepting()
{
    m_acceptPause.expires_after(AcceptPause);
    m_acceptPause.async_wait([this](const boost::system::error_code& error) {
        // close() cancels the timer, but a wait that had already expired arrives without an error;
        // m_closed catches that one.
        if (!error && !m_closed)
            accept();
    });
}

} // namespace lumivane
