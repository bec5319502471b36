// meetdb and scoring-sim as an operator or a script calls them: clear lines, honest exit codes.
#include "ScratchDatabase.h"
#include "SettingsSandbox.h"
#include "UnitTestSupport.h"

#include "db/SchemaCatalog.h"
#include "db/ServerList.h"
#include "db/ServerRecords.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

TEST(MeetDbCommand, AnswersBadInputWithOneLineAndAnErrorCode)
{
    QTemporaryDir folder;
    const QString missing = folder.filePath(QStringLiteral("missing.sqlite"));
    const struct {
        const char* program;
        QStringList arguments;
        int exitCode;
    } cases[] = {
        {"meetdb", {QStringLiteral("info"), missing}, 1},
        {"meetdb", {QStringLiteral("seed"), missing, QStringLiteral("--demo")}, 1},
        {"meetdb", {QStringLiteral("frobnicate"), missing}, 2},
        {"meetdb",
         {QStringLiteral("seed"), missing, QStringLiteral("--demo"), QStringLiteral("--last-meet"),
          QStringLiteral("9")},
         2},
        {"meetdb", {QStringLiteral("create"), missing, QStringLiteral("--schema-version"), QStringLiteral("5.9")}, 2},
        {"meetdb", {QStringLiteral("info"), QStringLiteral("postgresql://someone:secret@127.0.0.1/kestrova")}, 1},
        {"meetdb", {QStringLiteral("info"), QStringLiteral("postgresql://127.0.0.1:1/kestrova")}, 1},
        {"scoring-sim", {missing}, 1},
        {"scoring-sim", {missing, QStringLiteral("--rate"), QStringLiteral("fast")}, 2},
        {"scoring-sim", {missing, QStringLiteral("--bogus")}, 2},
    };
    for (const auto& c : cases) {
        const ProcessResult outcome = runServing(QString::fromLatin1(c.program), c.arguments);
        const std::string call = std::string(c.program) + " " + c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(outcome.exitCode, c.exitCode) << call;
        EXPECT_FALSE(outcome.err.trimmed().isEmpty()) << call;
        EXPECT_FALSE(outcome.err.contains(QStringLiteral("secret"))) << call;
        if (c.exitCode == 1) {
            EXPECT_EQ(outcome.err.trimmed().count(QLatin1Char('\n')), 0) << call << ": " << outcome.err.toStdString();
        }
    }
    EXPECT_FALSE(QFile::exists(missing)) << "a database was created where one was to be opened";
}

TEST(MeetDbCommand, RefusesDatabasesOfAnotherSchemaVersion)
{
    QTemporaryDir folder;
    const QString old = folder.filePath(QStringLiteral("old.sqlite"));
    ASSERT_EQ(runServing(QStringLiteral("meetdb"),
                         {QStringLiteral("create"), old, QStringLiteral("--schema-version"), QStringLiteral("5.9.5.0")})
                  .exitCode,
              0);
    for (const auto& [program, arguments] : QList<QPair<QString, QStringList>>{
             {QStringLiteral("meetdb"), {QStringLiteral("seed"), old, QStringLiteral("--demo")}},
             {QStringLiteral("scoring-sim"), {old, QStringLiteral("--count"), QStringLiteral("1")}}}) {
        const ProcessResult outcome = runServing(program, arguments);
        EXPECT_EQ(outcome.exitCode, 1) << program.toStdString();
        EXPECT_TRUE(outcome.err.contains(QStringLiteral("5.9.5.0"))) << outcome.err.toStdString();
    }
}

