#pragma once

#include "core/ServerRetryWait.h"
#include "core/SettingsKey.h"
#include "db/Database.h"
#include "db/ServerList.h"

#include <QObject>
#include <memory>
#include <optional>

namespace lumivane {

class MonotonicClock;
class OperatorMessages;
class ServerChooser;
struct ServerAddress;
struct TaskDialogText;

// Which database on a PostgreSQL server holds the meet (the "Kestrova" alias).
struct MeetDatabaseAlias {
    QString databaseName = QStringLiteral("kestrova");
    QString connectOptions; // extra libpq "key=value" pairs, ';'-separated
};

// Turns the registered name of a database server into an open meet database of the
// expected schema version, and asks the operator what to do whenever that fails. Owns the
// connection: the open meet database once connectToServer has succeeded.
//
// Transports: over TCP, PostgreSQL at the entry's IP, then at its host; locally, PostgreSQL
// through its local socket when the host is this PC, or the SQLite meet database when the
// host names a file. On PostgreSQL the meet database (the "Kestrova" alias) is a database
// of that name on the server; a SQLite file is its own alias.
class ServerConnection : public QObject {
    Q_OBJECT
public:
    // Long enough for a server across the venue network, short enough that a dead address
    // does not freeze the program for long.
    static constexpr int ConnectTimeoutSeconds = 3;

    // kestrovaKey: the scoring program's settings key with the server in use and the list of
    // registered servers; the server name is read from it here.
    ServerConnection(SettingsKey kestrovaKey, OperatorMessages& messages, ServerChooser& chooser,
                     MeetDatabaseAlias alias = {});
    ~ServerConnection() override;

    const QString& serverName() const { return m_serverName; }
    const QString& lastConnectError() const { return m_lastConnectError; }
    // The open meet database; null until connectToServer succeeds and after selectServer.
    Database* database() const { return m_database.get(); }

    // How a connection procedure ended.
    enum class Outcome {
        Connected, // the meet database of ServerName is open and of the expected schema version
        Declined,  // the operator declined to choose another server
    };

    // Repeats until the database of ServerName is open and of the expected schema version,
    // or until the operator declines to choose another server.
    [[nodiscard]] Outcome connectToServer();
    // The same where nobody may be at the PC (an unattended start): a server that does not
    // answer is tried again after the waits of ServerRetryWait on `clock`, with a notice
    // that counts each wait down, until it answers or the operator cancels the notice and
    // gets the usual question. Every other failure is asked about at once: the server did
    // answer, and only a person can put right what it said (register the server, create or
    // update its meet database).
    [[nodiscard]] Outcome connectUnattended(const MonotonicClock& clock);
    // Drops the connection and lets the operator choose a server; on OK the choice becomes
    // ServerName and is stored at once. True when a server was chosen.
    bool selectServer();
    // One attempt over TCP at an IP address or "host[:port]". True when the server answered
    // and accepted the login; otherwise lastConnectError says why.
    bool connectOverTcp(const QString& address);
    // One attempt over the local transport: PostgreSQL's local socket when the host is this
    // PC, or the SQLite meet database the host names. A host of another PC has no local
    // transport: false without an attempt, and lastConnectError stays as it was.
    bool connectLocally(const QString& host);
    // Takes the connection down.
    void disconnect();

Q_SIGNALS:
    // The operator chose a server in selectServer (the caption shows it).
    void serverChosen(const QString& serverName);
    // One pass of connectToServer tries to reach the server and blocks until it has, or
    // has given up (several seconds for an address that does not answer); it has ended
    // before any question to the operator.
    void connectingStarted(const QString& serverName);
    void connectingEnded();

private:
    enum class Step { Connected, NotRegistered, UnableToConnect, AliasMissing, AliasUnusable, Older, Newer };

    // Passes until connected or given up; `unattended` holds the waits while nobody has
    // answered a question yet.
    Outcome runPasses(std::optional<ServerRetryWait> unattended);
    Step connectOnce(quint32& version);
    bool connectTransports(const RegisteredServer& entry);
    bool tryPostgres(const ServerAddress& address);
    // Both throw the DbError of a lost connection; any other failure is a plain false.
    bool aliasExists();
    bool openAlias(quint32& version);
    DatabaseTarget aliasTarget(const ServerAddress& address) const;
    // What to ask the operator after a pass that ended in `step` (anything but Connected).
    TaskDialogText question(Step step, quint32 version) const;
    // Asks whether to choose another server and lets the operator choose it. False, with the
    // connection taken down, when the operator declines either.
    bool chooseAnotherServer(const TaskDialogText& question);
    bool waitBeforeRetry(ServerRetryWait& wait);

    SettingsKey m_key;
    OperatorMessages& m_messages;
    ServerChooser& m_chooser;
    MeetDatabaseAlias m_alias;
    QString m_serverName;
    QString m_lastConnectError;
    // The server reached by the last successful attempt; its meet database may not be open.
    std::optional<DatabaseTarget> m_linkedTarget;
    // A connection to the server's maintenance database, held when the server answered but
    // its meet database could not be opened: it tells a missing alias from an unusable one.
    std::unique_ptr<Database> m_session;
    std::unique_ptr<Database> m_database;
};

} // namespace lumivane
