// The venue log of the whole program: what a lost database server leaves in it, in the
// order it happened, down to the new instance started.
#include "ProgramScene.h"
#include "ScoringSimulator.h"
#include "SmallClubMeet.h"

#include "core/DbError.h"
#include "core/LogReader.h"
#include "core/VenueLog.h"
#include "core/WallClock.h"
#include "db/ResultSet.h"
#include "ui/main/LiveScoreGenerator.h"

#include <QComboBox>
#include <QJsonArray>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace lumivane;
using namespace lumivane::test;

// Takes a whole program scene through the loss of its PostgreSQL connection and reads back the log
// it leaves. A simulator posts scores over a connection of its own and one polling round applies
// them; then the server ends the program's connections, and the next round leads to the restart
// that the scene records. The entries are checked as a sequence of kinds, then by time, then field
// by field. The log and the connection name have to be in place before the scene starts, and the
// polling timer is stopped before the scores are posted.
TEST(ProgramLogOnPostgreSQL, ALostDatabaseFollowsWhatCameBeforeIt)
{
    ScratchDatabase database(SqlEngine::Postgres);
    SmallClubMeet::build(*database.createMeetSchema(), 2);
    const auto scoringProgram = database.open();
    ScoringSimulator scoring(*scoringProgram, SimulationOptions{SmallClubMeet::ClubMeet, QStringLiteral("1"), 5});

    // Declared before the log, so the folder is removed only after the log that writes into it has
    // been destroyed.
    QTemporaryDir logs;
    SystemWallClock clock;
    VenueLog log(LogFolder(logs.path()), {}, clock);
    ProgramScene scene;
    // The scene gets only a pointer. The log is declared earlier and therefore outlives the scene.
    scene.venueLog = &log;
    scene.registerServer(database, QStringLiteral("Club Meet"));
    // The process ID makes the name this run's own, so the terminate query below does not reach
    // the program connections of another test process on the same server.
    const QString connectionName = QStringLiteral("lumivane_log_%1").arg(QCoreApplication::applicationPid());
    // Replaces everything from application_name= up to the next semicolon and leaves the other
    // options alone. Nothing is added when no such entry is there.
    scene.alias.connectOptions.replace(QRegularExpression(QStringLiteral("application_name=[^;]*")),
                                       QStringLiteral("application_name=") + connectionName);
    ASSERT_TRUE(scene.startAndShow());
    auto* session = scene.control<QComboBox>(QStringLiteral("cboSession1"));
    session->setCurrentIndex(session->findText(QStringLiteral("1")));
    scene.window->state().settings.RefreshInterval = 0;
    scene.control<QPushButton>(QStringLiteral("btnScoreStart"))->click();
    // From here on the rounds come only from the runPollingRound calls below, so the scores fall
    // in the first round and the lost connection in the second.
    scene.window->pollingTimer().stop();

    QList<int> posted;
    for (int i = 0; i < 3; ++i)
        posted << scoring.postNext().num;
    LiveScoreGenerator& generator = scene.window->liveScores();
    QSignalSpy applied(&generator, &LiveScoreGenerator::roundApplied);
    generator.runPollingRound();
    // The round's result arrives through the event loop; wait runs the loop until the signal comes
    // or 10 seconds have passed.
    ASSERT_TRUE(applied.wait(10000));

    // The server ends the program's connections, as when PostgreSQL is stopped.
    database.open()->query(
        QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity where application_name = '%1'")
            .arg(connectionName));
    generator.runPollingRound();
    // The scene counts the end of the program instead of ending the process, so the test can go on
    // and read the log.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.restart.terminated > 0; }, 30000));
    // Logging an entry and writing it are separate steps; reading the folder before this has
    // returned could miss the last entries.
    ASSERT_TRUE(log.waitUntilWritten(10000));

    QList<LogEntry> entries;
    const int damaged = LogReader(log.folder()).read({}, [&](LogEntry&& entry) { entries.append(std::move(entry)); });
    EXPECT_EQ(damaged, 0);
    QStringList kinds;
    for (const LogEntry& entry : std::as_const(entries)) {
        // The display-unit service listens on its own time, beside the database's story.
        if (entry.kind.startsWith(QLatin1String("service.")))
            continue;
        // Only equal neighbours are joined. A kind that came back after another one would be
        // listed twice and fail the comparison.
        if (kinds.isEmpty() || kinds.last() != entry.kind)
            kinds << entry.kind; // a run of scores as one
    }
    EXPECT_EQ(kinds, (QStringList{"database.connected", "generator.start", "score.on", "database.round-failed",
                                  "database.lost", "program.restart"}));
    // This covers the service entries too. Equal times are allowed, as two entries can fall on the
    // same reading of the clock.
    for (int i = 1; i < entries.size(); ++i)
        EXPECT_LE(entries[i - 1].time, entries[i].time);

    // Gives the fields of the first entry of a kind, or an empty object, whose values read as
    // undefined, when there is none.
    const auto first = [&](const char* kind) {
        const auto found = std::find_if(entries.cbegin(), entries.cend(),
                                        [&](const LogEntry& entry) { return entry.kind == QLatin1String(kind); });
        return found == entries.cend() ? QJsonObject() : found->fields;
    };
    const QJsonObject connected = first("database.connected");
    EXPECT_EQ(connected.value(QStringLiteral("server")).toString(), QStringLiteral("Club Meet"));
    EXPECT_EQ(connected.value(QStringLiteral("engine")).toString(), QStringLiteral("PostgreSQL"));
    // The default of -1 tells a missing field from a connection made in 0 ms: only the missing one
    // fails.
    EXPECT_GE(connected.value(QStringLiteral("connectMs")).toInt(-1), 0);
    const QJsonObject started = first("generator.start");
    EXPECT_EQ(started.value(QStringLiteral("meet")).toInt(), SmallClubMeet::ClubMeet);
    EXPECT_EQ(started.value(QStringLiteral("generators"))
                  .toArray()
                  .first()
                  .toObject()
                  .value(QStringLiteral("primarySession")),
              QStringLiteral("1"));
    QList<int> shown;
    for (const LogEntry& entry : std::as_const(entries)) {
        if (entry.kind == QLatin1String("score.on"))
            shown << entry.fields.value(QStringLiteral("num")).toInt();
    }
    // The number of scores shown is left open: at least one must have been logged, and none that
    // was not posted.
    EXPECT_FALSE(shown.isEmpty());
    for (const int num : std::as_const(shown))
        EXPECT_TRUE(posted.contains(num)) << num;
    EXPECT_EQ(first("database.round-failed").value(QStringLiteral("code")).toInt(), int(DbError::Code::ConnectionLost));
    const QJsonObject lost = first("database.lost");
    EXPECT_EQ(lost.value(QStringLiteral("server")).toString(), QStringLiteral("Club Meet"));
    EXPECT_FALSE(lost.value(QStringLiteral("error")).toString().isEmpty());
    const QJsonObject restart = first("program.restart");
    EXPECT_EQ(restart.value(QStringLiteral("arguments")).toArray(), QJsonArray()) << "an operator is there";
    EXPECT_EQ(restart.value(QStringLiteral("started")), true);
}