TEST(MeetDbCommand, RegistersADemoDatabaseAndSelectsItOnlyWhenNoneIsSelected)
{
    SettingsSandbox settings;
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("demo.sqlite"));
    ASSERT_EQ(runServing(QStringLiteral("meetdb"), {QStringLiteral("create"), file}).exitCode, 0);
    ASSERT_EQ(runServing(QStringLiteral("meetdb"), {QStringLiteral("register"), QStringLiteral("Demo Meet"), file},
                         settings.programEnvironment())
                  .exitCode,
              0);
    ASSERT_EQ(runServing(QStringLiteral("meetdb"),
                         {QStringLiteral("register"), QStringLiteral("Venue"),
                          QStringLiteral("postgresql://192.0.2.10/kestrova")},
                         settings.programEnvironment())
                  .exitCode,
              0);

    ServerList list(SettingsKey::kestrova());
    const QList<RegisteredServer> servers = list.entries();
    ASSERT_EQ(servers.size(), 2);
    EXPECT_EQ(servers.at(0).name, QStringLiteral("Demo Meet"));
    EXPECT_EQ(servers.at(0).host, file);
    EXPECT_EQ(servers.at(0).location, QStringLiteral("Local PC"));
    EXPECT_EQ(servers.at(1).ip, QStringLiteral("192.0.2.10"));
    EXPECT_EQ(servers.at(1).location, QStringLiteral("LAN / WAN"));
    EXPECT_EQ(list.selectedServer(), QStringLiteral("Demo Meet"));
}

// The scoring program (or meetdb) edits the shared server list while Lumivane runs.
class SharedServerList : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_EQ(runServing(QStringLiteral("meetdb"), {QStringLiteral("create"), file}).exitCode, 0);
        // What this program read before the other one wrote.
        ServerList(key).save({{QStringLiteral("Gym A"), QStringLiteral("10.0.0.1"), {}, QStringLiteral("LAN / WAN")}});
        ASSERT_TRUE(ServerList(key).selectedServer().isEmpty());
    }
    void registerElsewhere(const QString& name, const QString& address) const
    {
        ASSERT_EQ(runServing(QStringLiteral("meetdb"), {QStringLiteral("register"), name, address},
                             settings.programEnvironment())
                      .exitCode,
                  0);
    }
    QStringList names() const
    {
        QStringList result;
        for (const RegisteredServer& server : ServerList(key).entries())
            result << server.name;
        return result;
    }
    // The list as the file holds it, whatever any settings object of this process has cached.
    QString storedText() const
    {
        QFile stored(settings.folder() + QStringLiteral("/Ondrevik Systems/Kestrova.conf"));
        return stored.open(QIODevice::ReadOnly) ? QString::fromUtf8(stored.readAll()) : QString();
    }

    SettingsSandbox settings;
    QTemporaryDir folder;
    QString file = folder.filePath(QStringLiteral("demo.sqlite"));
    SettingsKey key = SettingsKey::kestrova();
};

TEST_F(SharedServerList, AServerRegisteredElsewhereIsSeenAndSurvivesTheNextDelete)
{
    registerElsewhere(QStringLiteral("Demo Meet"), file);

    EXPECT_EQ(names(), QStringList({QStringLiteral("Gym A"), QStringLiteral("Demo Meet")}));
    EXPECT_EQ(ServerList(key).selectedServer(), QStringLiteral("Demo Meet"));

    // "Manage Servers" opened now shows it, and deleting another entry keeps it.
    ServerRecords records(key);
    records.loadServers(ServerList(key).selectedServer());
    ASSERT_EQ(records.records().size(), 2);
    EXPECT_EQ(records.current().name, QStringLiteral("Demo Meet"));
    records.setCurrentIndex(1);
    ASSERT_EQ(records.current().name, QStringLiteral("Gym A"));
    records.deleteCurrent();
    EXPECT_EQ(names(), QStringList({QStringLiteral("Demo Meet")}));
    EXPECT_TRUE(storedText().contains(file)) << qPrintable(storedText());
    EXPECT_FALSE(storedText().contains(QStringLiteral("Gym A"))) << qPrintable(storedText());
}

