// The program's own options as a start-up script passes them: QApplication takes some
// options for itself (-session, -name, -display, ...), so an option of ours must reach us.
#include "ScratchServerEntry.h"
#include "SettingsSandbox.h"
#include "SmallClubMeet.h"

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

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settings.folder());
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
    program.kill();
    program.waitForFinished();
    EXPECT_TRUE(errors.contains(expected)) << errors.toStdString();
}
