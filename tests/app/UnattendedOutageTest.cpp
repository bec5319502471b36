// The real program started unattended (--start) through an outage of its database server:
// a PostgreSQL server of the test's own stops while the generator runs and starts again
// later. The program restarts itself, waits for the server without asking anybody while it
// answers the display unit, and goes on by itself: the scores posted afterwards reach the
// unit, each shown exactly once. The server stays away LUMIVANE_OUTAGE_SECONDS seconds
// (scripts/outage.sh runs a minute), and at least until the program's successor has been
// waiting through a few failed attempts. Prints the timeline. The venue log holds the loss,
// the restart and the successor's reconnection, in that order.
#include "PrivatePostgres.h"
#include "RunningUnitSim.h"
#include "ScopedEnvironment.h"
#include "ScoringSimulator.h"
#include "SettingsSandbox.h"
#include "SmallClubMeet.h"

#include "core/LogReader.h"
#include "core/ScoreFormat.h"
#include "core/SettingsKey.h"
#include "db/Database.h"
#include "db/ResultSet.h"
#include "db/SchemaCatalog.h"
#include "db/SchemaCreator.h"
#include "db/ServerList.h"
#include "generator/ScoreQueueStatements.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QUdpSocket>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <string>
#include <vector>

using namespace lumivane;
using namespace lumivane::test;
using namespace std::chrono_literals;

namespace {

// How long the server stays away at least once the successor runs: attempts at about 0, 2
// and 6 s fail, with the notice up in between.
constexpr qint64 SuccessorWaitsMs = 8000;

quint16 freePort(QAbstractSocket::SocketType type)
{
    if (type == QAbstractSocket::UdpSocket) {
        QUdpSocket probe;
        return probe.bind(QHostAddress::LocalHost, 0) ? probe.localPort() : 0;
    }
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

// The instances of the program started for this test, by the test or by an instance that
// restarted itself: told from any other by the settings folder in their environment.
class ProgramInstances {
public:
    ProgramInstances(const QString& program, const QString& settingsFolder)
        : m_program(QFileInfo(program).canonicalFilePath()),
          m_marker(QStringLiteral("XDG_CONFIG_HOME=%1").arg(settingsFolder).toLocal8Bit())
    {
    }
    ~ProgramInstances() { endAll(); }
    ProgramInstances(const ProgramInstances&) = delete;
    ProgramInstances& operator=(const ProgramInstances&) = delete;

    QList<qint64> running() const
    {
        QList<qint64> found;
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool number = false;
            const qint64 pid = entry.toLongLong(&number);
            if (number && isInstance(pid))
                found << pid;
        }
        return found;
    }
    bool isRunning(qint64 pid) const { return isInstance(pid); }
    void endAll()
    {
        for (const qint64 pid : running()) {
            ::kill(pid_t(pid), SIGTERM);
            QElapsedTimer waited;
            waited.start();
            while (isInstance(pid) && waited.elapsed() < 10000)
                QThread::msleep(50);
            if (isInstance(pid))
                ::kill(pid_t(pid), SIGKILL);
        }
    }

private:
    bool isInstance(qint64 pid) const
    {
        const QString folder = QStringLiteral("/proc/%1").arg(pid);
        if (QFileInfo(folder + QStringLiteral("/exe")).canonicalFilePath() != m_program)
            return false;
        QFile environment(folder + QStringLiteral("/environ"));
        return environment.open(QIODevice::ReadOnly) && environment.readAll().split('\0').contains(m_marker);
    }

    QString m_program;
    QByteArray m_marker;
};

// What the display unit showed: how often a live-score record came, how often "nothing to
// do" (1001), and for each score the number of times it came on screen (a run of records
// showing it in its event's place counts once).
class UnitScreen {
public:
    void see(const QJsonObject& record)
    {
        const int command = record[QStringLiteral("command")].toInt();
        if (command == 1001)
            ++nothingToDo;
        if (command != 1018)
            return;
        ++liveScoreRecords;
        const QJsonArray scores =
            record[QStringLiteral("clubdata")].toArray().at(0).toObject()[QStringLiteral("scores")].toArray();
        for (qsizetype place = 0; place < scores.size(); ++place) {
            const QJsonObject score = scores.at(place).toObject();
            const QString shown = score[QStringLiteral("flg")].toBool()
                                      ? key(int(place) + 1, score[QStringLiteral("num")].toInt(),
                                            score[QStringLiteral("score")].toDouble())
                                      : QString();
            QString& last = m_lastShown[place];
            if (shown != last && !shown.isEmpty())
                ++m_cameOnScreen[shown];
            last = shown;
        }
    }
    int timesShown(const PostedScore& score) const
    {
        const auto found = m_cameOnScreen.find(key(score.event, score.num, score.score));
        return found == m_cameOnScreen.end() ? 0 : found->second;
    }
    bool showedAll(const std::vector<PostedScore>& scores) const
    {
        return std::all_of(scores.cbegin(), scores.cend(),
                           [this](const PostedScore& score) { return timesShown(score) > 0; });
    }

