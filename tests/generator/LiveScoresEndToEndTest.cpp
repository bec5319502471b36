// The demo meet scored by the scoring simulator while the generator polls: every score of
// the chosen session reaches its slot once, in posting order, and is marked once.
#include "DemoMeetSeeder.h"
#include "FakeClock.h"
#include "FakePollingView.h"
#include "ScoringSimulator.h"
#include "ScratchDatabase.h"

#include "generator/GeneratorStart.h"
#include "generator/ScoreQueuePoller.h"
#include "ui/main/SharedState.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

namespace {

// Runs the whole path from posted score to shown row, once for each engine that testEngines()
// lists. Two simulators post into one scratch database, one for the session the generator was
// started with and one for another session. The poller reads the queue on a fake clock and writes
// to a fake view, which records its rows. GeneratorStart runs first, because the view and the
// poller are then set up from the same SharedState.
class LiveScoresEndToEnd : public ::testing::TestWithParam<SqlEngine> {};

QSet<qint64> marked(Database& db)
{
    QSet<qint64> ids;
    ResultSet rows = db.query(QStringLiteral("select DataID from QueueDone where AppID = 3"));
    while (rows.next())
        ids << rows.integer(0);
    return ids;
}

} // namespace

TEST_P(LiveScoresEndToEnd, EveryScoreOfTheChosenSessionIsShownOnceInOrderAndMarkedOnce)
{
    ScratchDatabase scratch(GetParam());
    const auto db = scratch.createMeetSchema();
    DemoMeetSeeder(*db).seed();
    const QString chosen = QStringLiteral("1");

    SharedState state;
    state.settings.RefreshInterval = 8;
    const StartRequest start{
        DemoMeetSeeder::ClubMeet, false, {GeneratorRequest{DemoMeetSeeder::WomenGroup, chosen}, GeneratorRequest{}}};
    ASSERT_FALSE(GeneratorStart(*db, state.liveScores).run(start).has_value());

    FakeClock clock;
    FakePollingView view;
    view.selected.meetId = DemoMeetSeeder::ClubMeet;
    view.selected.generators[0] = {DemoMeetSeeder::WomenGroup, state.liveScores.headings[0].NumEvents};
    view.sessionTexts[0] = {chosen};
    ScoreQueuePoller poller(state.liveScores, state.settings, clock, view);

    ScoringSimulator chosenSession(*db, SimulationOptions{DemoMeetSeeder::ClubMeet, chosen, 5});
    ScoringSimulator otherSession(*db, SimulationOptions{DemoMeetSeeder::ClubMeet, QStringLiteral("2"), 6});
    QMap<int, QStringList> posted; // per event: competitor and score as the boxes show them
    QSet<qint64> postedIds;
    QSet<qint64> otherIds;
    const auto runRound = [&] {
        // The clock moves only here, so the rounds need no real waiting.
        poller.runRound(*db);
        clock.advance(4000);
    };
    // Sixty rounds post 120 scores of the chosen session with 60 of the other mixed in between.
    for (int round = 0; round < 60; ++round) {
        for (int i = 0; i < 2; ++i) {
            const PostedScore score = chosenSession.postNext();
            const ScoreRowText row = ScoreRowText::forScore(score.num, score.score, 0);
            posted[score.event] << row.comp + QLatin1Char(' ') + row.score;
            postedIds << score.dataId;
        }
        otherIds << otherSession.postNext().dataId;
        runRound();
    }
    // Posting has ended; polling goes on until the marks equal the posted ids. The limit of 1000
    // turns a missing or extra mark into a failed expectation below instead of an endless loop.
    for (int round = 0; round < 1000 && marked(*db) != postedIds; ++round)
        runRound();

    QMap<int, QStringList> shown;
    for (const FakePollingView::Written& written : view.written) {
        ASSERT_EQ(written.generator, 1);
        // Empty rows carry no score, so they stay out of the comparison.
        if (!written.row.isEmpty())
            shown[written.event] << written.row.comp + QLatin1Char(' ') + written.row.score;
    }
    EXPECT_EQ(posted.size(), 4);
    // The lists compare by order and length, so a score shown twice or out of turn within its
    // event fails here.
    EXPECT_EQ(shown, posted);
    EXPECT_EQ(marked(*db), postedIds);
    EXPECT_FALSE(marked(*db).intersects(otherIds));
}

INSTANTIATE_TEST_SUITE_P(Engines, LiveScoresEndToEnd, ::testing::ValuesIn(testEngines()),
                         [](const auto& info) { return engineName(info.param); });
