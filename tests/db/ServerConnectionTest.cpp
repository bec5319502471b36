/*
 * Runs the whole connection procedure against scratch databases, with scripted answers in place of
 * the operator. A ConnectionScene holds the sandboxed settings; a test registers servers and
 * selects one there, builds a ServerConnection on them, runs it attended or unattended, and then
 * reads the questions and waits that were recorded. Expected dialogs are built by helper functions
 * and compared whole, so title, icon, wording and button texts all count. The parameterised suite
 * repeats its tests for each engine from testEngines, while the other tests fix the engine they
 * need. Settings are filled in before the connection is built, and the scene has to outlive the
 * connection.
 */
#include "db/ServerConnection.h"

#include "FakeClock.h"
#include "RecordingRestart.h"
#include "ScopedEnvironment.h"
#include "ScratchDatabase.h"
#include "ScratchServerEntry.h"
#include "ScriptedOperator.h"
#include "ScriptedServerChooser.h"
#include "SettingsSandbox.h"

#include "db/ConnectionDialogs.h"
#include "db/SchemaCatalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

namespace {

// The settings and the operator of one connection test.
class ConnectionScene {
public:
    // Each call makes a new ServerList on the same key, so what one test step saves reaches the
    // next step, and the connection, through the settings and not through a shared list object.
    ServerList servers() { return ServerList(key); }
    void registerServers(const QList<RegisteredServer>& entries) { servers().save(entries); }
    void chooseServer(const QString& name) { servers().setSelectedServer(name); }

    // The connection puts its questions to answers and chooser of this scene, which the tests read
    // afterwards. Keep the scene alive as long as the connection: declared first, it is destroyed
    // last.
    std::unique_ptr<ServerConnection> connection(const MeetDatabaseAlias& alias = {})
    {
        return std::make_unique<ServerConnection>(key, answers, chooser, alias);
    }
    // Runs the connection procedure; true when it ends connected.
    bool connect(ServerConnection& connection)
    {
        return connection.connectToServer() == ServerConnection::Outcome::Connected;
    }
    // The same for a start with nobody at the PC (--start).
    bool connectUnattended(ServerConnection& connection)
    {
        return connection.connectUnattended(clock) == ServerConnection::Outcome::Connected;
    }

    // Members are constructed from top to bottom and destroyed in reverse. The sandbox therefore
    // stands before key is opened and goes away after it; swapping the two would open the key with
    // no sandbox in place.
    SettingsSandbox sandbox;
    SettingsKey key = SettingsKey::kestrova();
    ScriptedOperator answers;
    ScriptedServerChooser chooser;
    FakeClock clock;
};

// A meet database of the given schema version.
struct MeetServer {
    // With the default version the database passes the version check and connecting asks nothing.
    // A test that wants the mismatch dialog passes another number, such as 0x05090500 for 5.9.5.0.
    explicit MeetServer(SqlEngine engine, quint32 version = schemaVersion()) : scratch(engine)
    {
        scratch.createMeetSchema(version);
    }
    RegisteredServer entry(const QString& name) const { return entryFor(scratch, name); }
    MeetDatabaseAlias alias() const { return aliasFor(scratch); }

