// Times one full polling round (two generators, six events each) against a score queue of
// 100,000 rows of which all but a handful per polled event are already marked as taken,
// on SQLite and (with LUMIVANE_TEST_PG set) on PostgreSQL, and prints the query plan of
// one event's poll. Usage: polling_bench [rows] [rounds]
#include "FakeClock.h"
#include "FakePollingView.h"
#include "MeetBuilder.h"
#include "ScratchDatabase.h"

#include "generator/ScoreQueuePoller.h"
#include "generator/ScoreQueueStatements.h"
#include "ui/SharedState.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <optional>

using namespace lumivane;
using namespace lumivane::test;

namespace {

constexpr int Waiting = 5; // unmarked rows per polled event
const SessionTexts Generator1Sessions{QStringLiteral("1")};
const SessionTexts Generator2Sessions{QStringLiteral("2")};

// How the queue's rows came about: meets one after another, each session's scores posted
// together while all events of both groups run at once. The polled sessions are session 1
// (generator 1, group 1) and session 2 (generator 2, group 2) of meet 1.
struct Layout {
    const char* name;
    int meets;
    int sessions; // per meet
};

void createMeet(Database& db, const Layout& layout)
{
    MeetBuilder meet(db);
    const QStringList events{QStringLiteral("E1"), QStringLiteral("E2"), QStringLiteral("E3"),
                             QStringLiteral("E4"), QStringLiteral("E5"), QStringLiteral("E6")};
    meet.eventGroup(1, QStringLiteral("Women"), events).eventGroup(2, QStringLiteral("Men"), events);
    for (int m = 1; m <= layout.meets; ++m) {
        meet.meet(m, QStringLiteral("Meet %1").arg(m), 1);
        for (int s = 1; s <= layout.sessions; ++s)
            meet.session(m, QString::number(s), QStringLiteral("Session %1").arg(s), 1);
    }
    meet.scoreApp(2, QStringLiteral("Web Results")).scoreApp(3, QStringLiteral("Lumivane"));
}

void fillQueue(Database& db, int rows, const Layout& layout)
{
    const int perSession = std::max(1, rows / (layout.meets * layout.sessions));
    const QString postedAt =
        db.dialect().isPostgres()
            ? QStringLiteral("timestamp '2025-01-01 08:00:00' + n * interval '1 second'")
            : QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', '2025-01-01 08:00:00', '+' || n || ' seconds')");
    SqlText sql;
    sql << QStringLiteral("insert into ScoreQueue (MeetID, EventID, Event, Session, DT, Num, %1, Score, FName, LName)")
               .arg(SqlDialect::name(QStringLiteral("Level")))
        << QStringLiteral("with recursive seq(n) as (select 1 union all select n + 1 from seq where n < %1)").arg(rows)
        << QStringLiteral("select (n - 1) / %1 % %2 + 1, (n - 1) / 6 % 2 + 1, (n - 1) % 6 + 1,")
               .arg(perSession * layout.sessions)
               .arg(layout.meets)
        << QStringLiteral("cast((n - 1) / %1 % %2 + 1 as varchar(3)),").arg(perSession).arg(layout.sessions)
        << postedAt + QStringLiteral(", n % 1000 + 100, '4', 9.5, 'First', 'Last'") << QStringLiteral("from seq");
    db.exec(sql);

    db.exec(QStringLiteral("insert into QueueDone (AppID, DataID) select 2, DataID from ScoreQueue"));
    db.exec(QStringLiteral("insert into QueueDone (AppID, DataID) select 3, DataID from ScoreQueue"));
    // What the server's own maintenance does to a table that has taken many rows.
    const QString maintain =
        db.dialect().isPostgres() ? QStringLiteral("vacuum analyze %1") : QStringLiteral("analyze %1");
    db.exec(maintain.arg(QStringLiteral("ScoreQueue")));
    db.exec(maintain.arg(QStringLiteral("QueueDone")));
}

// The newest rows of each polled event, which the round is to find unmarked.
QList<qint64> waitingRows(Database& db)
{
    QList<qint64> ids;
    for (int group = 1; group <= 2; ++group) {
        for (int event = 1; event <= 6; ++event) {
            ResultSet rows = db.query(QStringLiteral("select DataID from ScoreQueue where MeetID = 1 and EventID = ? "
                                                     "and Event = ? and Session = ? order by DT desc limit %1")
                                          .arg(Waiting),
                                      {group, event, QString::number(group)});
            while (rows.next())
                ids << rows.integer(0);
        }
    }
    return ids;
}

void unmark(Database& db, const QList<qint64>& ids)
{
    QStringList list;
    for (qint64 id : ids)
        list << QString::number(id);
    db.exec(
        QStringLiteral("delete from QueueDone where AppID = 3 and DataID in (%1)").arg(list.join(QLatin1Char(','))));
}

void printPlan(Database& db, const char* name, const SessionTexts& sessions)
{
    SqlText poll = ScoreQueueStatements::poll(db.dialect(), 1, 1, 1, sessions);
    SqlText explain;
    explain << (db.dialect().isPostgres() ? QStringLiteral("explain analyze") : QStringLiteral("explain query plan"));
    for (const QString& line : poll.lines())
        explain << line;
    ResultSet plan = db.query(explain);
    std::printf("  plan of one event's poll, %s:\n", name);
    while (plan.next()) {
        const int detail = plan.hasColumn(QStringLiteral("detail")) ? plan.column(QStringLiteral("detail")) : 0;
        std::printf("    %s\n", qPrintable(plan.text(detail)));
    }
}

struct Figures {
    double min = 0;
    double median = 0;
    double max = 0;
};

Figures figures(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times.front(), times.at(times.size() / 2), times.back()};
}