TEST_F(SharedServerList, RewritingTheListLeavesNoEntryOfTheOldOneBehind)
{
    registerElsewhere(QStringLiteral("Demo Meet"), file);
    registerElsewhere(QStringLiteral("Venue"), QStringLiteral("postgresql://192.0.2.10/kestrova"));

    // Written without reading first: the whole old list goes, not only what was cached.
    ServerList(key).save({{QStringLiteral("Only"), QStringLiteral("10.0.0.2"), {}, QStringLiteral("Remote")}});
    EXPECT_EQ(names(), QStringList({QStringLiteral("Only")}));
    const QString stored = storedText();
    EXPECT_FALSE(stored.contains(QStringLiteral("Server2"))) << qPrintable(stored);
    EXPECT_FALSE(stored.contains(QStringLiteral("Venue"))) << qPrintable(stored);
    EXPECT_EQ(ServerList(key).selectedServer(), QStringLiteral("Demo Meet")) << "the selection is another value";
}

class MeetDbCommandOnEngine : public ::testing::TestWithParam<SqlEngine> {};

TEST_P(MeetDbCommandOnEngine, CreatesSeedsAndDescribesADatabase)
{
    ScratchDatabase scratch(GetParam());
    const QString address = scratch.address();
    const ProcessResult created = runServing(QStringLiteral("meetdb"), {QStringLiteral("create"), address});
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_EQ(runServing(QStringLiteral("meetdb"), {QStringLiteral("create"), address}).exitCode, 1) << "created twice";
    ASSERT_EQ(
        runServing(QStringLiteral("meetdb"), {QStringLiteral("seed"), address, QStringLiteral("--demo")}).exitCode, 0);
    const ProcessResult posted =
        runServing(QStringLiteral("scoring-sim"), {address, QStringLiteral("--count"), QStringLiteral("3"),
                                                   QStringLiteral("--rate"), QStringLiteral("60000")});
    ASSERT_EQ(posted.exitCode, 0) << posted.err.toStdString();
    EXPECT_EQ(posted.out.count(QStringLiteral("posted data_id=")), 3);
    const ProcessResult info = runServing(QStringLiteral("meetdb"), {QStringLiteral("info"), address});
    ASSERT_EQ(info.exitCode, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains(QStringLiteral("Schema version: 5.9.6.0")));
    EXPECT_TRUE(info.out.contains(QStringLiteral("Score queue: 3 rows")));
    EXPECT_TRUE(info.out.contains(QStringLiteral("NCAA mode")));
}

INSTANTIATE_TEST_SUITE_P(Engines, MeetDbCommandOnEngine, ::testing::ValuesIn(testEngines()),
                         [](const auto& info) { return engineName(info.param); });

TEST(MeetDbCommand, SeedsTheDemoWithAnotherMeetUsedLast)
{
    ScratchDatabase scratch(SqlEngine::Sqlite);
    const QString address = scratch.address();
    ASSERT_EQ(runServing(QStringLiteral("meetdb"), {QStringLiteral("create"), address}).exitCode, 0);
    const ProcessResult seeded =
        runServing(QStringLiteral("meetdb"), {QStringLiteral("seed"), address, QStringLiteral("--demo"),
                                              QStringLiteral("--last-meet"), QStringLiteral("2")});
    ASSERT_EQ(seeded.exitCode, 0) << seeded.err.toStdString();
    const auto db = scratch.open();
    ResultSet host = db->query(QStringLiteral("select LastMeet from Host"));
    ASSERT_TRUE(host.next());
    EXPECT_EQ(host.int32(0), 2);
    // The scoring simulator follows the scoring program's last meet.
    const ProcessResult posted =
        runServing(QStringLiteral("scoring-sim"), {address, QStringLiteral("--count"), QStringLiteral("1"),
                                                   QStringLiteral("--rate"), QStringLiteral("60000")});
    ASSERT_EQ(posted.exitCode, 0) << posted.err.toStdString();
    EXPECT_TRUE(posted.out.startsWith(QStringLiteral("Scoring meet 2, session 1:"))) << posted.out.toStdString();
}
