// The whole way of a live score: the scoring simulator posts to the demo meet, the main
// window's generator takes it, and the real unit-sim, finding the window over loopback,
// prints it in a live-score record.
#include "DemoMeetSeeder.h"
#include "ProgramScene.h"
#include "RunningUnitSim.h"
#include "ScoringSimulator.h"
#include "UnitTestSupport.h"

#include "core/ScoreFormat.h"
#include "ui/main/DisplayUnitAttachment.h"
#include "ui/main/LiveScoreGenerator.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <deque>
#include <map>

using namespace lumivane;
using namespace lumivane::test;

namespace {

// Carries only the engine. The test builds its objects as locals, so they go in reverse order: the
// unit first, then the window, the database last.
class LiveScoresReachUnitSim : public ::testing::TestWithParam<SqlEngine> {};

// A live-score record's events as "num name score", "-" for an empty slot.
QStringList shownScores(const QJsonObject& record)
{
    QStringList shown;
    const QJsonArray scores =
        record[QStringLiteral("clubdata")].toArray().at(0).toObject()[QStringLiteral("scores")].toArray();
    for (const QJsonValue& item : scores) {
        const QJsonObject score = item.toObject();
        // The number goes in first, then name and score in a single arg() call. That call replaces
        // both in one pass, so a percent sign in a name cannot be taken for a place marker.
        shown << (score[QStringLiteral("flg")].toBool()
                      ? QStringLiteral("%1 %2 %3")
                            .arg(score[QStringLiteral("num")].toInt())
                            .arg(score[QStringLiteral("name")].toString(),
                                 formatScore(score[QStringLiteral("score")].toDouble()))
                      : QStringLiteral("-"));
    }
    return shown;
}

// Has to give the same text as shownScores() for the same score, as the two are compared directly.
// Number 12, Jane Doe, becomes "12 J Doe" and then the formatted score.
QString shownScore(const PostedScore& score)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(score.num)
        .arg(score.firstName.left(1), score.lastName, formatScore(score.score));
}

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
    // Keeps the scores of each event in the order they were posted, which is the order the
    // generator is expected to take them.
    std::map<int, std::deque<PostedScore>> queued;
    for (int i = 0; i < 12; ++i) {
        const PostedScore score = scoring.postNext();
        queued[score.event].push_back(score);
    }
    // With fewer than two events the test would not show that one round fills several slots.
    ASSERT_GE(queued.size(), 2u);

    RunningUnitSim unit(window.displayUnits().service().udpPort(), window.displayUnits().service().httpPort());
    const auto showing = [](const QStringList& expected) {
        // The expected list is captured by value, because the predicate is still used after the
        // lambda that made it has returned.
        return [expected](const QJsonObject& record) {
            return record[QStringLiteral("command")].toInt() == 1018 && shownScores(record) == expected;
        };
    };
    // Nothing has been taken yet, so the first record has a dash for each of the four events.
    // Waiting for it makes sure the unit has found the window before the first round.
    ASSERT_TRUE(unit.waitFor(showing(QStringList(events, QStringLiteral("-"))))) << unit.report();
    int printed = 0;
    // Takes as many rounds as the longest queue has scores. If the 12 fall 4, 3, 3 and 2 on the
    // events, the rounds print 4, 4, 3 and 1, and the last one shows one score and three dashes.
    while (printed < 12) {
        window.liveScores().runPollingRound();
        QStringList expected;
        for (int event = 1; event <= events; ++event) {
            // For an event that got no score, operator[] adds an empty queue, which then counts as
            // a dash.
            std::deque<PostedScore>& waiting = queued[event];
            if (waiting.empty()) {
                expected << QStringLiteral("-");
                continue;
            }
            expected << shownScore(waiting.front());
            waiting.pop_front();
            ++printed;
        }
        // The next round starts only once the unit has printed this one. Otherwise a newer record
        // could replace this one before the unit fetched it.
        ASSERT_TRUE(unit.waitFor(showing(expected))) << expected.join(QStringLiteral(" | ")).toStdString() << "\n"
                                                     << unit.report();
    }
    EXPECT_TRUE(unit.stop()) << unit.report();
}

INSTANTIATE_TEST_SUITE_P(Engines, LiveScoresReachUnitSim, ::testing::ValuesIn(testEngines()),
                         [](const auto& info) { return engineName(info.param); });
