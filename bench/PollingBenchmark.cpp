// Times polling rounds (two generators, six events each) against a score queue of 100,000
// rows of which all but a handful per polled event are already taken, on SQLite and (with
// LUMIVANE_TEST_PG set) on PostgreSQL, and prints the query plans of a round's statements;
// then times the "check" replies display units get while rounds run back to back, on the
// main thread and on the polling thread.
// Usage: polling_bench [rows] [rounds] [check seconds]
#include "CheckDuringRounds.h"
#include "FakeClock.h"
#include "FakePollingView.h"
#include "QueueFixture.h"
#include "ScratchDatabase.h"

#include "generator/ScoreQueuePoller.h"
#include "generator/ScoreQueueStatements.h"
#include "ui/main/SharedState.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <optional>

using namespace lumivane;
using namespace lumivane::bench;
using namespace lumivane::test;

namespace {

constexpr int Waiting = 5; // untaken scores per polled event when a round begins
const SessionTexts Generator1Sessions{QStringLiteral("1")};
const SessionTexts Generator2Sessions{QStringLiteral("2")};

void printPlan(Database& db, const char* name, const SqlText& statement)
{
    SqlText explain;
    explain << (db.dialect().isPostgres() ? QStringLiteral("explain analyze") : QStringLiteral("explain query plan"));
    for (const QString& line : statement.lines())
        explain << line;
    ResultSet plan = db.query(explain);
    std::printf("  plan of %s:\n", name);
    while (plan.next()) {
        const int detail = plan.hasColumn(QStringLiteral("detail")) ? plan.column(QStringLiteral("detail")) : 0;
        std::printf("    %s\n", qPrintable(plan.text(detail)));
    }
}

// The statements of a round after the first: the read of the rows added since the last
// round, and one event's poll of the unmarked rows it knows of.
void printPlans(Database& db)
{
    QList<qint64> keys;
    ResultSet queue = db.query(QStringLiteral("select DataID from ScoreQueue order by DataID"));
    while (queue.next())
        keys << queue.integer(0);
    QueueCoverage coverage;
    coverage.read(keys);
    QList<qint64> unmarked;
    ResultSet event = db.query(
        QStringLiteral("select DataID from ScoreQueue where MeetID = 1 and EventID = 1 and Event = 1 and not exists "
                       "(select DataID from QueueDone where AppID = 3 and QueueDone.DataID = ScoreQueue.DataID)"));
    while (event.next())
        unmarked << event.integer(0);
    printPlan(db, "the read of the rows added since the last round", ScoreQueueStatements::unread(coverage));
    printPlan(db, "one event's poll", ScoreQueueStatements::pollListed(db.dialect(), unmarked, coverage));
}

struct Figures {
    double first = 0; // the first round of a poller, which finds the queue as it is
    double min = 0;
    double median = 0;
    double max = 0;
};

// Times full rounds (polls and marks) of both generators with a fresh poller. Before each
// round the scoring program posts one score to every polled event (not timed), so each
// round takes one score per event and leaves the same number waiting; nullopt when a round
// did not find them.
std::optional<Figures> timeRounds(Database& db, const std::array<SessionTexts, 2>& sessions, int rounds)
{
    SharedState state;
    state.settings.RefreshInterval = 0; // every round polls every event
    FakeClock clock;
    FakePollingView view;
    view.selected = PollingSelection{1, {GeneratorChoice{1, 6}, GeneratorChoice{2, 6}}};
    view.sessionTexts = sessions;
    view.dual = true;
    ScoreQueuePoller poller(state.liveScores, state.settings, clock, view);
    ScorePoster scoring(db);

    std::vector<double> times;
    for (int i = 0; i <= rounds; ++i) {
        scoring.postRound();
        QElapsedTimer timer;
        timer.start();
        poller.runRound(db);
        times.push_back(timer.nsecsElapsed() / 1e6);
        for (int event = 1; event <= MaxEvents; ++event) {
            for (int generator = 1; generator <= GeneratorCount; ++generator) {
                if (view.rows.at(event, generator).waiting != QString::number(Waiting - 1))
                    return std::nullopt;
            }
        }
    }
    const double first = times.front();
    times.erase(times.begin());
    std::sort(times.begin(), times.end());
    return Figures{first, times.front(), times.at(times.size() / 2), times.back()};
}

void printChecks(const char* what, const ChecksAndRounds& figures)
{
    const std::vector<double>& latencies = figures.checks.latencies;
    std::printf("  check %s: p50 %.2f ms, p99 %.2f ms, max %.2f ms over %zu replies (%d failed)", what,
                percentile(latencies, 0.50), percentile(latencies, 0.99), latencies.empty() ? 0.0 : latencies.back(),
                latencies.size(), figures.checks.failures);
    if (!figures.rounds.empty())
        std::printf("; %zu rounds, median %.2f ms, max %.2f ms", figures.rounds.size(), percentile(figures.rounds, 0.5),
                    figures.rounds.back());
    std::printf(" (target p99 < 10 ms)\n");
}

void benchmark(SqlEngine engine, const QueueLayout& layout, int rows, int rounds, int checkSeconds)
{
    ScratchDatabase scratch(engine);
    const auto db = scratch.createMeetSchema();
    QElapsedTimer loading;
    loading.start();
    fillQueue(*db, layout, rows);
    ScorePoster scoring(*db);
    for (int i = 1; i < Waiting; ++i)
        scoring.postRound();
    std::printf("%s, %s: %d queue rows (%lld ms to load), %d untaken in each polled event\n",
                engineName(engine).c_str(), layout.name, rows, qlonglong(loading.elapsed()), Waiting);

    const struct {
        const char* name;
        std::array<SessionTexts, 2> sessions;
    } polls[] = {{"sessions chosen", {Generator1Sessions, Generator2Sessions}}, {"no session chosen", {}}};
    for (const auto& poll : polls) {
        const std::optional<Figures> round = timeRounds(*db, poll.sessions, rounds);
        if (!round) {
            std::printf("  %s: a round did not find the waiting scores\n", poll.name);
            continue;
        }
        std::printf("  one round of 12 events, %s: min %.2f ms, median %.2f ms, max %.2f ms over %d rounds"
                    " (target < 25 ms); the first round %.2f ms\n",
                    poll.name, round->min, round->median, round->max, rounds, round->first);
    }
    printPlans(*db);

    if (layout.meets == 1 && layout.sessions == 100 && checkSeconds > 0) {
        const CheckLoad load{.clients = 10,
                             .requestsPerClient = 1000000,
                             .pause = std::chrono::milliseconds(20),
                             .duration = std::chrono::seconds(checkSeconds)};
        printChecks("from 10 units every 20 ms, no rounds",
                    checkDuringRounds(scratch.target(), RoundPlace::None, load));
        printChecks("while rounds with no session chosen run on the main thread",
                    checkDuringRounds(scratch.target(), RoundPlace::MainThread, load));
        printChecks("while rounds with no session chosen run on the polling thread",
                    checkDuringRounds(scratch.target(), RoundPlace::PollingThread, load));
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1000, QString::fromLocal8Bit(argv[1]).toInt()) : 100000;
    const int rounds = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 30;
    const int checkSeconds = argc > 3 ? std::max(0, QString::fromLocal8Bit(argv[3]).toInt()) : 10;
    const QueueLayout layouts[] = {{"a season of 10 meets of 10 sessions", 10, 10},
                                   {"one meet of 100 sessions", 1, 100},
                                   {"one meet of 4 sessions of 25,000 scores (stress)", 1, 4}};
    try {
        for (SqlEngine engine : availableEngines()) {
            for (const QueueLayout& layout : layouts)
                benchmark(engine, layout, rows, rounds, checkSeconds);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "polling_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
