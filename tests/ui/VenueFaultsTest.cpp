// What goes wrong at a venue, against the whole program: the network between the units
// and the generator goes away and comes back, another program holds the HTTP port at
// start, the database server goes away in the middle of the polling rounds or is still
// away when an unattended PC starts.
#include "NetworkRelay.h"
#include "ProgramScene.h"
#include "RunningUnitSim.h"
#include "ScoringSimulator.h"
#include "SmallClubMeet.h"
#include "UnitTestSupport.h"

#include "core/ApplicationErrorHandler.h"
#include "db/Database.h"
#include "db/ResultSet.h"
#include "generator/ScoreQueueStatements.h"
#include "ui/main/DisplayUnitAttachment.h"
#include "ui/main/LiveScoreGenerator.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <functional>
#include <map>
#include <set>
#include <thread>

using namespace lumivane;
using namespace lumivane::test;

namespace {

// The program on a small club meet (SQLite: these faults are not the database's).
class VenueFaults : public ::testing::Test {
protected:
    void SetUp() override { SmallClubMeet::build(*m_database.createMeetSchema(), 1); }

    bool start()
    {
        scene.registerServer(m_database, QStringLiteral("Club Meet"));
        return scene.startAndShow();
    }
    MainWindow& window() const { return *scene.window; }

    ProgramScene scene;

private:
    ScratchDatabase m_database{SqlEngine::Sqlite};
};

int commandOf(const QJsonObject& record)
{
    return record[QStringLiteral("command")].toInt();
}

} // namespace

TEST_F(VenueFaults, AUnitGetsWhatWasQueuedForItWhileItsNetworkWasAway)
{
    ASSERT_TRUE(start());
    window().state().settings.UnitID = QStringLiteral("F1");
    NetworkRelay network(window().displayUnits().service().httpPort());
    RunningUnitSim unit({QStringLiteral("--server"), QStringLiteral("127.0.0.1:%1").arg(network.port()),
                         QStringLiteral("--id"), QStringLiteral("F1"), QStringLiteral("--interval"),
                         QStringLiteral("0.05")});
    ASSERT_TRUE(unit.waitFor([](const QJsonObject& record) { return commandOf(record) == 1001; })) << unit.report();

    network.goAway();
    // The generator still has the unit's connection (nothing told it otherwise), so the
    // operator's commands for F1 are queued for it.
    DisplayCommands& commands = window().displayUnits().commands();
    commands.queueCountdown();
    commands.queueRestartAdCycle();
    commands.queueClear(QStringLiteral("F1"));
    ASSERT_EQ(window().state().commandQueue.pending().size(), 3u);

    network.comeBack();
    std::vector<int> received;
    ASSERT_TRUE(unit.waitFor([&](const QJsonObject& record) {
        if (commandOf(record) != 1001)
            received.push_back(commandOf(record));
        return received.size() == 3;
    })) << unit.report();
    EXPECT_EQ(received, (std::vector<int>{1021, 1004, 1007}));
    EXPECT_TRUE(window().state().commandQueue.pending().empty());
    EXPECT_TRUE(unit.stop()) << unit.report();
}

TEST_F(VenueFaults, AnHttpPortHeldByAnotherProgramIsServedOnceItIsFree)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    ASSERT_FALSE(python.isEmpty());
    QProcess holder;
    holder.start(python, {QStringLiteral("-c"), QStringLiteral("import socket, sys, time\n"
                                                               "s = socket.socket()\n"
                                                               "s.bind(('127.0.0.1', 0))\n"
                                                               "s.listen()\n"
                                                               "print(s.getsockname()[1], flush=True)\n"
                                                               "time.sleep(600)\n")});
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    const quint16 port = quint16(holder.readLine().trimmed().toUInt());
    ASSERT_NE(port, 0);

    scene.unitService.httpPort = port;
    ASSERT_TRUE(start());
    auto* units = scene.control<QListWidget>(QStringLiteral("lstIP"));
    ASSERT_TRUE(serveUntil([&] { return units->toolTip().contains(QStringLiteral("TCP port %1").arg(port)); }))
        << units->toolTip().toStdString();
    EXPECT_EQ(window().displayUnits().service().httpPort(), 0);

    holder.kill();
    holder.waitForFinished(5000);
    ASSERT_TRUE(serveUntil([&] { return window().displayUnits().service().httpPort() == port; }));
    serveWhile([&] {
        RawHttpClient unit(port);
        EXPECT_EQ(unit.check(QStringLiteral("F1")).items().size(), 1u);
    });
}

