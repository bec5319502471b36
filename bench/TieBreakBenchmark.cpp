// Prints how long the results computation's database work takes for a large meet: the copy
// of its gymnasts into the working database, then an event, all-around and team ranking.
// SQLite always; PostgreSQL as well when LUMIVANE_TEST_PG names a test database.
#include "DeterministicRandom.h"
#include "MeetBuilder.h"
#include "ScratchDatabase.h"

#include "core/ScoreFormat.h"
#include "tiebreak/IndividualRanking.h"
#include "tiebreak/LocalGymnastCopy.h"
#include "tiebreak/TeamRanking.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

using namespace lumivane;
using namespace lumivane::test;

namespace {

constexpr int Meet = 1;
constexpr int Group = 1;
constexpr int Gymnasts = 3000;
constexpr int Gyms = 40;
// Seven runs put the median at index 7 / 2 = 3, with three runs on either side of it.
constexpr int Runs = 7;

// A meet as the scoring program leaves it after the last rotation: judges' scores, start
// values, running orders, times and flags on all six events.
void seedMeet(Database& db)
{
    MeetBuilder meet(db);
    // Groups thousands of inserts into one commit, which keeps seeding short. It isn't part of any
    // timing, as measure is called only after seedMeet returns.
    Transaction transaction(db);
    meet.eventGroup(Group, QStringLiteral("Men"), {"FX", "PH", "SR", "VT", "PB", "HB"}, 4);
    const QStringList levels{QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10")};
    for (const QString& level : levels)
        meet.level(Group, level);
    meet.meet(Meet, QStringLiteral("State Championships"), Group);
    for (int session = 1; session <= 6; ++session)
        meet.session(Meet, QString::number(session), QStringLiteral("Session %1").arg(session), Group);
    // A constant seed gives each engine's meet the same starting point. All draws come from this
    // one generator, so a new or moved draw alters the data that follows it.
    DeterministicRandom random(3000);
    for (int gym = 1; gym <= Gyms; ++gym) {
        meet.gym(gym, QStringLiteral("Gym %1").arg(gym));
        meet.attend(Meet, gym, random.chance(0.2) ? -0.5 : 0.0);
    }
    const QDateTime start(QDate(2025, 3, 8), QTime(9, 0));
    for (int num = 1; num <= Gymnasts; ++num) {
        MeetBuilder::Columns columns{{"First_Name", QStringLiteral("First%1").arg(num)},
                                     {"Last_Name", QStringLiteral("O'Last%1").arg(num)},
                                     {"Birthday", QDate(2008, 1, 1).addDays(random.between(0, 2000))},
                                     {"USAG", QString::number(100000 + num)},
                                     {"Team1", QStringLiteral("T%1").arg(random.between(1, 9))},
                                     {"USCitizen", random.chance(0.95)},
                                     {"Squad", QStringLiteral("A")},
                                     {"Order", num % 30},
                                     {"Hometown", QStringLiteral("Springfield")},
                                     {"Country", QStringLiteral("USA")},
                                     {"AAFlag", random.chance(0.5)}};
        double allAround = 0.0;
        for (int k = 1; k <= 6; ++k) {
            const double startValue = 4.0 + 0.1 * random.between(0, 20);
            double judged = 0.0;
            for (int judge = 1; judge <= 4; ++judge) {
                // Judges' scores start at 8.0 and rise in steps of 0.05, so a draw of 30 gives
                // 9.5. Such a coarse grid makes equal finals among 3,000 gymnasts common, which
                // gives the tie-breaking work to do.
                const double score = 8.0 + 0.05 * random.between(0, 40);
                columns.insert(QStringLiteral("E%1S%2").arg(k).arg(judge), score);
                judged += score;
            }
            const double final = roundScore(judged / 4.0);
            columns.insert(QStringLiteral("E%1Adj").arg(k), 0.0);
            columns.insert(QStringLiteral("E%1Final").arg(k), final);
            columns.insert(QStringLiteral("E%1Start").arg(k), startValue);
            // The part of the final above the start value: a final of 9.125 with a start value of
            // 5.0 leaves 4.125, which is then rounded.
            columns.insert(QStringLiteral("E%1BScore").arg(k), roundScore(final - startValue));
            columns.insert(QStringLiteral("E%1Flag").arg(k), random.chance(0.7));
            columns.insert(QStringLiteral("E%1Order").arg(k), random.between(1, 60));
            columns.insert(QStringLiteral("E%1Status").arg(k), QStringLiteral("Done"));
            // Save times fall in 300 different minutes, so gymnasts 2 and 302 share 09:02:01 on
            // event 1 and time alone cannot tell them apart.
            columns.insert(QStringLiteral("E%1SaveTime").arg(k), start.addSecs(60 * (num % 300) + k));
            // The total is rounded at every step, not only at the end, so that residue from binary
            // fractions does not separate equal all-arounds.
            allAround = roundScore(allAround + final);
        }
        columns.insert(QStringLiteral("E7S1"), 9.0);
        // Needs the E4Final that the loop stored, so it cannot move above it.
        columns.insert(QStringLiteral("E7AAFinal"), columns.value(QStringLiteral("E4Final")));
        columns.insert(QStringLiteral("AA"), allAround);
        // As 3 divides 6, a session never mixes levels: sessions 1 and 4 get level 8, 2 and 5
        // level 9, 3 and 6 level 10.
        meet.gymnast(Meet, num, random.between(1, Gyms), Group, levels.at(num % levels.size()),
                     QString::number(num % 6 + 1), columns);
    }
    transaction.commit();
}

// Runs a step several times and prints its best and median time, and the processor time this
// program spent in the best run (on a busy machine the wall-clock figures grow, this one less;
// a PostgreSQL server's own work is not in it).
void measure(const char* step, double targetMs, const std::function<void()>& run)
{
    // Keeps the two clocks of one run together through the sort, so the processor time printed
    // belongs to the fastest run and is not a minimum of its own.
    struct Timing {
        double wallMs;
        double cpuMs;
    };
    std::vector<Timing> timings;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const std::clock_t cpu = std::clock();
        run();
        // Elements in braces are evaluated in order: first the wall time, from nanoseconds to
        // milliseconds, then the processor time, from clock ticks to milliseconds.
        timings.push_back({double(timer.nsecsElapsed()) / 1e6, 1000.0 * double(std::clock() - cpu) / CLOCKS_PER_SEC});
    }
    std::sort(timings.begin(), timings.end(), [](const Timing& a, const Timing& b) { return a.wallMs < b.wallMs; });
    std::printf("  %-28s best %7.1f ms   median %7.1f ms   cpu %7.1f ms   (target under %.0f ms)\n", step,
                timings.front().wallMs, timings[timings.size() / 2].wallMs, timings.front().cpuMs, targetMs);
}

// Follows the path of a results computation: the gymnasts are copied from the meet database into a
// working one, and the rankings then read the copy. The copy therefore has to be measured first,
// as it also supplies the table the later steps need.
void benchmark(SqlEngine engine)
{
    ScratchDatabase scratch(engine);
    const auto meet = scratch.createMeetSchema();
    seedMeet(*meet);
    // A database apart from the meet's. It is declared before the copy that refers to it and so
    // outlives it.
    const auto working = Database::openWorking();
    LocalGymnastCopy copy(*working);
    std::printf("Meet database on %s, %d gymnasts:\n", engineName(engine).c_str(), Gymnasts);

    int copied = 0;
    // All seven runs copy into the same working database, so the later ones meet a table that is
    // already filled. The count kept is that of the last run.
    measure("copy into LVMRGymnasts", 150, [&] { copied = copy.copy(*meet, Meet); });
    // A wrong count is reported but does not stop the benchmark; the ranking times below it would
    // then be for a meet of another size.
    if (copied != Gymnasts)
        std::printf("  copied %d gymnasts instead of %d\n", copied, Gymnasts);

    IndividualRanking individual;
    individual.setDatabase(*working);
    individual.setTableName(LocalGymnastCopy::tableName());
    IndividualRankingRequest event;
    event.meetId = Meet;
    event.eventGroup = Group;
    event.event = 1;
    event.twoScoreEvent = 4;
    event.scoreKeys = true;
    measure("rank event 1", 50, [&] { individual.rank(event); });
    // Starts from a new request instead of the event's, so scoreKeys keeps its default here and
    // the meet, group and two-score event have to be set again.
    IndividualRankingRequest allAround;
    allAround.allAround = true;
    allAround.meetId = Meet;
    allAround.eventGroup = Group;
    allAround.event = -1;
    allAround.twoScoreEvent = 4;
    measure("rank all-around", 50, [&] { individual.rank(allAround); });

    TeamRanking teams;
    teams.setDatabase(*working);
    teams.setTableName(LocalGymnastCopy::tableName());
    // Only the gymnasts were copied, so the teams' attendance is read from the meet database while
    // their scores come from the working one. This step thus depends on both connections.
    teams.setAttendDatabase(*meet);
    teams.setAttendTable(QStringLiteral("Attend"));
    TeamRankingRequest byGym;
    byGym.meetId = Meet;
    byGym.eventGroup = Group;
    byGym.twoScoreEvent = 4;
    byGym.eventCount = 6;
    byGym.scoresToCount = 3;
    byGym.designation = TeamRankingRequest::ByGym;
    measure("rank teams (by gym, 3 count)", 50, [&] { teams.rank(byGym); });
    // The individual ranking was last used for the all-around, so the first number counts its
    // results, not those of event 1.
    std::printf("  ranked %lld gymnasts and %lld teams\n", qlonglong(individual.results().size()),
                qlonglong(teams.teams().size()));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    try {
        // Engines run one after another, each with its own scratch database. The first exception
        // skips the rest and gives exit code 1; slow timings do not.
        for (const SqlEngine engine : availableEngines())
            benchmark(engine);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tiebreak_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