    int nothingToDo = 0;
    int liveScoreRecords = 0;

private:
    static QString key(int event, int num, double score)
    {
        return QStringLiteral("event %1: %2 %3").arg(event).arg(num).arg(formatScore(score));
    }

    std::map<qsizetype, QString> m_lastShown;
    std::map<QString, int> m_cameOnScreen;
};

// Seconds since the test began, printed as the outage goes on.
class Timeline {
public:
    Timeline() { m_clock.start(); }
    qint64 elapsedMs() const { return m_clock.elapsed(); }
    void mark(const std::string& what) const
    {
        std::cout << "[ outage   ] " << QString::number(m_clock.elapsed() / 1000.0, 'f', 1).toStdString() << " s  "
                  << what << std::endl;
    }

private:
    QElapsedTimer m_clock;
};

std::vector<PostedScore> post(const DatabaseTarget& meet, quint64 seed, int count)
{
    const auto db = Database::open(meet);
    ScoringSimulator scoring(*db, SimulationOptions{SmallClubMeet::ClubMeet, QStringLiteral("1"), seed});
    std::vector<PostedScore> posted;
    for (int i = 0; i < count; ++i)
        posted.push_back(scoring.postNext());
    return posted;
}

// How many marks of this program each queue row has.
std::map<qint64, int> marks(const DatabaseTarget& meet)
{
    const auto db = Database::open(meet);
    std::map<qint64, int> marked;
    ResultSet rows = db->query(
        QStringLiteral("select DataID from QueueDone where AppID = %1").arg(ScoreQueueStatements::ApplicationID));
    while (rows.next())
        ++marked[rows.integer(0)];
    return marked;
}

std::string fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

} // namespace