// The server is still away when a PC started with --start comes up (after a reboot, or as
// the successor of an instance that lost the server): nobody is asked, the display units
// are answered while the server is waited for, and the program goes on once it answers.
TEST(VenueFaultsUnattended, AServerAwayAtStartIsWaitedForWhileTheUnitsAreAnswered)
{
    ProgramScene scene;
    ScratchDatabase meet(SqlEngine::Sqlite);
    SmallClubMeet::build(*meet.createMeetSchema(), 1);
    QTemporaryDir away;
    const QString meetFile = away.filePath(QStringLiteral("meet.sqlite"));
    ServerList list(SettingsKey::kestrova());
    list.save({{QStringLiteral("Club Meet"), {}, meetFile, QStringLiteral("Local PC")}});
    list.setSelectedServer(QStringLiteral("Club Meet"));
    scene.unattended = true;

    quint16 portWhileWaiting = 0;
    std::unique_ptr<RawHttpClient> unit; // one connection, kept from the wait to the start
    QList<int> answeredWhileWaiting;
    scene.answers.waitAnswers = {true, true};
    scene.answers.whileWaiting = [&] {
        DisplayUnitService& service = scene.window->displayUnits().service();
        ASSERT_TRUE(serveUntil([&] { return service.httpPort() != 0; }));
        portWhileWaiting = service.httpPort();
        EXPECT_FALSE(scene.window->isVisible());
        serveWhile([&] {
            if (!unit)
                unit = std::make_unique<RawHttpClient>(portWhileWaiting);
            const XmlRpcValue records = unit->check(QStringLiteral("F1"));
            for (const XmlRpcValue& record : records.items())
                answeredWhileWaiting << record.member(QStringLiteral("command"))->toInt();
        });
        // The server is back by the end of the second wait.
        if (scene.answers.waitedMs.size() == 2) {
            ASSERT_TRUE(QFile::copy(meet.target().filePath, meetFile));
        }
    };

    ASSERT_TRUE(scene.startAndShow());
    EXPECT_TRUE(scene.answers.taskDialogs.isEmpty());
    EXPECT_EQ(scene.answers.waitedMs, (QList<qint64>{2000, 4000}));
    EXPECT_EQ(answeredWhileWaiting, (QList<int>{1001, 1001})) << "nothing to do, on the unit's last screen";
    EXPECT_EQ(scene.meets()->currentText(), QStringLiteral("Winter Classic"));

    // Showing the window kept the service that answered during the wait, connection and all.
    EXPECT_EQ(scene.window->displayUnits().service().httpPort(), portWhileWaiting);
    scene.window->displayUnits().commands().queueRestartAdCycle();
    serveWhile([&] {
        ASSERT_TRUE(unit);
        const XmlRpcValue records = unit->check(QStringLiteral("F1"));
        ASSERT_EQ(records.items().size(), 1u);
        EXPECT_EQ(records.items().front().member(QStringLiteral("command"))->toInt(), 1004);
    });
}

TEST(VenueFaultsUnattended, ManageServersAsksAsAlwaysForWhoeverClicksItIsThere)
{
    ProgramScene scene;
    ScratchDatabase meet(SqlEngine::Sqlite);
    SmallClubMeet::build(*meet.createMeetSchema(), 1);
    scene.registerServer(meet, QStringLiteral("Club Meet"));
    ServerList list(SettingsKey::kestrova());
    list.save(list.entries() << RegisteredServer{
                  QStringLiteral("Elsewhere"), {}, QStringLiteral("/nowhere/meet.sqlite"), QStringLiteral("Local PC")});
    scene.unattended = true;
    ASSERT_TRUE(scene.startAndShow());

    scene.chooser.choices = {QStringLiteral("Elsewhere")};
    scene.answers.waitAnswers = {true};
    scene.window->manageServers();
    EXPECT_TRUE(scene.answers.waitedMs.isEmpty());
    ASSERT_EQ(scene.answers.taskDialogs.size(), 1);
    EXPECT_EQ(scene.answers.taskDialogs.first().instruction,
              QStringLiteral("Lumivane was unable to connect to the server \"Elsewhere\"."));
    EXPECT_EQ(scene.restart.terminated, 1) << "No ends the program, as always";
}

namespace {

// The program on PostgreSQL with its rounds driven by the test, its server connection
// named so that the test can end exactly that one.
class PollingProgram {
public:
    PollingProgram(const ScratchDatabase& database, const QString& connectionName)
    {
        scene.registerServer(database, QStringLiteral("Club Meet"));
        scene.alias.connectOptions.replace(QRegularExpression(QStringLiteral("application_name=[^;]*")),
                                           QStringLiteral("application_name=") + connectionName);
    }

    bool startGenerator()
    {
        if (!scene.startAndShow())
            return false;
        auto* session = scene.control<QComboBox>(QStringLiteral("cboSession1"));
        session->setCurrentIndex(session->findText(QStringLiteral("1")));
        // No hold time: every round takes the next waiting score of each event.
        scene.window->state().settings.RefreshInterval = 0;
        scene.control<QPushButton>(QStringLiteral("btnScoreStart"))->click();
        scene.window->pollingTimer().stop();
        return true;
    }

    // What a slot shows, as "event num score"; empty when it shows nothing.
    QString shown(int event) const
    {
        const DisplaySlot& slot = scene.window->state().liveScores.displaySlots.at(event, 1);
        return slot.state == DisplaySlot::State::Empty
                   ? QString()
                   : QStringLiteral("%1 %2 %3").arg(event).arg(slot.Num).arg(slot.Score);
    }