    ScratchDatabase scratch;
};

// The port of the scratch PostgreSQL server as text, used both as the value of PGPORT and after
// the colon of a host entry.
QString pgPort()
{
    return QString::number(ScratchDatabase::postgresServer().port);
}

// The connection questions written out as the operator reads them.
const QString ConnectionTitle = QStringLiteral("Kestrova Server Connection");
// The wordings are spelled out here and not taken from ConnectionDialogs, so that a change to the
// program's text fails a test until both places agree.
const QString ChooseAnother = QStringLiteral("Would you like to select a different server?");
const QString LocateAnother =
    QStringLiteral("Would you like to try to locate a different server?  If not, please run Kestrova to create a "
                   "new database.");

// For a selected name that is not in the registered list. The three empty parts at the end are the
// ones unableToConnectDialog fills with a reason and the two texts for showing and hiding it;
// there is no reason to unfold here.
TaskDialogText notRegisteredDialog(const QString& server)
{
    return {
        ConnectionTitle,
        MessageIcon::Error,
        QStringLiteral("Lumivane was unable to find the server \"%1\" in the list of registered servers.").arg(server),
        ChooseAnother,
        {},
        {},
        {}};
}

// For a registered server that could not be reached. The reason is the one text that differs from
// run to run, so callers mostly pass in lastConnectError of the same connection.
TaskDialogText unableToConnectDialog(const QString& server, const QString& reason)
{
    return {ConnectionTitle,
            MessageIcon::Error,
            QStringLiteral("Lumivane was unable to connect to the server \"%1\".").arg(server),
            ChooseAnother,
            QStringLiteral("The reason is:\n") + reason,
            QStringLiteral("Show reason"),
            QStringLiteral("Hide reason")};
}

// For a server that answers but does not have the database the alias names.
TaskDialogText aliasMissingDialog(const QString& server)
{
    return {ConnectionTitle,
            MessageIcon::Question,
            QStringLiteral("The \"Kestrova\" database alias could not be found on the server \"%1\".").arg(server),
            LocateAnother,
            {},
            {},
            {}};
}

// For a database that opens but has no DBVersion table to read the version from.
TaskDialogText aliasUnusableDialog(const QString& server)
{
    return {ConnectionTitle,
            MessageIcon::Question,
            QStringLiteral("The \"Kestrova\" database alias on the server \"%1\" is not properly configured and "
                           "cannot be used.")
                .arg(server),
            LocateAnother,
            {},
            {},
            {}};
}

TaskDialogText versionDialog(const QString& server, bool older, const QString& found)
{
    const QString advice =
        older ? QStringLiteral("It is most likely because your version of Lumivane is newer than the version of "
                               "Kestrova that was used to create the database.  You should run Kestrova to update the "
                               "database to the current version.")
              : QStringLiteral("It is most likely because your version of Lumivane is older than the version of "
                               "Kestrova that was used to create the database.  You should consider updating Lumivane "
                               "to the most current version.  Please visit the Ondrevik Systems web site for more "
                               "information.");
    return {QStringLiteral("Database Version Mismatch"),
            MessageIcon::Warning,
            QStringLiteral("The database version you are accessing on the server \"%1\" is %2 than the database "
                           "version that Lumivane is expecting.")
                .arg(server, older ? QStringLiteral("older") : QStringLiteral("newer")),
            QStringLiteral("Database version accessed: %1\n"
                           "Database version expected: 5.9.6.0\n"
                           "\n"
                           "%2\n"
                           "\n"
                           "Would you like to select a different Kestrova Database on a different server?")
                .arg(found, advice),
            {},
            {},
            {}};
}

} // namespace

// GoogleTest builds a new fixture for each test and engine, so scene starts with no recorded
// dialogs. Tests that loop over cases declare their own scene inside the loop, which hides this
// one.
class ServerConnectionOnEngine : public ::testing::TestWithParam<SqlEngine> {
protected:
    ConnectionScene scene;
};

TEST_P(ServerConnectionOnEngine, OpensTheMeetDatabaseOfTheRightVersionWithoutAQuestion)
{
    const MeetServer meet(GetParam());
    scene.registerServers({meet.entry(QStringLiteral("Gym A"))});
    scene.chooseServer(QStringLiteral("Gym A"));

    const auto connection = scene.connection(meet.alias());
    // The name is already known before the first attempt, since it comes from the selection in the
    // settings.
    EXPECT_EQ(connection->serverName(), QStringLiteral("Gym A"));
    ASSERT_TRUE(scene.connect(*connection));
    // No question may be asked on the way to a matching database.
    EXPECT_TRUE(scene.answers.taskDialogs.isEmpty());
    ASSERT_NE(connection->database(), nullptr);
    EXPECT_TRUE(connection->database()->hasTable(QStringLiteral("Meets")));
}

