// What the venue log costs. First the "check" load of 100 keep-alive display units with and
// without a record for every reply (the most phase-two logging of delivered commands could
// add on the thread that builds the replies), runs alternating so that the machine's other
// load falls on both alike; then the bytes of each kind of record as written, and from them
// the log of a busy meet day.
// Usage: log_bench [REQUESTS_PER_RUN] [RUNS]
#include "CheckClients.h"

#include "core/LogKinds.h"
#include "core/VenueLog.h"
#include "core/WallClock.h"
#include "ui/SharedState.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace lumivane;
using namespace lumivane::bench;

namespace {

constexpr int Units = 100;

// The service of the check benchmarks with one record in the venue log for every reply to
// the main unit, made on the main thread while the reply is built.
class LoggingCheckService : public LoopbackCheckService {
public:
    LoggingCheckService(SharedState& state, EventLog& log) : LoopbackCheckService(state), m_log(log) {}

private:
    bool runningOrPaused() const override
    {
        m_log.record(LogKinds::CommandDelivered, {{QStringLiteral("unit"), QStringLiteral("F1")},
                                                  {QStringLiteral("address"), QStringLiteral("127.0.1.17")},
                                                  {QStringLiteral("command"), 1018},
                                                  {QStringLiteral("waitedMs"), 0}});
        return true;
    }

    EventLog& m_log;
};

void fillLiveScores(SharedState& state)
{
    state.settings.UnitID = QStringLiteral("F1");
    state.liveScores.headings[0].Title = QStringLiteral("1 - Session 1");
    state.liveScores.headings[0].NumEvents = 4;
    const char* events[] = {"Vault", "Bars", "Beam", "Floor"};
    for (int event = 1; event <= 4; ++event) {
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
    const CheckRun run =
        pollFromClients(service.port(), CheckLoad{.clients = Units, .requestsPerClient = requestsPerClient});
    if (run.failures > 0)
        return -1.0;
    return double(run.latencies.size()) / run.seconds;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// Bytes a line of each kind takes, written by the log itself.
struct RecordSizes {
    double scoreOn = 0, scoreOff = 0, resultScreen = 0, commandQueued = 0, commandDelivered = 0, unitState = 0;
};

RecordSizes measureRecordSizes()
{
    SystemWallClock clock;
    const QJsonObject score{{QStringLiteral("generator"), 1},
                            {QStringLiteral("dataId"), 123456},
                            {QStringLiteral("meet"), 3},
                            {QStringLiteral("session"), QStringLiteral("2")},
                            {QStringLiteral("event"), QStringLiteral("Uneven Bars")},
                            {QStringLiteral("num"), 1214},
                            {QStringLiteral("name"), QStringLiteral("Annika Vestergaard")},
                            {QStringLiteral("score"), 9.325}};
    QJsonObject off = score;
    off.insert(QStringLiteral("on"), QStringLiteral("2024-05-04T14:31:00.000+02:00"));
    off.insert(QStringLiteral("off"), QStringLiteral("2024-05-04T14:32:04.005+02:00"));
    off.insert(QStringLiteral("shownSeconds"), 64.005);
    off.insert(QStringLiteral("reason"), QStringLiteral("replaced"));
    const QJsonObject screen{{QStringLiteral("unit"), QStringLiteral("F1")},
                             {QStringLiteral("title"), QStringLiteral("Level 8 Senior - Session 2")},
                             {QStringLiteral("event"), QStringLiteral("All Around")},
                             {QStringLiteral("request"),
                              QStringLiteral("[F1][Level 8 Senior - Session 2][Events][AA][-1][3][][][][][][0][0][0][1]"
                                             "[-1][-1][-1][1.00][0.00][0.00][0.00][0][1][0][0][0]")}};
    const QJsonObject command{{QStringLiteral("unit"), QStringLiteral("F1")}, {QStringLiteral("command"), 1022}};
    const QJsonObject delivered{{QStringLiteral("unit"), QStringLiteral("F1")},
                                {QStringLiteral("address"), QStringLiteral("192.168.10.117")},
                                {QStringLiteral("command"), 1022},
                                {QStringLiteral("waitedMs"), 812}};
    const QJsonObject unit{{QStringLiteral("unit"), QStringLiteral("F1")},
                           {QStringLiteral("address"), QStringLiteral("192.168.10.117")},
                           {QStringLiteral("intervalMs"), 1000},
                           {QStringLiteral("silentMs"), 2150}};

    constexpr int Each = 2000;
    const auto bytesPer = [&](const LogKind& kind, const QJsonObject& fields) {
        QTemporaryDir one;
        {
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
    sizes.unitState = bytesPer(LogKinds::UnitLate, unit);
    return sizes;
}

void printBusyDay(const RecordSizes& sizes)
{
    constexpr double Scores = 10000;
    constexpr double Hours = 10;
    constexpr double ResultScreens = Hours * 3600 / 10; // a result screen every 10 s all day
    constexpr double CountdownSeconds = 3600;           // an hour of countdowns: 1021 every second
    constexpr double UnitChanges = Units * 20.0;        // late, lost, back: 20 a unit
    const double scores = Scores * (sizes.scoreOn + sizes.scoreOff);
    const double screens = ResultScreens * (sizes.resultScreen + sizes.commandQueued + sizes.commandDelivered);
    const double countdown = CountdownSeconds * (sizes.commandQueued + sizes.commandDelivered);
    const double units = UnitChanges * sizes.unitState;
    const double day = scores + screens + countdown + units;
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

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int requestsPerClient = argc > 1 ? std::max(10, std::atoi(argv[1])) : 500;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    SharedState plainState;
    fillLiveScores(plainState);
    LoopbackCheckService plain(plainState);

    QTemporaryDir folder;
    SystemWallClock clock;
    VenueLog log(LogFolder(folder.path()), {}, clock);
    SharedState loggingState;
    fillLiveScores(loggingState);
    LoggingCheckService logging(loggingState, log);
    if (plain.port() == 0 || logging.port() == 0) {
        std::fprintf(stderr, "log_bench: could not listen on loopback\n");
        return 1;
    }
    checkRun(plain, 100); // warm-up
    checkRun(logging, 100);

    std::vector<double> without;
    std::vector<double> with;
    for (int run = 0; run < runs; ++run) {
        without.push_back(checkRun(plain, requestsPerClient));
        with.push_back(checkRun(logging, requestsPerClient));
    }
    if (std::any_of(without.begin(), without.end(), [](double r) { return r < 0; })
        || std::any_of(with.begin(), with.end(), [](double r) { return r < 0; })) {
        std::fprintf(stderr, "log_bench: a reply failed\n");
        return 1;
    }
    log.waitUntilWritten(60000);
    qint64 written = 0;
    for (const LogFileInfo& file : log.folder().files())
        written += file.size;
    const double a = median(without);
    const double b = median(with);
    std::printf("check from %d keep-alive units, %d runs of %d requests each, medians:\n", Units, runs,
                Units * requestsPerClient);
    std::printf("  without the log  %8.0f replies/s\n", a);
    std::printf("  with a record per reply  %8.0f replies/s (%+.1f %%), %.1f MB written\n", b, (b - a) / a * 100.0,
                double(written) / (1024.0 * 1024.0));
    printBusyDay(measureRecordSizes());
    return 0;
}
