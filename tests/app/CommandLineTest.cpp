// The program's own options as a start-up script passes them: QApplication takes some
// options for itself (-session, -name, -display, ...), so an option of ours must reach us.
// The program runs on free ports of the loopback address: never on the venue's ports or on
// every network interface of the machine the tests run on.
#include "ScratchServerEntry.h"
#include "SettingsSandbox.h"
#include "SmallClubMeet.h"
#include "UnitTestSupport.h"

#include "core/SettingsKey.h"
#include "db/ServerList.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

TEST(CommandLine, ThePrimarySessionOptionReachesTheProgram)
{
    SettingsSandbox settings;
    ScratchDatabase database(SqlEngine::Sqlite);
    SmallClubMeet::build(*database.createMeetSchema(), 1);
    ServerList servers(SettingsKey::kestrova());
    servers.save({entryFor(database, QStringLiteral("Club Meet"))});
    servers.setSelectedServer(QStringLiteral("Club Meet"));
    const quint16 httpPort = freeLoopbackPort(Transport::Tcp);
    const quint16 udpPort = freeLoopbackPort(Transport::Udp);
    SettingsKey options = SettingsKey::lumivane().subKey(QStringLiteral("Options"));
    options.writeString(QStringLiteral("HttpPort"), QString::number(httpPort));
    options.writeString(QStringLiteral("UdpPort"), QString::number(udpPort));
    options.writeString(QStringLiteral("ListenAddress"), QStringLiteral("127.0.0.1"));
    options.sync();

    QProcess program;
    QProcessEnvironment environment = settings.programEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lumivane"),
                  {QStringLiteral("--primary-session"), QStringLiteral("9")});
    ASSERT_TRUE(program.waitForStarted());

    // A code the meet does not have is reported once the window shows the meet.
    const QString expected = QStringLiteral("the meet shown has no session \"9\"");
    QString errors;
    const QDeadlineTimer deadline(60000);
    while (!errors.contains(expected) && program.state() == QProcess::Running && !deadline.hasExpired()) {
        program.waitForReadyRead(200);
        errors += QString::fromUtf8(program.readAllStandardError());
    }
    EXPECT_TRUE(errors.contains(expected)) << errors.toStdString();

    // The display units find it where the settings say, and on no other address.
    bool serving = false;
    while (!serving && program.state() == QProcess::Running && !deadline.hasExpired()) {
        serving = RawHttpClient(httpPort).connected();
        if (!serving)
            program.waitForFinished(100);
    }
    EXPECT_TRUE(serving) << "nothing answers on 127.0.0.1:" << httpPort;
    EXPECT_TRUE(canBind("127.0.0.2", httpPort, Transport::Tcp)) << "the HTTP service listens beyond 127.0.0.1";
    EXPECT_TRUE(canBind("127.0.0.2", udpPort, Transport::Udp)) << "the discovery answer listens beyond 127.0.0.1";
    EXPECT_FALSE(canBind("127.0.0.1", udpPort, Transport::Udp)) << "no discovery answer on 127.0.0.1:" << udpPort;
    program.kill();
    program.waitForFinished();
}