    ProgramScene scene;
};

QString shownAs(const PostedScore& score)
{
    return QStringLiteral("%1 %2 %3").arg(score.event).arg(score.num).arg(score.score);
}

std::set<qint64> markedRows(Database& db)
{
    std::set<qint64> marked;
    ResultSet rows = db.query(
        QStringLiteral("select DataID from QueueDone where AppID = %1").arg(ScoreQueueStatements::ApplicationID));
    while (rows.next())
        marked.insert(rows.integer(0));
    return marked;
}

} // namespace

// The server ends the program's connection (as when PostgreSQL is killed or restarted) in
// the middle of a polling round; scores keep coming meanwhile. The operator is told, one new instance
// starts and connects, and every score is taken and shown by exactly one of the two.
TEST(VenueFaultsOnPostgreSQL, AServerThatGoesAwayLosesNoScoreAndShowsNoneTwice)
{
    ScratchDatabase database(SqlEngine::Postgres);
    SmallClubMeet::build(*database.createMeetSchema(), 2);
    const auto scoringProgram = database.open();
    ScoringSimulator scoring(*scoringProgram, SimulationOptions{SmallClubMeet::ClubMeet, QStringLiteral("1"), 11});
    std::map<qint64, PostedScore> posted;
    const auto post = [&](int count) {
        for (int i = 0; i < count; ++i) {
            const PostedScore score = scoring.postNext();
            posted[score.dataId] = score;
        }
    };
    // What the program takes from the queue (marks) it must show at once, one score per
    // event at most, and no row may be taken twice.
    std::set<qint64> shownOnce;
    const auto taking = [&](PollingProgram& program, const std::function<void()>& step) {
        const std::set<qint64> before = markedRows(*scoringProgram);
        step();
        for (const qint64 row : markedRows(*scoringProgram)) {
            if (before.count(row))
                continue;
            EXPECT_TRUE(shownOnce.insert(row).second) << "row " << row << " taken twice";
            EXPECT_EQ(program.shown(posted.at(row).event), shownAs(posted.at(row))) << "row " << row;
        }
    };
    const QString connectionName = QStringLiteral("lumivane_fault_%1").arg(QCoreApplication::applicationPid());

    const auto runRound = [&](PollingProgram& program) {
        taking(program, [&] {
            // The round runs on the polling thread; its marks and slots come in one step.
            QSignalSpy applied(&program.scene.window->liveScores(), &LiveScoreGenerator::roundApplied);
            program.scene.window->liveScores().runPollingRound();
            EXPECT_TRUE(applied.wait(10000));
        });
    };
    const auto start = [&](PollingProgram& program) {
        bool started = false;
        taking(program, [&] { started = program.startGenerator(); });
        return started;
    };

    auto first = std::make_unique<PollingProgram>(database, connectionName);
    ASSERT_TRUE(start(*first));
    post(6);
    runRound(*first);
    runRound(*first);
    post(5); // waiting when the server goes away

    const std::size_t shownByFirst = shownOnce.size();
    ASSERT_GT(shownByFirst, 0u);

    // The next round stops at its marks (another connection holds the mark table), and the
    // server ends the program's connection right there: in the middle of the round, its
    // scores taken from the queue but not yet marked.
    const auto holder = database.open();
    holder->exec(QStringLiteral("begin"));
    holder->exec(QStringLiteral("lock table QueueDone in exclusive mode"));
    std::atomic<int> ended = -1;
    std::thread server([&] {
        const auto admin = database.open();
        const QString program =
            QStringLiteral("from pg_stat_activity where application_name = '%1'").arg(connectionName);
        for (int wait = 0; wait < 400; ++wait) {
            ResultSet waiting = admin->query(QStringLiteral("select count(*) ") + program
                                             + QStringLiteral(" and wait_event_type = 'Lock'"));
            if (waiting.next() && waiting.integer(0) > 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ResultSet killed = admin->query(QStringLiteral("select count(pg_terminate_backend(pid)) ") + program);
        ended = killed.next() ? int(killed.integer(0)) : 0;
    });
    first->scene.window->pollingTimer().start(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->scene.restart.terminated > 0; }, 30000));
    server.join();
    holder->exec(QStringLiteral("rollback"));
    post(4); // posted while the program is gone
    EXPECT_GE(ended, 1) << "the program's connections ended while its round waited";
    EXPECT_EQ(first->scene.restart.started, 1);
    ASSERT_FALSE(first->scene.answers.messages.isEmpty());
    EXPECT_EQ(first->scene.answers.messages.last(),
              ApplicationErrorHandler::connectionLostMessage(QStringLiteral("Club Meet")));
    first.reset();

    auto successor = std::make_unique<PollingProgram>(database, connectionName);
    ASSERT_TRUE(start(*successor));
    post(3);
    for (int round = 0; round < 20 && shownOnce.size() < posted.size(); ++round)
        runRound(*successor);
    std::set<qint64> all;
    for (const auto& [row, score] : posted)
        all.insert(row);
    EXPECT_EQ(shownOnce, all) << "every posted score shown, none lost";
    EXPECT_GE(shownOnce.size() - shownByFirst, 12u) << "the successor took what waited and what came after";
    EXPECT_EQ(markedRows(*scoringProgram), all);
}
