// What the venue log costs. First the "check" load of 100 keep-alive display units with and
// without a record for every reply (the most phase-two logging of delivered commands could
// add on the thread that builds the replies), runs alternating so that the machine's other
// load falls on both alike; then the bytes of each kind of record as written, and from them
// the log of a busy meet day.
// Usage: log_bench [REQUESTS_PER_CLIENT] [PAIRS]
#include "CheckClients.h"

#include "core/LogKinds.h"
#include "core/VenueLog.h"
#include "core/WallClock.h"
#include "ui/SharedState.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace lumivane;
using namespace lumivane::bench;

namespace {

// Used both for the measured load and for the estimate of the busy day.
constexpr int Units = 100;

// The service of the check benchmarks with one record in the venue log for every reply to
// the main unit, made on the main thread while the reply is built.
class LoggingCheckService : public LoopbackCheckService {
public:
    LoggingCheckService(SharedState& state, EventLog& log) : LoopbackCheckService(state), m_log(log) {}

private:
    // Called through the base class, which hands itself to the desk as the generator's state. The
    // answer is the same as the base's, so the two services differ only in the record.
    bool runningOrPaused() const override
    {
        m_log.record(LogKinds::CommandDelivered, {{"unit", QStringLiteral("F1")},
                                                  {"address", QStringLiteral("127.0.1.17")},
                                                  {"command", 1018},
                                                  {"waitedMs", 0}});
        return true;
    }