TEST(UnattendedOutage, AfterTheServerIsBackNewScoresReachTheUnitEachOnceWithoutAClick)
{
    if (PrivatePostgres::serverPrograms().isEmpty())
        GTEST_SKIP() << "PostgreSQL's server programs are not installed here (/usr/lib/postgresql/*/bin)";
    const qint64 outageMs = qEnvironmentVariableIntValue("LUMIVANE_OUTAGE_SECONDS") * 1000LL;
    const Timeline timeline;

    PrivatePostgres server;
    ASSERT_TRUE(server.isReady()) << server.problem().toStdString();
    ASSERT_TRUE(server.start()) << server.log(QStringLiteral("pg_ctl")).toStdString();
    const ScopedEnvironment user("PGUSER", server.user().toLocal8Bit());
    const ScopedEnvironment passwords("PGPASSFILE", QFile::encodeName(server.passwordFile()));
    const DatabaseTarget meet = server.database(QStringLiteral("kestrova"));
    {
        const auto db = Database::create(meet);
        SchemaCreator(*db).createMeetDatabase(schemaVersion());
        SmallClubMeet::build(*db, 3);
    }

    SettingsSandbox settings;
    ServerList servers(SettingsKey::kestrova());
    servers.save({{QStringLiteral("Outage Meet"),
                   {},
                   QStringLiteral("127.0.0.1:%1").arg(server.port()),
                   QStringLiteral("LAN / WAN")}});
    servers.setSelectedServer(QStringLiteral("Outage Meet"));
    const quint16 httpPort = freePort(QAbstractSocket::TcpSocket);
    SettingsKey options = SettingsKey::lumivane().subKey(QStringLiteral("Options"));
    options.writeString(QStringLiteral("HttpPort"), QString::number(httpPort));
    options.writeString(QStringLiteral("UdpPort"), QString::number(freePort(QAbstractSocket::UdpSocket)));
    // A score's hold ends before the next round: every round takes the next score of each event.
    options.writeString(QStringLiteral("RefreshInterval"), QStringLiteral("1"));

    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/lumivane");
    ProgramInstances instances(program, settings.folder());
    QTemporaryDir logs;
    const QString log = logs.filePath(QStringLiteral("lumivane.log"));
    QProcess first;
    QProcessEnvironment environment = server.clientEnvironment(QProcessEnvironment::systemEnvironment());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settings.folder());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), logs.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    first.setProcessEnvironment(environment);
    // A file, not a pipe: the successor inherits it and outlives this process object.
    first.setProcessChannelMode(QProcess::MergedChannels);
    first.setStandardOutputFile(log, QIODevice::Append);
    first.start(program, {QStringLiteral("--start"), QStringLiteral("--primary-session"), QStringLiteral("1")});
    ASSERT_TRUE(first.waitForStarted());

    UnitScreen screen;
    const auto watching = [&screen](const std::function<bool()>& until) {
        return [&screen, until](const QJsonObject& record) {
            screen.see(record);
            return until();
        };
    };
    RunningUnitSim unit({QStringLiteral("--server"), QStringLiteral("127.0.0.1:%1").arg(httpPort),
                         QStringLiteral("--id"), QStringLiteral("F1"), QStringLiteral("--interval"),
                         QStringLiteral("0.2")});
    const auto report = [&] { return unit.report() + "\nlumivane: " + fileText(log); };

    ASSERT_TRUE(unit.waitFor(watching([&] { return screen.liveScoreRecords > 0; }))) << report();
    timeline.mark("generator started, unit polling");
    const std::vector<PostedScore> before = post(meet, 1, 2);
    ASSERT_TRUE(unit.waitFor(watching([&] { return screen.showedAll(before); }))) << report();
    timeline.mark("scores posted before the outage shown");

    ASSERT_TRUE(server.stop()) << server.log(QStringLiteral("pg_ctl")).toStdString();
    const qint64 stoppedAt = timeline.elapsedMs();
    timeline.mark("server stopped");
    // The lost connection, its message closing by itself after 15 s, a successor started
    // with --start, and the end of this instance.
    ASSERT_TRUE(unit.waitFor(watching([&] { return first.state() == QProcess::NotRunning; }), 90s)) << report();
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    timeline.mark("first instance ended");
    QList<qint64> successors;
    ASSERT_TRUE(serveUntil([&] { return (successors = instances.running()).size() == 1; }, 10s))
        << successors.size() << " instances\n"
        << report();
    const qint64 successor = successors.first();
    const qint64 successorSeenAt = timeline.elapsedMs();
    const int nothingToDoBefore = screen.nothingToDo;
    ASSERT_TRUE(unit.waitFor(watching([&] { return screen.nothingToDo > nothingToDoBefore; }))) << report();
    timeline.mark("successor answers the unit (1001) while the server is away");
    const qint64 backAt = std::max(stoppedAt + outageMs, successorSeenAt + SuccessorWaitsMs);
    unit.waitFor(watching([] { return false; }),
                 std::chrono::milliseconds(std::max<qint64>(backAt - timeline.elapsedMs(), 0)));
    EXPECT_TRUE(instances.isRunning(successor)) << "the successor waits, it does not end";
    EXPECT_GT(screen.nothingToDo, nothingToDoBefore + 1) << "answered throughout the wait";

    ASSERT_TRUE(server.start()) << server.log(QStringLiteral("pg_ctl")).toStdString();
    timeline.mark("server back; the successor answered the unit " + std::to_string(screen.nothingToDo)
                  + " times meanwhile");
    const int liveRecordsBefore = screen.liveScoreRecords;
    const std::vector<PostedScore> after = post(meet, 2, 4);
    ASSERT_TRUE(unit.waitFor(watching([&] { return screen.liveScoreRecords > liveRecordsBefore; }), 120s)) << report();
    timeline.mark("successor connected, generator started");
    ASSERT_TRUE(unit.waitFor(watching([&] { return screen.showedAll(after); }), 120s)) << report();
    timeline.mark("every score posted after the outage shown");

    std::vector<PostedScore> all = before;
    all.insert(all.end(), after.begin(), after.end());
    const std::map<qint64, int> marked = marks(meet);
    for (const PostedScore& score : all) {
        EXPECT_EQ(screen.timesShown(score), 1) << "event " << score.event << " num " << score.num;
        EXPECT_EQ(marked.count(score.dataId) ? marked.at(score.dataId) : 0, 1) << "row " << score.dataId;
    }
    EXPECT_TRUE(instances.isRunning(successor));
    EXPECT_TRUE(unit.stop()) << report();

    // Both instances wrote into the one venue log (the first one's end may come after the
    // successor's start: it is left out, as are the successor's waits but for one).
    const QStringList told = {"program.start", "program.unattended-start", "database.connected",
                              "database.lost", "program.restart",          "program.unattended-retry"};
    QStringList kinds;
    QList<qint64> pids;
    QStringList primarySessions;
    LogReader(LogFolder(logs.filePath(QStringLiteral("data/Ondrevik Systems/Lumivane/logs"))))
        .read({}, [&](LogEntry&& entry) {
            if (!told.contains(entry.kind) || (!kinds.isEmpty() && kinds.last() == entry.kind))
                return;
            kinds << entry.kind;
            if (entry.kind == QLatin1String("program.start"))
                pids << entry.fields.value(QStringLiteral("pid")).toInteger();
            if (entry.kind == QLatin1String("program.unattended-start"))
                primarySessions << entry.fields.value(QStringLiteral("primarySession")).toString();
        });
    EXPECT_EQ(kinds, (QStringList{"program.start", "program.unattended-start", "database.connected", "database.lost",
                                  "program.restart", "program.start", "program.unattended-start",
                                  "program.unattended-retry", "database.connected"}))
        << report();
    EXPECT_EQ(pids.value(1), successor) << "the second start is the successor's";
    EXPECT_EQ(primarySessions, (QStringList{"1", "1"})) << "the successor resumes on the session asked for";
}
