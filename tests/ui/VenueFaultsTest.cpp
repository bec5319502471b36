// What goes wrong at a venue, against the whole program: the network between the units
// and the generator goes away and comes back, another program holds the HTTP port at
// start, the database server goes away in the middle of the polling rounds.
#include "NetworkRelay.h"
#include "ProgramScene.h"
#include "RunningUnitSim.h"
#include "SmallClubMeet.h"
#include "UnitTestSupport.h"

#include "ui/DisplayUnitAttachment.h"

#include <QListWidget>
#include <QProcess>
#include <QStandardPaths>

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