// Times full rounds (polls and marks) of both generators, each round finding the same
// handful of unmarked rows per event; nullopt when a round did not find them.
std::optional<Figures> timeRounds(Database& db, const QList<qint64>& waiting,
                                  const std::array<SessionTexts, 2>& sessions, int rounds)
{
    SharedState state;
    FakeClock clock;
    FakePollingView view;
    view.selected = PollingSelection{1, {GeneratorChoice{1, 6}, GeneratorChoice{2, 6}}};
    view.sessionTexts = sessions;
    view.dual = true;
    ScoreQueuePoller poller(state.liveScores, state.settings, clock, view);

    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        unmark(db, waiting);
        for (int event = 1; event <= MaxEvents; ++event) {
            for (int generator = 1; generator <= GeneratorCount; ++generator)
                state.liveScores.displaySlots.at(event, generator).ReleaseTick = DisplaySlot::Released;
        }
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
    return figures(times);
}

void benchmark(SqlEngine engine, const Layout& layout, int rows, int rounds)
{
    ScratchDatabase scratch(engine);
    const auto db = scratch.createMeetSchema();
    createMeet(*db, layout);
    QElapsedTimer loading;
    loading.start();
    fillQueue(*db, rows, layout);
    const QList<qint64> waiting = waitingRows(*db);
    std::printf("%s, %s: %d queue rows (%lld ms to load), %lld unmarked in the 12 polled events\n",
                engineName(engine).c_str(), layout.name, rows, qlonglong(loading.elapsed()), qlonglong(waiting.size()));

    const struct {
        const char* name;
        std::array<SessionTexts, 2> sessions;
    } polls[] = {{"sessions chosen", {Generator1Sessions, Generator2Sessions}}, {"no session chosen", {}}};
    for (const auto& poll : polls) {
        const std::optional<Figures> round = timeRounds(*db, waiting, poll.sessions, rounds);
        if (!round) {
            std::printf("  %s: a round did not find the waiting scores\n", poll.name);
            continue;
        }
        std::printf("  one round of 12 events, %s: min %.2f ms, median %.2f ms, max %.2f ms over %d rounds"
                    " (target < 25 ms)\n",
                    poll.name, round->min, round->median, round->max, rounds);
    }
    for (const auto& poll : polls)
        printPlan(*db, poll.name, poll.sessions[0]);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1000, QString::fromLocal8Bit(argv[1]).toInt()) : 100000;
    const int rounds = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 30;
    const Layout layouts[] = {{"a season of 10 meets of 10 sessions", 10, 10},
                              {"one meet of 100 sessions", 1, 100},
                              {"one meet of 4 sessions of 25,000 scores (stress)", 1, 4}};
    try {
        for (SqlEngine engine : availableEngines()) {
            for (const Layout& layout : layouts)
                benchmark(engine, layout, rows, rounds);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "polling_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
