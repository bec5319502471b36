/*
 * Runs connection passes until a meet database of the expected schema version is open or the
 * operator gives up. A pass looks up the registered entry, tries its transports, checks that the
 * meet database exists, opens it and compares versions; the first check that fails decides which
 * question is asked. Between these stages the state travels in members: m_database when the meet
 * database opened at once, m_session when just the server let us in, and m_linkedTarget for what
 * to open later. The alias checks therefore rely on a transport having succeeded in the same pass.
 */
#include "db/ServerConnection.h"

#include "core/DbError.h"
#include "core/OperatorMessages.h"
#include "db/ConnectionDialogs.h"
#include "db/DatabaseVersion.h"
#include "db/LocalPostgres.h"
#include "db/SchemaCatalog.h"
#include "db/ServerAddress.h"
#include "db/ServerChooser.h"

#include <QScopeGuard>
#include <future>
#include <libpq-fe.h>

namespace lumivane {

namespace {

const QString MaintenanceDatabase = QStringLiteral("postgres");

// Whether a PostgreSQL server answers at the target at all (whatever it then thinks of the
// database name or the login).
bool serverAnswers(const DatabaseTarget& target, int timeoutSeconds)
{
    const QByteArray host = target.host.toUtf8();
    const QByteArray port = QByteArray::number(target.port);
    const QByteArray database = target.databaseName.toUtf8();
    const QByteArray timeout = QByteArray::number(timeoutSeconds);
    const bool withPort = target.port != ServerAddress::DefaultPort;
    // libpq reads the two arrays in parallel up to the first null keyword. Without a port the list
    // simply ends one pair earlier, and libpq applies its own default.
    const char* keywords[] = {"host", "dbname", "connect_timeout", withPort ? "port" : nullptr, nullptr};
    const char* values[] = {host.constData(), database.constData(), timeout.constData(),
                            withPort ? port.constData() : nullptr, nullptr};
    // A server that is still starting up or shutting down rejects the ping and so counts as not
    // answering.
    return PQpingParams(keywords, values, 0) == PQPING_OK;
}

} // namespace

// The server name is read through m_key, not through the parameter, which has been moved from by
// then. This needs m_key to stay declared before m_serverName, because members are initialized in
// the order of their declaration.
ServerConnection::ServerConnection(SettingsKey kestrovaKey, OperatorMessages& messages, ServerChooser& chooser,
                                   MeetDatabaseAlias alias)
    : m_key(std::move(kestrovaKey)), m_messages(messages), m_chooser(chooser), m_alias(std::move(alias)),
      m_serverName(ServerList(m_key).selectedServer())
{
}

ServerConnection::~ServerConnection() = default;

void ServerConnection::disconnect()
{
    // The server name and m_lastConnectError are left alone, so a question asked afterwards can
    // still give the reason.
    m_database.reset();
    m_session.reset();
    m_linkedTarget.reset();
}

ServerConnection::Outcome ServerConnection::connectToServer()
{
    return runPasses(std::nullopt);
}

ServerConnection::Outcome ServerConnection::connectUnattended(const MonotonicClock& clock)
{
    return runPasses(ServerRetryWait(clock));
}

// With `unattended` set, an unreachable server leads to a wait and another pass; with it empty,
// each failed pass leads to a question. Choosing another server starts the loop again under the
// new name.
ServerConnection::Outcome ServerConnection::runPasses(std::optional<ServerRetryWait> unattended)
{
    for (;;) {
        quint32 version = 0;
        // The lambda bounds the scope guard: connectingEnded is emitted as soon as the pass
        // returns, before the wait or the question below, and also if the pass throws.
        const Step step = [&] {
            Q_EMIT connectingStarted(m_serverName);
            const auto ended = qScopeGuard([this] { Q_EMIT connectingEnded(); });
            return connectOnce(version);
        }();
        if (step == Step::Connected)
            return Outcome::Connected;
        // When the wait returns false, control falls through to the question for this same
        // failure.
        if (step == Step::UnableToConnect && unattended && waitBeforeRetry(*unattended))
            continue;
        // Whoever answers a question is at the PC: from then on every failure is asked about.
        unattended.reset();
        if (!chooseAnotherServer(question(step, version)))
            return Outcome::Declined;
    }
}

// The version has a meaning just for Older and Newer; in the other failed steps it is not passed
// on.
TaskDialogText ServerConnection::question(Step step, quint32 version) const
{
    switch (step) {
    case Step::NotRegistered:
        return ConnectionDialogs::notRegistered(m_serverName);
    case Step::UnableToConnect:
        return ConnectionDialogs::unableToConnect(m_serverName, m_lastConnectError);
    case Step::AliasMissing:
        return ConnectionDialogs::aliasMissing(m_serverName);
    case Step::AliasUnusable:
        return ConnectionDialogs::aliasUnusable(m_serverName);
    case Step::Older:
        return ConnectionDialogs::olderDatabase(m_serverName, version);
    case Step::Newer:
    case Step::Connected: // never asked about
        break;
    }
    return ConnectionDialogs::newerDatabase(m_serverName, version);
}

// The order of the checks matters: aliasExists and openAlias use the connection that
// connectTransports made, and the version is known once openAlias has succeeded.
ServerConnection::Step ServerConnection::connectOnce(quint32& version)
{
    // Read afresh on every pass: the operator may have edited the list in the meantime.
    const QList<RegisteredServer> servers = ServerList(m_key).entries();
    const auto entry = std::find_if(servers.cbegin(), servers.cend(),
                                    [this](const RegisteredServer& s) { return s.name == m_serverName; });
    if (entry == servers.cend())
        return Step::NotRegistered;
    if (!connectTransports(*entry))
        return Step::UnableToConnect;
    try {
        if (!aliasExists())
            return Step::AliasMissing;
        if (!openAlias(version))
            return Step::AliasUnusable;
    } catch (const DbError& lost) {
        // The server went away between the login and the checks (it is restarting or
        // shutting down): it does not answer, whatever its meet database is like.
        disconnect();
        // Until here m_lastConnectError is empty or holds the failure of an address tried earlier
        // in this pass, because the last transport did succeed.
        m_lastConnectError = lost.message();
        return Step::UnableToConnect;
    }
    // If the program expects version 12, a database at 11 is Older and one at 13 is Newer. The
    // database stays open while the operator is asked; chooseAnotherServer takes it down whatever
    // the answer.
    if (version < schemaVersion())
        return Step::Older;
    if (version > schemaVersion())
        return Step::Newer;
    return Step::Connected;
}

bool ServerConnection::connectTransports(const RegisteredServer& entry)
{
    // A reason left over from another server would only mislead.
    m_lastConnectError.clear();
    if (entry.ip.isEmpty() && entry.host.isEmpty()) {
        m_lastConnectError = QStringLiteral("No IP address or host name is registered for this server.");
        return false;
    }
    // Each attempt overwrites the reason of the one before, so after a complete failure the
    // operator sees the last one recorded.
    if (!entry.ip.isEmpty() && connectOverTcp(entry.ip))
        return true;
    // A host that names an existing file goes through both calls: connectOverTcp refuses it as a
    // file, then connectLocally opens it as the SQLite database.
    if (!entry.host.isEmpty() && (connectOverTcp(entry.host) || connectLocally(entry.host)))
        return true;
    return false;
}

bool ServerConnection::connectOverTcp(const QString& address)
{
    disconnect();
    // This must come before parse, which would accept a file name such as "demo.sqlite" as a host.
    if (ServerAddress::namesFile(address)) {
        m_lastConnectError = QStringLiteral("%1 is a file, not a network address.").arg(address);
        return false;
    }
    const ServerAddress parsed = ServerAddress::parse(address);
    if (!parsed.isValid()) {
        m_lastConnectError = parsed.error;
        return false;
    }
    return tryPostgres(parsed);
}

bool ServerConnection::connectLocally(const QString& host)
{
    disconnect();
    if (ServerAddress::namesFile(host)) {
        const DatabaseTarget file = DatabaseTarget::sqliteFile(host);
        try {
            m_database = Database::open(file, ConnectTimeoutSeconds);
            m_linkedTarget = file;
            return true;
        } catch (const DbError& error) {
            m_lastConnectError = error.message();
            return false;
        }
    }
    ServerAddress local = ServerAddress::parse(host);
    if (!local.isValid() || !local.isThisComputer())
        return false;
    // libpq takes a host that is an absolute path as the folder of a Unix-domain socket, so the
    // same login code serves both transports. The host is replaced after isThisComputer has judged
    // the original one.
    local.host = LocalPostgres::socketFolderFor(local.port);
    return tryPostgres(local);
}

// True means that the server let us in, not that the meet database is open: either m_database or
// m_session is set, and m_linkedTarget names the meet database in both cases. On false both are
// empty, provided the caller disconnected first, as both callers do.
bool ServerConnection::tryPostgres(const ServerAddress& address)
{
    const DatabaseTarget target = aliasTarget(address);
    // Asked alongside the login so that a dead address costs one time-out, not two.
    std::future<bool> answered =
        std::async(std::launch::async, [target] { return serverAnswers(target, ConnectTimeoutSeconds); });
    QString failure;
    try {
        m_database = Database::open(target, ConnectTimeoutSeconds);
        m_linkedTarget = target;
        // Returning destroys the future, which waits for the ping to finish, so the ping never
        // outlives this call.
        return true;
    } catch (const DbError& error) {
        failure = error.message();
    }
    if (answered.get()) {
        // The server is there but refused the meet database: the alias check needs a
        // session on the server to tell a missing database from an unusable one.
        DatabaseTarget maintenance = target;
        // The alias's extra options are dropped as well: they belong to the meet database and
        // could be the very reason why its login failed.
        maintenance.databaseName = MaintenanceDatabase;
        maintenance.connectOptions.clear();
        try {
            m_session = Database::open(maintenance, ConnectTimeoutSeconds);
            // The target kept is the meet database, not the maintenance one, since openAlias opens
            // it from here.
            m_linkedTarget = target;
            return true;
        } catch (const DbError&) {
            // The login itself fails: the first message says why.
        }
    }
    m_lastConnectError = failure;
    return false;
}

DatabaseTarget ServerConnection::aliasTarget(const ServerAddress& address) const
{
    DatabaseTarget target = DatabaseTarget::postgres(address.host, address.port, m_alias.databaseName);
    target.connectOptions = m_alias.connectOptions;
    return target;
}

bool ServerConnection::aliasExists()
{
    // An open meet database proves that it exists. A SQLite file always ends here, because
    // connectLocally either opens it or fails.
    if (m_database)
        return true;
    try {
        return m_session
               && m_session
                      ->query(QStringLiteral("select 1 from pg_database where datname = ?"), {m_alias.databaseName})
                      .next();
    } catch (const DbError& error) {
        // A lost connection says nothing about the alias, so it goes up to connectOnce, which
        // reports the server as unreachable. Any other failed query counts as a missing alias.
        if (error.isConnectionLost())
            throw;
        return false;
    }
}

bool ServerConnection::openAlias(quint32& version)
{
    try {
        // Reached with just the maintenance session, this is a second try at the meet database,
        // now known to exist. If it fails again, the alias is unusable.
        if (!m_database)
            m_database = Database::open(*m_linkedTarget, ConnectTimeoutSeconds);
        // The session has served its purpose once the meet database is open.
        m_session.reset();
        version = readDatabaseVersion(*m_database);
        return true;
    } catch (const DbError& error) {
        // Also drops a database that opened but whose version could not be read, so that
        // database() does not hand it out.
        m_database.reset();
        if (error.isConnectionLost())
            throw;
        return false;
    }
}

bool ServerConnection::chooseAnotherServer(const TaskDialogText& question)
{
    if (m_messages.askTaskDialog(question) && selectServer())
        return true;
    disconnect();
    return false;
}

bool ServerConnection::waitBeforeRetry(ServerRetryWait& wait)
{
    // The caller passes the same wait object after each failure, so it can carry its state from
    // one attempt to the next.
    wait.attemptFailed(m_serverName, m_lastConnectError);
    return m_messages.waitForServer(wait);
}

bool ServerConnection::selectServer()
{
    // The old connection goes before the choice is made: cancelling leaves the old server name in
    // place but no connection.
    disconnect();
    const std::optional<QString> chosen = m_chooser.chooseServer(m_key);
    if (!chosen)
        return false;
    m_serverName = *chosen;
    ServerList(m_key).setSelectedServer(m_serverName);
    // Emitted after the name is set and stored, so a slot that calls serverName() gets the new
    // one.
    Q_EMIT serverChosen(m_serverName);
    return true;
}

} // namespace lumivane