    // Not owned: the log must outlive the service.
    EventLog& m_log;
};

// Gives both services the same content, so that their replies cost the same to build. The four
// scores run from 9.2 to 9.5.
void fillLiveScores(SharedState& state)
{
    state.settings.UnitID = QStringLiteral("F1");
    state.liveScores.headings[0].Title = QStringLiteral("1 - Session 1");
    state.liveScores.headings[0].NumEvents = 4;
    const char* events[] = {"Vault", "Bars", "Beam", "Floor"};
    for (int event = 1; event <= 4; ++event) {
        // Names are indexed from 0, while the display slots below count events from 1.
        state.liveScores.headings[0].EventNames.at(std::size_t(event - 1)) = QString::fromLatin1(events[event - 1]);
        DisplaySlot& slot = state.liveScores.displaySlots.at(event, 1);
        slot.Num = 200 + event;
        slot.FName = QStringLiteral("Gymnast");
        slot.LName = QStringLiteral("Number %1").arg(event);
        slot.Score = 9.1 + event / 10.0;
        slot.ReleaseTick = 1000;
    }
}

// Replies per second of one run; negative when a reply failed.
double checkRun(LoopbackCheckService& service, int requestsPerClient)
{
    // No pause and no time limit: each unit calls again as soon as it has its reply, so the
    // service is kept busy throughout.
    const CheckRun run =
        pollFromClients(service.port(), CheckLoad{.clients = Units, .requestsPerClient = requestsPerClient});
    // A failed unit stops calling, which changes the load for the others, so the whole run is
    // given up rather than a rate worked out from it.
    if (run.failures > 0)
        return -1.0;
    // There is one latency per good reply: 100 units with 200 requests each, done in 2 s, make
    // 10,000 replies per second.
    return double(run.latencies.size()) / run.seconds;
}

// Sorts a copy, so the caller's values keep their order. Of an even number it takes the upper of
// the two in the middle: 3 for 1, 2, 3, 4.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// Bytes a line of each kind takes, written by the log itself.
struct RecordSizes {
    double scoreOn = 0, scoreOff = 0, resultScreen = 0, commandQueued = 0, commandDelivered = 0, unitState = 0;
};

// Lets the log write sample records and divides the file sizes by their number. The result depends
// on the length of the sample values, so they should stay close to what a real meet produces.
RecordSizes measureRecordSizes()
{
    SystemWallClock clock;
    const LogFields score{{"generator", 1},
                          {"dataId", 123456},
                          {"meet", 3},
                          {"session", QStringLiteral("2")},
                          {"event", QStringLiteral("Uneven Bars")},
                          {"num", 1214},
                          {"name", QStringLiteral("Annika Vestergaard")},
                          {"score", 9.325}};
    // This record repeats the fields of the score and adds the times; the 64.005 s shown match the
    // two times given.
    const LogFields off = score
                          + LogFields{{"on", QStringLiteral("2024-05-04T14:31:00.000+02:00")},
                                      {"off", QStringLiteral("2024-05-04T14:32:04.005+02:00")},
                                      {"shownSeconds", 64.005},
                                      {"reason", QStringLiteral("replaced")}};
    const LogFields screen{
        {"unit", QStringLiteral("F1")},
        {"title", QStringLiteral("Level 8 Senior - Session 2")},
        {"event", QStringLiteral("All Around")},
        {"request", QStringLiteral("[F1][Level 8 Senior - Session 2][Events][AA][-1][3][][][][][][0][0]"
                                   "[0][1][-1][-1][-1][1.00][0.00][0.00][0.00][0][1][0][0][0]")}};
    const LogFields command{{"unit", QStringLiteral("F1")}, {"command", 1022}};
    const LogFields delivered{{"unit", QStringLiteral("F1")},
                              {"address", QStringLiteral("192.168.10.117")},
                              {"command", 1022},
                              {"waitedMs", 812}};
    const LogFields unit{{"unit", QStringLiteral("F1")},
                         {"address", QStringLiteral("192.168.10.117")},
                         {"intervalMs", 1000},
                         {"silentMs", 2150}};

    // Many records, so that anything written once per file hardly counts: 200 such bytes would add
    // 0.1 byte to a record.
    constexpr int Each = 2000;
    const auto bytesPer = [&](const LogKind& kind, const LogFields& fields) {
        // A folder for each kind, so that the sizes added up below belong to that kind alone; it
        // is deleted when the lambda returns.
        QTemporaryDir one;
        {
            // The inner block ends the log's life before the files are measured, since a writer
            // thread does the writing and could still be behind.
            VenueLog log(LogFolder(one.path()), {}, clock);
            for (int i = 0; i < Each; ++i)
                log.record(kind, fields);
        }
        qint64 bytes = 0;
        for (const LogFileInfo& file : LogFolder(one.path()).files())
            bytes += file.size;
        return double(bytes) / Each;
    };
    RecordSizes sizes;
    sizes.scoreOn = bytesPer(LogKinds::ScoreOn, score);
    sizes.scoreOff = bytesPer(LogKinds::ScoreOff, off);
    sizes.resultScreen = bytesPer(LogKinds::ResultScreen, screen);
    sizes.commandQueued = bytesPer(LogKinds::CommandQueued, command);
    sizes.commandDelivered = bytesPer(LogKinds::CommandDelivered, delivered);
    // One kind stands for all changes of a unit's state in the estimate.
    sizes.unitState = bytesPer(LogKinds::UnitLate, unit);
    return sizes;
}

void printBusyDay(const RecordSizes& sizes)
{
    constexpr double Scores = 10000;
    constexpr double Hours = 10;
    // 10 h of 3600 s, one screen every 10 s: 3600 screens.
    constexpr double ResultScreens = Hours * 3600 / 10; // a result screen every 10 s all day
    constexpr double CountdownSeconds = 3600;           // an hour of countdowns: 1021 every second
    constexpr double UnitChanges = Units * 20.0;        // late, lost, back: 20 a unit
    const double scores = Scores * (sizes.scoreOn + sizes.scoreOff);
    // Each screen is counted as three records: the screen itself, its command queued, and that
    // command delivered once.
    const double screens = ResultScreens * (sizes.resultScreen + sizes.commandQueued + sizes.commandDelivered);
    const double countdown = CountdownSeconds * (sizes.commandQueued + sizes.commandDelivered);
    const double units = UnitChanges * sizes.unitState;
    const double day = scores + screens + countdown + units;
    // 100 units for 36,000 s make 3,600,000 records; at 150 bytes each that would be about 515 MB.
    // It is printed for comparison and is not part of the day's sum.
    const double everyPoll = Units * Hours * 3600 * sizes.commandDelivered;
    const double mb = 1024.0 * 1024.0;
    std::printf("bytes per record: score.on %.0f, score.off %.0f, screen.results %.0f, command.queued %.0f, "
                "command.delivered %.0f, unit state %.0f\n",
                sizes.scoreOn, sizes.scoreOff, sizes.resultScreen, sizes.commandQueued, sizes.commandDelivered,
                sizes.unitState);
    std::printf("busy day (10,000 scores, %d units polling every second for 10 h):\n", Units);
    std::printf("  scores on and off            %7.1f MB\n", scores / mb);
    std::printf("  result screens every 10 s    %7.1f MB (record, queued, delivered)\n", screens / mb);
    std::printf("  an hour of countdowns        %7.1f MB (queued, delivered each second)\n", countdown / mb);
    std::printf("  unit late/lost/back, 20 each %7.1f MB\n", units / mb);
    std::printf("  the day                      %7.1f MB\n", day / mb);
    std::printf("  (a record for every poll instead would add %.0f MB: polls must not each be recorded)\n",
                everyPoll / mb);
}

// Microseconds one record costs the thread that records it (the writer thread does the rest).
double recordingMicroseconds(VenueLog& log)
{
    constexpr int Records = 20000;
    std::vector<double> runs;
    // Several runs with the median taken, so that one disturbed run does not decide the figure.
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < Records; ++i)
            log.record(LogKinds::CommandDelivered, {{"unit", QStringLiteral("F1")},
                                                    {"address", QStringLiteral("127.0.1.17")},
                                                    {"command", 1018},
                                                    {"waitedMs", i}});
        // Nanoseconds to microseconds, then per record: 40 ms for 20,000 records is 2 us each.
        runs.push_back(double(timer.nsecsElapsed()) / 1000.0 / Records);
        // Outside the timed part: lets the writer catch up, so that the next run does not start
        // with the backlog of this one.
        log.waitUntilWritten(60000);
    }
    return median(runs);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Text that is not a number reads as 0 and is raised to the minimum: 10 requests here, 1 pair
    // below.
    const int requestsPerClient = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;

    SharedState plainState;
    fillLiveScores(plainState);
    LoopbackCheckService plain(plainState);

    // Declared before the log, so that the log is destroyed first and the folder is removed only
    // after it.
    QTemporaryDir folder;
    SystemWallClock clock;
    VenueLog log(LogFolder(folder.path()), {}, clock);
    SharedState loggingState;
    fillLiveScores(loggingState);
    LoggingCheckService logging(loggingState, log);
    // Both services stay up for the whole benchmark, each on a port of its own.
    if (plain.port() == 0 || logging.port() == 0) {
        std::fprintf(stderr, "log_bench: could not listen on loopback\n");
        return 1;
    }
    // The results of these two runs are dropped; they only bring both services past their first,
    // slower calls.
    checkRun(plain, 100); // warm-up
    checkRun(logging, 100);

    // Pairs of runs side by side: the ratio of each pair suffers the machine's other load alike.
    std::vector<double> without;
    std::vector<double> with;
    std::vector<double> ratios;
    for (int run = 0; run < runs; ++run) {
        const double a = checkRun(plain, requestsPerClient);
        const double b = checkRun(logging, requestsPerClient);
        // checkRun reports a failed reply as a negative rate, which must not get into the medians
        // or ratios.
        if (a < 0 || b < 0) {
            std::fprintf(stderr, "log_bench: a reply failed\n");
            return 1;
        }
        without.push_back(a);
        with.push_back(b);
        // 9,500 replies/s with the log against 10,000 without gives 0.95, printed as -5.0 %.
        ratios.push_back(b / a);
    }
    // The file sizes are read only after the writer has caught up. They include the records of the
    // warm-up run.
    log.waitUntilWritten(60000);
    qint64 written = 0;
    for (const LogFileInfo& file : log.folder().files())
        written += file.size;
    std::printf("check from %d keep-alive units, %d pairs of runs of %d requests each, medians:\n", Units, runs,
                Units * requestsPerClient);
    std::printf("  without the log            %8.0f replies/s\n", median(without));
    std::printf("  with a record per reply    %8.0f replies/s\n", median(with));
    // The median of the ratios, not the ratio of the two medians above, so it need not agree with
    // them exactly.
    std::printf("  with / without, per pair   %+8.1f %% (pairs from %+.1f %% to %+.1f %%), %.1f MB written\n",
                (median(ratios) - 1.0) * 100.0, (*std::min_element(ratios.begin(), ratios.end()) - 1.0) * 100.0,
                (*std::max_element(ratios.begin(), ratios.end()) - 1.0) * 100.0, double(written) / (1024.0 * 1024.0));
    // Goes into the same log, but after its size was taken, so these records are not in the MB
    // printed above.
    std::printf("recording costs the recording thread %.2f us a record\n", recordingMicroseconds(log));
    printBusyDay(measureRecordSizes());
    return 0;
}
