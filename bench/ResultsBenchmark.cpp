// Prints how long the results of a large meet take: an event, the all-around and the teams of
// a 3,000-gymnast meet, and four such meets combined, each computed completely (read, rank,
// place, rows) and, for where the time goes, the ranking's part alone; then the spectators'
// live document of that meet (six events, the all-around and the teams: eight such results),
// which is made once per change of what the boards show. SQLite always;
// PostgreSQL as well when LUMIVANE_TEST_PG names a test database.
#include "DeterministicRandom.h"
#include "MeetBuilder.h"
#include "ScratchDatabase.h"

#include "core/ScoreFormat.h"
#include "db/SchemaDictionaries.h"
#include "results/LiveFeedDocument.h"
#include "results/ResultComputation.h"
#include "tiebreak/IndividualRanking.h"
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
constexpr int CombinedMeets = 4; // meets 1 ... 4, the same gymnasts with other scores
constexpr int Group = 1;
constexpr int Gymnasts = 3000;
constexpr int Gyms = 40;
// An odd number, so that the median is a real run: index 7 / 2 = 3, the fourth of seven sorted
// timings.
constexpr int Runs = 7;

// A meet as the scoring program leaves it after the last rotation: judges' scores, start
// values, running orders, times and flags on all six events.
void seedMeet(Database& db)
{
    MeetBuilder meet(db);
    // One transaction spans all the inserts; without it each of the thousands of rows would be
    // committed on its own and seeding would take far longer.
    Transaction transaction(db);
    meet.eventGroup(Group, QStringLiteral("Men"), {"FX", "PH", "SR", "VT", "PB", "HB"}, 4);
    const QStringList levels{QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10")};
    for (const QString& level : levels)
        meet.level(Group, level);
    // All four meets are created here, but sessions, attendance and generated gymnasts go to meet
    // 1 only. The gymnasts of meets 2 to 4 are derived from its rows at the end.
    for (int m = 1; m <= CombinedMeets; ++m)
        meet.meet(m, QStringLiteral("State Championships %1").arg(m), Group);
    meet.host(Meet, QStringLiteral("4"));
    for (int session = 1; session <= 6; ++session)
        meet.session(Meet, QString::number(session), QStringLiteral("Session %1").arg(session), Group);
    // The seed is a constant, so each engine's data starts from the same point. One generator
    // serves all the draws, so adding, removing or moving one changes the values drawn after it,
    // and timings no longer compare with earlier ones.
    DeterministicRandom random(3000);
    for (int gym = 1; gym <= Gyms; ++gym) {
        meet.gym(gym, QStringLiteral("Gym %1").arg(gym));
        meet.attend(Meet, gym, random.chance(0.2) ? -0.5 : 0.0);
    }
    const QDateTime start(QDate(2025, 3, 8), QTime(9, 0));
    for (int num = 1; num <= Gymnasts; ++num) {
        // Braced initialisers are evaluated left to right, so the random draws in this list happen
        // in the order written.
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
                const double score = 8.0 + 0.05 * random.between(0, 40);
                columns.insert(QStringLiteral("E%1S%2").arg(k).arg(judge), score);
                judged += score;
            }
            // The final is the mean of the four judges: 8.0, 9.0, 9.5 and 10.0 add up to 36.5 and
            // give 9.125 before roundScore. With a start value of 5.0 the BScore below is what
            // remains, 4.125 before rounding.
            const double final = roundScore(judged / 4.0);
            columns.insert(QStringLiteral("E%1Adj").arg(k), 0.0);
            columns.insert(QStringLiteral("E%1Final").arg(k), final);
            columns.insert(QStringLiteral("E%1Start").arg(k), startValue);
            columns.insert(QStringLiteral("E%1BScore").arg(k), roundScore(final - startValue));
            columns.insert(QStringLiteral("E%1Flag").arg(k), random.chance(0.7));
            columns.insert(QStringLiteral("E%1Order").arg(k), random.between(1, 60));
            columns.insert(QStringLiteral("E%1Status").arg(k), QStringLiteral("Done"));
            // Times repeat every 300 gymnasts, so ten share each one: numbers 1 and 301 both get
            // 09:01:01 on event 1. The k seconds keep one gymnast's six events apart.
            columns.insert(QStringLiteral("E%1SaveTime").arg(k), start.addSecs(60 * (num % 300) + k));
            // Rounding after each addition keeps floating-point residue from building up over the
            // six events, so that totals which should be equal also compare equal.
            allAround = roundScore(allAround + final);
        }
        columns.insert(QStringLiteral("E7S1"), 9.0);
        // Reads back the final stored for event 4, so this has to stay after the loop over the
        // events.
        columns.insert(QStringLiteral("E7AAFinal"), columns.value(QStringLiteral("E4Final")));
        columns.insert(QStringLiteral("AA"), allAround);
        // Levels repeat every 3 gymnasts and sessions every 6, so each session holds a single
        // level: gymnasts 1 and 4 are both level 9, in sessions 2 and 5. Each session gets 500
        // gymnasts.
        meet.gymnast(Meet, num, random.between(1, Gyms), Group, levels.at(num % levels.size()),
                     QString::number(num % 6 + 1), columns);
    }
    // The other meets: the same gymnasts, the all-around and event 1 a little lower.
    QStringList columns, values;
    // Builds the two halves of an insert-select from the field dictionary, so a field added there
    // is copied without a change here. Names and values are appended in step and must stay in the
    // same order.
    for (const FieldDefinition& field : dictionary::gymnasts().fields) {
        const QString name = SqlDialect::name(field.name);
        columns << name;
        // The values keep two markers for the loop below: %1 becomes the new meet's number and %2
        // the modulus. Since arg fills the lowest marker left, MeetID must be among the fields, or
        // the meet number would land in the modulus.
        if (field.name == QLatin1String("MeetID"))
            values << QStringLiteral("%1");
        else if (field.name == QLatin1String("AA") || field.name == QLatin1String("E1Final"))
            values << QStringLiteral("%1 - 0.05 * (Num % %2)").arg(name);
        else
            values << name;
    }
    // AA and E1Final drop by the same amount, so the all-around still matches the sum of its
    // events. For meet 2 the modulus is 5: gymnast 8 loses 0.05 * 3 = 0.15 on both, and gymnast 10
    // loses nothing.
    for (int m = 2; m <= CombinedMeets; ++m)
        db.exec(QStringLiteral("insert into Gymnasts (%1) select %2 from Gymnasts where MeetID = %3")
                    .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")).arg(m).arg(m + 3))
                    .arg(Meet));
    transaction.commit();
}

