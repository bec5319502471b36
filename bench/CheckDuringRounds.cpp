/*
 * Measures "check" replies while polling rounds and a scoring program work on the same database.
 * Rounds run either from a timer on the calling thread or through a PollingWorker, whose results
 * the poller then applies. Both are set going just before pollFromClients, whose event loop lets
 * them follow one another. A count of finished rounds tells the scoring thread when to post again.
 */
#include "CheckDuringRounds.h"

#include "FakePollingView.h"
#include "QueueFixture.h"

#include "core/MonotonicClock.h"
#include "generator/PollingWorker.h"
#include "generator/ScoreQueuePoller.h"
#include "ui/main/SharedState.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

namespace lumivane::bench {

namespace {

// The scoring program: posts a score to every polled event whenever the rounds have taken
// nearly all it posted, on a connection and thread of its own.
class BackgroundScoring {
public:
    BackgroundScoring(const DatabaseTarget& target, const std::atomic<int>& roundsDone)
        : m_thread([this, target, &roundsDone] { run(target, roundsDone); })
    {
    }
    // The flag must be set before the join, which would otherwise wait for a loop that does not
    // end.
    ~BackgroundScoring()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    void run(const DatabaseTarget& target, const std::atomic<int>& roundsDone)
    {
        // An exception leaving a thread's function would end the whole program; caught here, it
        // only ends the posting.
        try {
            const auto db = Database::open(target);
            ScorePoster poster(*db);
            int posted = 0;
            while (!m_stop) {
                // Keeps two postings ahead: after 5 finished rounds it posts until it has made 7,
                // then waits for the sixth.
                if (posted - roundsDone.load() < 2) {
                    poster.postRound();
                    ++posted;
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
        } catch (const std::exception& error) {
            std::fprintf(stderr, "scoring program: %s\n", error.what());
        }
    }

    // Declared before the thread, so that it is initialised when the thread first reads it.
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

void showSixEvents(SharedState& state)
{
    state.settings.UnitID = QStringLiteral("F1");
    state.settings.RefreshInterval = 0; // every round takes the next score of each event
    state.liveScores.headings[0].NumEvents = 6;
}

} // namespace

ChecksAndRounds checkDuringRounds(const DatabaseTarget& target, RoundPlace place, const CheckLoad& load)
{
    SharedState state;
    showSixEvents(state);
    LoopbackCheckService service(state);
    if (service.port() == 0)
        throw std::runtime_error("could not listen on loopback");

    SteadyClock clock;
    test::FakePollingView view;
    view.selected = PollingSelection{1, {GeneratorChoice{1, 6}, GeneratorChoice{2, 6}}};
    view.dual = true;
    ScoreQueuePoller poller(state.liveScores, state.settings, clock, view);

    ChecksAndRounds figures;
    std::atomic<int> roundsDone = 0;
    const auto db = Database::open(target);
    QTimer rounds;
    // With interval 0 the timer fires each time the event loop comes round, which leaves the loop
    // its turn to answer calls between two rounds.
    rounds.setInterval(0);
    QObject::connect(&rounds, &QTimer::timeout, [&] {
        QElapsedTimer timer;
        timer.start();
        try {
            poller.runRound(*db);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "round: %s\n", error.what());
            rounds.stop();
        }
        // Reached after a failure too, so the failed round adds its time and counts as done.
        figures.rounds.push_back(timer.nsecsElapsed() / 1e6);
        ++roundsDone;
    });

    // Rounds on the polling thread, back to back: each timed from its start until its result
    // has been applied.
    PollingWorker worker;
    bool polling = place == RoundPlace::PollingThread;
    QElapsedTimer roundTimer;
    const auto startRound = [&] {
        // Started before the plan is made, so planning is part of the round's time.
        roundTimer.start();
        worker.runRound(target, poller.nextPlan());
    };
    QObject::connect(&worker, &PollingWorker::roundFinished, [&](const RoundResult& result) {
        try {
            poller.apply(result);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "round: %s\n", error.what());
            polling = false;
        }
        figures.rounds.push_back(roundTimer.nsecsElapsed() / 1e6);
        ++roundsDone;
        // Queued rather than called directly, so that the event loop gets a turn between rounds
        // and the handler does not nest.
        if (polling)
            QMetaObject::invokeMethod(&worker, startRound, Qt::QueuedConnection);
    });

    // Declared after roundsDone, so its destructor joins the thread while the counter still
    // exists. Without rounds the counter stays at 0, and the thread posts twice and then just
    // waits.
    BackgroundScoring scoring(target, roundsDone);
    if (place == RoundPlace::MainThread)
        rounds.start();
    if (polling)
        startRound();
    figures.checks = pollFromClients(service.port(), load);
    rounds.stop();
    polling = false;
    // Ascending order is what percentile() needs, and it puts the longest round last.
    std::sort(figures.rounds.begin(), figures.rounds.end());
    return figures;
}

} // namespace lumivane::bench