TEST_P(ServerConnectionOnEngine, AnotherSchemaVersionAsksWhetherToChooseAnotherServer)
{
    const struct {
        quint32 stored;
        const char* found;
        bool older;
    } cases[] = {
        {0x05090500u, "5.9.5.0", true},
        {0x05090700u, "5.9.7.0", false},
        // Compared as unsigned numbers: the high bit makes it newer, not older.
        {0x85090600u, "133.9.6.0", false},
    };
    for (const auto& c : cases) {
        // A new scene for each row keeps the count of dialogs at one; with a shared scene the
        // second row would find two and first() would still be the dialog of the first row.
        ConnectionScene scene;
        const MeetServer meet(GetParam(), c.stored);
        scene.registerServers({meet.entry(QStringLiteral("Old or New"))});
        scene.chooseServer(QStringLiteral("Old or New"));
        const auto connection = scene.connection(meet.alias());

        EXPECT_FALSE(scene.connect(*connection)) << c.found;
        ASSERT_EQ(scene.answers.taskDialogs.size(), 1) << c.found;
        EXPECT_EQ(scene.answers.taskDialogs.first(),
                  versionDialog(QStringLiteral("Old or New"), c.older, QLatin1String(c.found)));
        EXPECT_EQ(connection->database(), nullptr) << "a refused server is not left open";
    }
}

TEST_P(ServerConnectionOnEngine, ADatabaseWithoutDBVersionIsAnUnusableAlias)
{
    ScratchDatabase empty(GetParam());
    empty.open(); // exists, but holds no table at all
    scene.registerServers({entryFor(empty, QStringLiteral("Empty"))});
    scene.chooseServer(QStringLiteral("Empty"));

    // The alias points at a database that exists, so the procedure gets as far as reading
    // DBVersion and fails there. That is why the unusable alias is expected and not the missing
    // one.
    const auto connection = scene.connection(aliasFor(empty));
    EXPECT_FALSE(scene.connect(*connection));
    ASSERT_EQ(scene.answers.taskDialogs.size(), 1);
    EXPECT_EQ(scene.answers.taskDialogs.first(), aliasUnusableDialog(QStringLiteral("Empty")));
}

TEST_P(ServerConnectionOnEngine, YesThenCancelEndsAndYesThenOkStartsANewPass)
{
    const MeetServer meet(GetParam());
    scene.registerServers({meet.entry(QStringLiteral("Somewhere"))});
    scene.chooseServer(QStringLiteral("Nowhere"));

    {
        const auto connection = scene.connection(meet.alias());
        // Yes to the question, but no choice is scripted for the chooser, which stands for Cancel.
        // The chooser is opened once, no second question follows, and the selection in the
        // settings stays as it was.
        scene.answers.taskDialogAnswers = {true};
        EXPECT_FALSE(scene.connect(*connection));
        EXPECT_EQ(scene.chooser.calls, 1);
        EXPECT_EQ(scene.answers.taskDialogs.size(), 1);
        EXPECT_EQ(scene.servers().selectedServer(), QStringLiteral("Nowhere"));
    }

    // The operator registers the server in the window and picks it: the next pass reads
    // the list again and connects.
    ConnectionScene again;
    again.chooseServer(QStringLiteral("Nowhere"));
    // Runs when the chooser is opened, after the first pass has already failed on an empty list.
    // The second pass can succeed only if it reads the registered servers again from the settings.
    again.chooser.beforeChoosing = [&](SettingsKey& key) {
        ServerList(key).save({meet.entry(QStringLiteral("Found It"))});
    };
    again.chooser.choices = {QStringLiteral("Found It")};
    again.answers.taskDialogAnswers = {true};
    const auto connection = again.connection(meet.alias());
    // The spy has to be attached before connecting, or the signal sent during the procedure would
    // be missed.
    QSignalSpy chosen(connection.get(), &ServerConnection::serverChosen);
    EXPECT_TRUE(again.connect(*connection));
    // The one dialog belongs to the first pass; the second pass connects without a question.
    EXPECT_EQ(again.answers.taskDialogs.size(), 1);
    EXPECT_EQ(connection->serverName(), QStringLiteral("Found It"));
    // The new choice is also written to the settings, so it is the selected server the next time
    // too.
    EXPECT_EQ(again.servers().selectedServer(), QStringLiteral("Found It"));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.first().first().toString(), QStringLiteral("Found It"));
    EXPECT_NE(connection->database(), nullptr);
}