// Runs a step several times and prints its best and median time, and the processor time this
// program spent in the best run (on a busy machine the wall-clock figures grow, this one less;
// a PostgreSQL server's own work is not in it).
void measure(const char* step, double targetMs, const std::function<void()>& run)
{
    // Wall and processor time of a run stay paired, so sorting by wall time still leaves the best
    // run's own processor time in front.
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
        // The wall clock is read before the processor clock, as braces fix the order. Both end up
        // in milliseconds: 3,500,000 ns becomes 3.5.
        timings.push_back({double(timer.nsecsElapsed()) / 1e6, 1000.0 * double(std::clock() - cpu) / CLOCKS_PER_SEC});
    }
    std::sort(timings.begin(), timings.end(), [](const Timing& a, const Timing& b) { return a.wallMs < b.wallMs; });
    // The target is only printed beside the figures; missing it neither stops the run nor changes
    // the exit code.
    std::printf("  %-28s best %7.1f ms   median %7.1f ms   cpu %7.1f ms   (target under %.0f ms)\n", step,
                timings.front().wallMs, timings[timings.size() / 2].wallMs, timings.front().cpuMs, targetMs);
}

// Meet 1, group 1 (six events, the vault twice), with score-method keys where they apply.
const QString EventRequest =
    QStringLiteral("[Events][Floor][1][1][][][][][][0][0][0][1][-1][-1][-1][1.00][0.00][0.00][0.00][0][4][1][0][0]");
// Differs from EventRequest only in its second and third fields, so the two timings compare the
// same options.
const QString AllAroundRequest =
    QStringLiteral("[Events][AA][-1][1][][][][][][0][0][0][1][-1][-1][-1][1.00][0.00][0.00][0.00][0][4][1][0][0]");
const QString TeamRequest = QStringLiteral("[Team][1][][][][][3][-1][][0][0][0][][0][0][0][1][4][6][0][0]");
// Names meets 1 to 4 where the requests above have 1 and three times -1, and splits the 1.00 into
// 0.40 and three times 0.20. The numbers must match the meets that seedMeet creates.
const QString CombinedRequest =
    QStringLiteral("[Events][AA][-1][1][][][][][][0][0][0][1][2][3][4][0.40][0.20][0.20][0.20][0][4][0][0][0]");

