// The whole way of a live score: the scoring simulator posts to the demo meet, the main
// window's generator takes it, and the real unit-sim, finding the window over loopback,
// prints it in a live-score record.
#include "DemoMeetSeeder.h"
#include "ProgramScene.h"
#include "ScoringSimulator.h"
#include "UnitTestSupport.h"

#include "core/ScoreFormat.h"
#include "ui/DisplayUnitAttachment.h"
#include "ui/LiveScoreGenerator.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <deque>
#include <map>

using namespace lumivane;
using namespace lumivane::test;

namespace {

class LiveScoresReachUnitSim : public ::testing::TestWithParam<SqlEngine> {};

// A live-score record's events as "num name score", "-" for an empty slot.
QStringList shownScores(const QJsonObject& record)
{
    QStringList shown;
    const QJsonArray scores =
        record[QStringLiteral("clubdata")].toArray().at(0).toObject()[QStringLiteral("scores")].toArray();
    for (const QJsonValue& item : scores) {
        const QJsonObject score = item.toObject();
        shown << (score[QStringLiteral("flg")].toBool()
                      ? QStringLiteral("%1 %2 %3")
                            .arg(score[QStringLiteral("num")].toInt())
                            .arg(score[QStringLiteral("name")].toString(),
                                 formatScore(score[QStringLiteral("score")].toDouble()))
                      : QStringLiteral("-"));
    }
    return shown;
}

QString shownScore(const PostedScore& score)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(score.num)
        .arg(score.firstName.left(1), score.lastName, formatScore(score.score));
}

// unit-sim as a display unit runs it, its output read line by line as it comes.
class RunningUnitSim {
public:
    RunningUnitSim(quint16 udpPort, quint16 httpPort)
    {
        m_process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/unit-sim"),
                        {QStringLiteral("--discover"), QStringLiteral("127.0.0.1"), QStringLiteral("--udp-port"),
                         QString::number(udpPort), QStringLiteral("--server"), QStringLiteral(":%1").arg(httpPort),
                         QStringLiteral("--id"), QStringLiteral("F1"), QStringLiteral("--interval"),
                         QStringLiteral("0.05")});
    }
    ~RunningUnitSim()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Serves the window until unit-sim prints a live-score record showing `expected`.
    bool waitForScores(const QStringList& expected)
    {
        bool seen = false;
        serveUntil(
            [&] {
                m_pending += m_process.readAllStandardOutput();
                for (qsizetype end; !seen && (end = m_pending.indexOf('\n')) >= 0; m_pending.remove(0, end + 1)) {
                    m_lastLine = m_pending.left(end);
                    const QJsonObject record = QJsonDocument::fromJson(m_lastLine).object();
                    seen = record[QStringLiteral("command")].toInt() == 1018 && shownScores(record) == expected;
                }
                return seen || m_process.state() == QProcess::NotRunning;
            },
            std::chrono::seconds(60));
        return seen;
    }
    // Stops it as an operator would; true when it ended cleanly.
    bool stop()
    {
        m_process.terminate();
        return serveUntil([&] { return m_process.state() == QProcess::NotRunning; })
               && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    // What to show when a wait fails: the last line printed and what went to standard error.
    std::string report()
    {
        return "last printed: " + m_lastLine.toStdString() + "\n" + m_process.readAllStandardError().toStdString();
    }

private:
    QProcess m_process;
    QByteArray m_pending;
    QByteArray m_lastLine;
};

} // namespace

TEST_P(LiveScoresReachUnitSim, EveryPostedScoreIsPrintedInALiveScoreRecord)
{
    ScratchDatabase database(GetParam());
    DemoMeetSeeder(*database.createMeetSchema()).seed();
    ProgramScene scene;
    scene.registerServer(database, QStringLiteral("Demo Meet"));
    ASSERT_TRUE(scene.startAndShow());
    MainWindow& window = *scene.window;

    auto* session = scene.control<QComboBox>(QStringLiteral("cboSession1"));
    session->setCurrentIndex(session->findText(QStringLiteral("1")));
    // No hold time: every round the test drives takes the next score of each event.
    window.state().settings.RefreshInterval = 0;
    scene.control<QPushButton>(QStringLiteral("btnScoreStart"))->click();
    window.pollingTimer().stop(); // the rounds are the test's
    const int events = window.state().liveScores.headings[0].NumEvents;
    ASSERT_EQ(events, 4);

    const auto scoringProgram = database.open();
    ScoringSimulator scoring(*scoringProgram, SimulationOptions{DemoMeetSeeder::ClubMeet, QStringLiteral("1"), 7});
    std::map<int, std::deque<PostedScore>> queued;
    for (int i = 0; i < 12; ++i) {
        const PostedScore score = scoring.postNext();
        queued[score.event].push_back(score);
    }
    ASSERT_GE(queued.size(), 2u);

    RunningUnitSim unit(window.displayUnits().service().udpPort(), window.displayUnits().service().httpPort());
    ASSERT_TRUE(unit.waitForScores(QStringList(events, QStringLiteral("-")))) << unit.report();
    int printed = 0;
    while (printed < 12) {
        window.liveScores().runPollingRound();
        QStringList expected;
        for (int event = 1; event <= events; ++event) {
            std::deque<PostedScore>& waiting = queued[event];
            if (waiting.empty()) {
                expected << QStringLiteral("-");
                continue;
            }
            expected << shownScore(waiting.front());
            waiting.pop_front();
            ++printed;
        }
        ASSERT_TRUE(unit.waitForScores(expected)) << expected.join(QStringLiteral(" | ")).toStdString() << "\n"
                                                  << unit.report();
    }
    EXPECT_TRUE(unit.stop()) << unit.report();
}

INSTANTIATE_TEST_SUITE_P(Engines, LiveScoresReachUnitSim, ::testing::ValuesIn(testEngines()),
                         [](const auto& info) { return engineName(info.param); });