TEST_P(ServerConnectionOnEngine, EveryPassIsAnnouncedAndOverBeforeTheOperatorIsAsked)
{
    // Records the announcements and the questions in the order they come.
    class LoggingOperator : public ScriptedOperator {
    public:
        explicit LoggingOperator(QStringList& log) : m_log(log) {}
        bool askTaskDialog(const TaskDialogText& dialog) override
        {
            // Logged before handing on to the base class, which still records the dialog and gives
            // the scripted answer.
            m_log << QStringLiteral("asked");
            return ScriptedOperator::askTaskDialog(dialog);
        }

    private:
        QStringList& m_log;
    };

    const MeetServer meet(GetParam());
    scene.registerServers({meet.entry(QStringLiteral("Found It"))});
    scene.chooseServer(QStringLiteral("Nowhere"));
    scene.chooser.choices = {QStringLiteral("Found It")};
    QStringList log;
    // Takes the place of scene.answers, so the connection is built directly and not through the
    // scene. The log is declared first because the operator and both signal handlers refer to it
    // while the connection lives.
    LoggingOperator answers(log);
    answers.taskDialogAnswers = {true};
    ServerConnection connection(scene.key, answers, scene.chooser, meet.alias());
    // Handlers connected without a receiver run during the emit itself, so the log shows the true
    // order of signals and questions.
    QObject::connect(&connection, &ServerConnection::connectingStarted,
                     [&](const QString& server) { log << QStringLiteral("connecting to ") + server; });
    QObject::connect(&connection, &ServerConnection::connectingEnded, [&] { log << QStringLiteral("done"); });

    EXPECT_EQ(connection.connectToServer(), ServerConnection::Outcome::Connected);
    // Two passes, one question. "done" stands before "asked", so whatever shows that a connection
    // is in progress is already over when the dialog appears.
    EXPECT_EQ(log,
              QStringList({QStringLiteral("connecting to Nowhere"), QStringLiteral("done"), QStringLiteral("asked"),
                           QStringLiteral("connecting to Found It"), QStringLiteral("done")}));
}

// The engine name becomes the last part of each test's name. GoogleTest accepts only letters,
// digits and underscores there, and each name must be unique.
INSTANTIATE_TEST_SUITE_P(Engines, ServerConnectionOnEngine, ::testing::ValuesIn(testEngines()),
                         [](const auto& info) { return engineName(info.param); });

TEST(ServerConnection, FindsTheServerByItsExactNameAfterTrimmingTheRegisteredOnes)
{
    const MeetServer meet(SqlEngine::Sqlite);
    const struct {
        const char* registered;
        const char* serverName;
        bool found;
    } cases[] = {
        {"Gym A", "Gym A", true},
        {"gym a", "Gym A", false},   // case-sensitive
        {"  Gym A ", "Gym A", true}, // registered names are trimmed
        {"Gym A", "Gym A ", false},  // the name in use is not
    };
    for (const auto& c : cases) {
        ConnectionScene scene;
        scene.registerServers({meet.entry(QString::fromLatin1(c.registered))});
        scene.chooseServer(QString::fromLatin1(c.serverName));
        const auto connection = scene.connection();
        EXPECT_EQ(scene.connect(*connection), c.found) << c.registered << " / " << c.serverName;
        if (!c.found) {
            ASSERT_EQ(scene.answers.taskDialogs.size(), 1);
            // The dialog quotes the name in use as it stands, so the last row expects "Gym A "
            // with its trailing space.
            EXPECT_EQ(scene.answers.taskDialogs.first(), notRegisteredDialog(QString::fromLatin1(c.serverName)));
        }
    }
}

TEST(ServerConnection, AHostNamingAFileInTheWorkingFolderIsThatFile)
{
    const MeetServer meet(SqlEngine::Sqlite);
    const QFileInfo file(meet.scratch.target().filePath);
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(file.absolutePath()));
    ConnectionScene scene;
    // The host is a bare file name without a folder. It leads to the file only because the working
    // folder is the one that holds it; elsewhere the same text would be taken for a host name.
    scene.registerServers({{QStringLiteral("Demo"), {}, file.fileName(), QStringLiteral("Local PC")}});
    scene.chooseServer(QStringLiteral("Demo"));
    const auto connection = scene.connection();
    // The result is kept and the working folder put back before anything is checked, because a
    // failing ASSERT leaves the test at once and would leave later tests in the wrong folder.
    const bool connected = scene.connect(*connection);
    QDir::setCurrent(before);
    EXPECT_TRUE(connected) << qPrintable(connection->lastConnectError());
    EXPECT_TRUE(scene.answers.taskDialogs.isEmpty());
    ASSERT_NE(connection->database(), nullptr);
    EXPECT_EQ(connection->database()->target().engine, SqlEngine::Sqlite);
}