// Seeds a fresh schema on one engine, then times each kind of result twice: the ranking class
// called directly, and the full computation through a request string. The difference is what
// reading, placing and building rows cost.
void benchmark(SqlEngine engine)
{
    ScratchDatabase scratch(engine);
    const auto meet = scratch.createMeetSchema();
    seedMeet(*meet);
    std::printf("Meet database on %s, %d gymnasts a meet:\n", engineName(engine).c_str(), Gymnasts);

    IndividualRanking individual;
    individual.setDatabase(*meet);
    individual.setTableName(QStringLiteral("Gymnasts"));
    IndividualRankingRequest event;
    event.meetId = Meet;
    event.eventGroup = Group;
    event.event = 1;
    // Event 4 is VT, the fourth name given to eventGroup in seedMeet; reordering that list means
    // changing this number too.
    event.twoScoreEvent = 4;
    event.scoreKeys = true;
    measure("  ranking alone", 50, [&] { individual.rank(event); });
    ResultComputation results(*meet);
    measure("event 1 (keys)", 50, [&] { results.computeRows(QStringLiteral("[F1][Event 1]") + EventRequest); });
    // The same ResultComputation handles the next request, so the row count is taken before that
    // runs.
    const qsizetype eventRows = results.rows().size();

    // Copied from the event request so that the score keys and the two-score event stay the same;
    // only the fields that select the all-around change.
    IndividualRankingRequest allAround = event;
    allAround.allAround = true;
    allAround.event = -1;
    measure("  ranking alone", 50, [&] { individual.rank(allAround); });
    measure("all-around (keys)", 50, [&] { results.computeRows(QStringLiteral("[F1][AA]") + AllAroundRequest); });
    const qsizetype allAroundRows = results.rows().size();

    TeamRanking teams;
    teams.setDatabase(*meet);
    teams.setTableName(QStringLiteral("Gymnasts"));
    teams.setAttendDatabase(*meet);
    teams.setAttendTable(QStringLiteral("Attend"));
    TeamRankingRequest byGym;
    byGym.meetId = Meet;
    byGym.eventGroup = Group;
    byGym.twoScoreEvent = 4;
    byGym.eventCount = 6;
    byGym.scoresToCount = 3;
    measure("  ranking alone", 50, [&] { teams.rank(byGym); });
    measure("teams (by gym, 3 count)", 50, [&] { results.computeRows(QStringLiteral("[F1][Teams]") + TeamRequest); });
    const qsizetype teamRows = results.rows().size();

    measure("4 meets combined (AA)", 100,
            [&] { results.computeRows(QStringLiteral("[F1][Combined]") + CombinedRequest); });
    std::printf("  rows: event %lld, all-around %lld, teams %lld, combined %lld\n", qlonglong(eventRows),
                qlonglong(allAroundRows), qlonglong(teamRows), qlonglong(results.rows().size()));

    // The snapshot is put together by hand, as no generator runs here. Its scores name gymnast 1
    // as seeded, but the 9.5 is a fixed figure, not read from the database.
    LiveSession scored;
    scored.title = QStringLiteral("State Championships");
    scored.meetId = Meet;
    scored.eventGroup = Group;
    for (const char* name : {"FX", "PH", "SR", "VT", "PB", "HB"})
        scored.events << LiveEvent{QString::fromLatin1(name), LiveScore{1, QStringLiteral("F O'Last1"), 9.5}, {}};
    LiveSnapshot snapshot;
    snapshot.generator = LiveSnapshot::Generator::Running;
    snapshot.sessions = {scored};
    snapshot.changed = QDateTime::currentDateTimeUtc();
    TeamOptions teamOptions;
    teamOptions.scoresToCount = 3;
    // Gets a plain pointer while meet keeps ownership. Being declared later, the document is
    // destroyed before the database it points to.
    LiveFeedDocument document(meet.get(), teamOptions);
    qsizetype bytes = 0;
    // The target allows 50 ms for each of the eight results, 400 ms in all. The size is stored
    // from inside the step, so the line below prints that of the last run.
    measure("spectators' document", 8 * 50, [&] { bytes = document.build(snapshot).size(); });
    std::printf("  spectators' document: %lld bytes, once per change\n", qlonglong(bytes));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    try {
        // An exception from one engine ends the whole program with exit code 1, and engines after
        // it are not measured.
        for (const SqlEngine engine : availableEngines())
            benchmark(engine);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "results_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