TEST(ServerConnection, AListWithoutAValidCountHasNoServers)
{
    const MeetServer meet(SqlEngine::Sqlite);
    for (const char* count : {"", "many", "-3"}) {
        ConnectionScene scene;
        scene.registerServers({meet.entry(QStringLiteral("Gym A"))});
        // Overwrites the count after registerServers has saved a valid one; the other way round,
        // saving would put the good count back. The entry for Gym A itself is still in the
        // settings, yet it must not be found.
        scene.key.subKey(QStringLiteral("Servers"))
            .writeString(QStringLiteral("NumServers"), QString::fromLatin1(count));
        scene.chooseServer(QStringLiteral("Gym A"));
        const auto connection = scene.connection();
        EXPECT_FALSE(scene.connect(*connection)) << count;
        ASSERT_EQ(scene.answers.taskDialogs.size(), 1);
        EXPECT_EQ(scene.answers.taskDialogs.first(), notRegisteredDialog(QStringLiteral("Gym A")));
    }
}

TEST(ServerConnection, UnableToConnectShowsTheReasonOfTheLastAttempt)
{
    // Nothing listens on these ports: every TCP and local-socket attempt is refused at once.
    const ScopedEnvironment defaultPort("PGPORT", "1");
    QTemporaryDir folder;
    const QString notADatabase = folder.filePath(QStringLiteral("notes.txt"));
    {
        // The inner block closes the file, so its text is written out before SQLite reads it.
        QFile file(notADatabase);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("This is a text file, not a meet database, and it is long enough to be looked at.\n");
    }
    const QString missingFile = folder.filePath(QStringLiteral("missing.sqlite"));

    const struct {
        const char* ip;
        QString host;
        QString reasonHolds;
    } cases[] = {
        // One attempt: TCP to the IP at the default port.
        {"127.0.0.1", QString(), QStringLiteral("127.0.0.1")},
        // Three attempts; the last is the local socket of the host's port.
        {"127.0.0.1", QStringLiteral("localhost:2"), QStringLiteral(".s.PGSQL.2")},
        {"", QStringLiteral("127.0.0.3:3"), QStringLiteral(".s.PGSQL.3")},
        // A file is no network address; the SQLite attempt says what is wrong with it.
        {"", missingFile, QStringLiteral("does not exist")},
        {"", notADatabase, QStringLiteral("not a database")},
        {"", QStringLiteral("localhost:99999"), QStringLiteral("port must be a number")},
        {"", QString(), QStringLiteral("No IP address or host name")},
    };
    // Taking "localhost:2" as the example: the IP is refused at port 1, the host at port 2, and
    // then the local socket for port 2. Each failure replaces the reason before it, so the one
    // shown names .s.PGSQL.2.
    for (const auto& c : cases) {
        ConnectionScene scene;
        scene.registerServers({{QStringLiteral("Gym A"), QString::fromLatin1(c.ip), c.host, {}}});
        scene.chooseServer(QStringLiteral("Gym A"));
        const auto connection = scene.connection();
        EXPECT_FALSE(scene.connect(*connection)) << c.ip << " " << qPrintable(c.host);
        ASSERT_EQ(scene.answers.taskDialogs.size(), 1);
        const TaskDialogText& dialog = scene.answers.taskDialogs.first();
        // The dialog is compared whole with the recorded reason, and the reason itself only by a
        // fragment, since the rest of its wording comes from the database libraries and the
        // system.
        EXPECT_EQ(dialog, unableToConnectDialog(QStringLiteral("Gym A"), connection->lastConnectError()));
        EXPECT_TRUE(connection->lastConnectError().contains(c.reasonHolds))
            << qPrintable(c.host) << ": " << qPrintable(connection->lastConnectError());
    }
}

TEST(ServerConnection, TheLocalTransportReachesOnlyThisComputer)
{
    ConnectionScene scene;
    const auto connection = scene.connection();
    // A port that is not a number fails and leaves a known reason behind. The copy taken next is
    // what the later calls must not change.
    ASSERT_FALSE(connection->connectOverTcp(QStringLiteral("localhost:x")));
    const QString reason = connection->lastConnectError();
    // Another PC has no local transport: no attempt is made and the last reason stands.
    EXPECT_FALSE(connection->connectLocally(QStringLiteral("192.0.2.10")));
    EXPECT_FALSE(connection->connectLocally(QStringLiteral("scorepc.example")));
    EXPECT_EQ(connection->lastConnectError(), reason);
}

TEST(ServerConnectionOnPostgreSQL, TriesTheIPFirstThenTheHost)
{
    const MeetServer meet(SqlEngine::Postgres);
    {
        // The IP answers: the host (a file that does not exist) is never needed.
        const ScopedEnvironment defaultPort("PGPORT", pgPort().toLatin1());
        ConnectionScene scene;
        scene.registerServers(
            {{QStringLiteral("By IP"), QStringLiteral("127.0.0.1"), QStringLiteral("/nowhere/meet.sqlite"), {}}});
        scene.chooseServer(QStringLiteral("By IP"));
        const auto connection = scene.connection(meet.alias());
        EXPECT_TRUE(scene.connect(*connection)) << qPrintable(connection->lastConnectError());
    }
    {
        // The IP is refused: the host is tried next and answers.
        const ScopedEnvironment defaultPort("PGPORT", "1");
        ConnectionScene scene;
        scene.registerServers(
            {{QStringLiteral("By Host"), QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1:") + pgPort(), {}}});
        scene.chooseServer(QStringLiteral("By Host"));
        const auto connection = scene.connection(meet.alias());
        EXPECT_TRUE(scene.connect(*connection)) << qPrintable(connection->lastConnectError());
        // A later success does not clear lastConnectError. Judge a connection by its outcome, not
        // by whether this text is empty.
        EXPECT_TRUE(connection->lastConnectError().contains(QStringLiteral("127.0.0.1")))
            << "the refused IP attempt left its reason";
    }
}

TEST(ServerConnectionOnPostgreSQL, AServerWithoutTheMeetDatabaseLacksTheAlias)
{
    const MeetServer meet(SqlEngine::Postgres);
    ConnectionScene scene;
    scene.registerServers({meet.entry(QStringLiteral("No Meet"))});
    scene.chooseServer(QStringLiteral("No Meet"));
    // The server itself runs and can be reached; only the database name in the alias does not
    // exist there.
    const auto connection = scene.connection({QStringLiteral("lumivane_no_such_meet_database"), {}});
    EXPECT_FALSE(scene.connect(*connection));
    ASSERT_EQ(scene.answers.taskDialogs.size(), 1);
    EXPECT_EQ(scene.answers.taskDialogs.first(), aliasMissingDialog(QStringLiteral("No Meet")));
}

TEST(ConnectionDialogs, SayWhatWentWrongInTheOperatorsWords)
{
    // The name contains quotes itself, which shows that the dialogs insert it unchanged between
    // their own quotes.
    const QString server = QStringLiteral("Gym \"A\"");
    EXPECT_EQ(ConnectionDialogs::notRegistered(server), notRegisteredDialog(server));
    EXPECT_EQ(ConnectionDialogs::unableToConnect(server, QStringLiteral("timeout expired")),
              unableToConnectDialog(server, QStringLiteral("timeout expired")));
    EXPECT_EQ(ConnectionDialogs::aliasMissing(server), aliasMissingDialog(server));
    EXPECT_EQ(ConnectionDialogs::aliasUnusable(server), aliasUnusableDialog(server));
    EXPECT_EQ(ConnectionDialogs::olderDatabase(server, 0x05090500u),
              versionDialog(server, true, QStringLiteral("5.9.5.0")));
    EXPECT_EQ(ConnectionDialogs::newerDatabase(server, 0x05090700u),
              versionDialog(server, false, QStringLiteral("5.9.7.0")));
}

TEST(UnattendedServerConnection, AServerThatDoesNotAnswerIsWaitedForUntilItDoes)
{
    const MeetServer meet(SqlEngine::Sqlite);
    QTemporaryDir folder;
    // The meet file appears only during the third wait, as a server that comes back.
    const QString later = folder.filePath(QStringLiteral("meet.sqlite"));
    ConnectionScene scene;
    scene.registerServers({{QStringLiteral("Gym A"), {}, later, QStringLiteral("Local PC")}});
    scene.chooseServer(QStringLiteral("Gym A"));
    // One answer for each wait, true meaning that the wait runs to its end and another attempt
    // follows.
    scene.answers.waitAnswers = {true, true, true};
    scene.answers.whileWaiting = [&] {
        // The wait is recorded before this is called, so a size of 3 means the third wait is going
        // on. The ASSERT leaves only the lambda, not the test; the missing file would then show up
        // as a failed connection.
        if (scene.answers.waitedMs.size() == 3) {
            ASSERT_TRUE(QFile::copy(meet.scratch.target().filePath, later));
        }
    };

    const auto connection = scene.connection();
    QSignalSpy attempts(connection.get(), &ServerConnection::connectingStarted);
    ASSERT_TRUE(scene.connectUnattended(*connection)) << qPrintable(connection->lastConnectError());
    EXPECT_TRUE(scene.answers.taskDialogs.isEmpty()) << "nobody is asked";
    // Three attempts fail and are each followed by a wait; the fourth finds the file.
    EXPECT_EQ(attempts.count(), 4);
    // The wait doubles after each failure, starting at 2 seconds; the notice below shows the first
    // one as "2 s".
    EXPECT_EQ(scene.answers.waitedMs, (QList<qint64>{2000, 4000, 8000}));
    EXPECT_EQ(scene.answers.waitNotices.first(),
              QStringLiteral("Waiting for the Kestrova server Gym A\u2026 retrying in 2 s"));
    // as_const keeps the range loop from detaching, and so copying, the list.
    for (const QString& reason : std::as_const(scene.answers.waitReasons))
        EXPECT_TRUE(reason.contains(QStringLiteral("does not exist"))) << qPrintable(reason);
    ASSERT_NE(connection->database(), nullptr);
    EXPECT_TRUE(connection->database()->hasTable(QStringLiteral("Meets")));
}

TEST(UnattendedServerConnection, CancelBringsTheUsualQuestionAndTheOperatorIsAskedFromThenOn)
{
    ConnectionScene scene;
    scene.registerServers({{QStringLiteral("Gym A"), {}, QStringLiteral("/nowhere/a.sqlite"), {}},
                           {QStringLiteral("Gym B"), {}, QStringLiteral("/nowhere/b.sqlite"), {}}});
    scene.chooseServer(QStringLiteral("Gym A"));
    // The first wait runs out and the second is cancelled.
    scene.answers.waitAnswers = {true, false};
    // Yes, choose another: Gym B, which does not answer either; then No.
    scene.answers.taskDialogAnswers = {true, false};
    scene.chooser.choices = {QStringLiteral("Gym B")};

    const auto connection = scene.connection();
    EXPECT_FALSE(scene.connectUnattended(*connection));
    // The cancelled wait is recorded too, hence two entries. Gym B adds none: once the operator
    // has been asked, a server that does not answer leads straight to the question and not to
    // another wait.
    EXPECT_EQ(scene.answers.waitedMs, (QList<qint64>{2000, 4000}));
    ASSERT_EQ(scene.answers.taskDialogs.size(), 2);
    EXPECT_EQ(scene.answers.taskDialogs.at(0),
              unableToConnectDialog(QStringLiteral("Gym A"), QStringLiteral("/nowhere/a.sqlite does not exist")));
    EXPECT_EQ(scene.answers.taskDialogs.at(1),
              unableToConnectDialog(QStringLiteral("Gym B"), QStringLiteral("/nowhere/b.sqlite does not exist")));
    EXPECT_EQ(connection->database(), nullptr);
}

TEST(UnattendedServerConnection, WhatAServerThatAnswersSaysIsAskedAtOnce)
{
    // Waiting cannot put these right: someone has to register the server, or create or
    // update its meet database.
    const MeetServer older(SqlEngine::Sqlite, 0x05090500u);
    ScratchDatabase empty(SqlEngine::Sqlite);
    empty.open();
    const struct {
        const char* what;
        // An empty list here means that the selected Gym A is not registered at all.
        QList<RegisteredServer> registered;
        TaskDialogText question;
    } cases[] = {
        {"not registered", {}, notRegisteredDialog(QStringLiteral("Gym A"))},
        {"older database",
         {older.entry(QStringLiteral("Gym A"))},
         versionDialog(QStringLiteral("Gym A"), true, QStringLiteral("5.9.5.0"))},
        {"no DBVersion", {entryFor(empty, QStringLiteral("Gym A"))}, aliasUnusableDialog(QStringLiteral("Gym A"))},
    };
    for (const auto& c : cases) {
        ConnectionScene scene;
        scene.registerServers(c.registered);
        scene.chooseServer(QStringLiteral("Gym A"));
        // Two waits would be granted if requested, so the empty waitedMs below shows that none was
        // requested, not that one was turned down.
        scene.answers.waitAnswers = {true, true};
        const auto connection = scene.connection();
        EXPECT_FALSE(scene.connectUnattended(*connection)) << c.what;
        EXPECT_TRUE(scene.answers.waitedMs.isEmpty()) << c.what;
        ASSERT_EQ(scene.answers.taskDialogs.size(), 1) << c.what;
        EXPECT_EQ(scene.answers.taskDialogs.first(), c.question) << c.what;
    }
}

TEST(ServerConnectionOnPostgreSQL, AServerThatGoesAwayDuringTheChecksDoesNotAnswer)
{
    // Reading DBVersion ends the session, as a server that shuts down right after the login.
    const MeetServer meet(SqlEngine::Postgres);
    {
        const auto db = meet.scratch.open();
        // A view cannot take the name of an existing table, so the table has to go first.
        db->exec(QStringLiteral("drop table DBVersion"));
        // The sleep lets the session take the end it asked for before any row is sent.
        db->exec(QStringLiteral("create function end_session() returns bigint language plpgsql as 'begin "
                                "perform pg_terminate_backend(pg_backend_pid()); perform pg_sleep(10); return 0; "
                                "end'"));
        // Reading the version from this view calls the function, which ends the very session that
        // reads it. The login still succeeds, so the failure comes in the checks after it.
        db->exec(QStringLiteral("create view DBVersion as select end_session() as Version"));
    }
    // The order matters: the unattended run replaces the view with a working table while it waits.
    // Were it first, the attended run would find a good database and connect.
    for (const bool unattended : {false, true}) {
        SCOPED_TRACE(unattended ? "unattended" : "operator at the PC");
        ConnectionScene scene;
        scene.registerServers({meet.entry(QStringLiteral("Going"))});
        scene.chooseServer(QStringLiteral("Going"));
        scene.answers.waitAnswers = {true};
        // Stands for the server coming back: the next attempt reads an ordinary table holding the
        // expected version, 84477440.
        scene.answers.whileWaiting = [&] {
            const auto db = meet.scratch.open();
            db->exec(QStringLiteral("drop view DBVersion"));
            db->exec(QStringLiteral("create table DBVersion (Version bigint)"));
            db->exec(QStringLiteral("insert into DBVersion values (%1)").arg(schemaVersion()));
        };
        const auto connection = scene.connection(meet.alias());
        // Attended, the lost session ends in a question and no connection. Unattended, it leads to
        // one wait, the repair above and then a connection, so the expected result equals the
        // flag.
        EXPECT_EQ(unattended ? scene.connectUnattended(*connection) : scene.connect(*connection), unattended);
        if (unattended) {
            EXPECT_TRUE(scene.answers.taskDialogs.isEmpty());
            ASSERT_EQ(scene.answers.waitReasons.size(), 1);
            // Part of PostgreSQL's own message to a session that is ended by pg_terminate_backend,
            // here in its English wording.
            EXPECT_TRUE(scene.answers.waitReasons.first().contains(QStringLiteral("terminating connection")))
                << qPrintable(scene.answers.waitReasons.first());
        } else {
            ASSERT_EQ(scene.answers.taskDialogs.size(), 1);
            EXPECT_EQ(scene.answers.taskDialogs.first(),
                      unableToConnectDialog(QStringLiteral("Going"), connection->lastConnectError()))
                << "not an unusable alias: the server went away";
        }
    }
}
