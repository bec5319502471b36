// scoring-sim: plays the scoring program, posting judged scores of one session at a
// steady pace until stopped.
#include "CompanionSupport.h"
#include "ScoringSimulator.h"

#include "db/Database.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <chrono>
#include <thread>

using namespace lumivane;

namespace {

const char* const Program = "scoring-sim";
int usageError(const QString& message)
{
    return lumivane::usageError(Program, message);
}

// Waits, waking up often enough to stop promptly.
void pause(std::chrono::milliseconds length)
{
    // The deadline is taken from the steady clock, so setting the system time does not lengthen or
    // shorten the wait.
    const auto until = std::chrono::steady_clock::now() + length;
    while (!stopRequested() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            std::chrono::milliseconds(100), until - std::chrono::steady_clock::now()));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    startCommandLine(
        parser, Program,
        QStringLiteral(
            "Plays the scoring program: walks the gymnasts of a session in running order, event by event, and\n"
            "posts a judged score to the meet database at the given rate, one transaction per score.\n"
            "Stops on Ctrl+C or SIGTERM, or after --count scores."));
    parser.addPositionalArgument(QStringLiteral("DB"),
                                 QStringLiteral("SQLite file or postgresql://host[:port]/database"));
    const QCommandLineOption meetOption(QStringLiteral("meet"), QStringLiteral("Meet (default: Host's last meet)."),
                                        QStringLiteral("ID"));
    const QCommandLineOption sessionOption(
        QStringLiteral("session"), QStringLiteral("Session (default: the meet's first)."), QStringLiteral("CODE"));
    const QCommandLineOption rateOption(QStringLiteral("rate"), QStringLiteral("Scores per minute (default 15)."),
                                        QStringLiteral("SCORES_PER_MINUTE"), QStringLiteral("15"));
    const QCommandLineOption countOption(QStringLiteral("count"), QStringLiteral("Stop after N scores."),
                                         QStringLiteral("N"));
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Seed of the judging (default 1)."),
                                        QStringLiteral("K"), QStringLiteral("1"));
    parser.addOptions({meetOption, sessionOption, rateOption, countOption, seedOption});
    if (const std::optional<int> wrong = readCommandLine(parser, Program))
        return *wrong;
    if (parser.positionalArguments().size() != 1)
        return usageError(QStringLiteral("give exactly one database"));

    SimulationOptions options;
    bool ok = true;
    // Without the option the field keeps its initial value, and the simulator settles which meet
    // is used.
    if (parser.isSet(meetOption)) {
        options.meet = parser.value(meetOption).toInt(&ok);
        if (!ok)
            return usageError(QStringLiteral("--meet wants a whole number"));
    }
    options.session = parser.value(sessionOption);
    const double rate = parser.value(rateOption).toDouble(&ok);
    // The upper limit keeps the interval computed below at 1 ms or more, and refusing 0 avoids a
    // division by zero there.
    if (!ok || rate <= 0.0 || rate > 60000.0)
        return usageError(QStringLiteral("--rate wants a number of scores per minute above 0 and up to 60000"));
    // A negative count means no limit, which is why a negative number from the user is refused. 0
    // is allowed and posts nothing.
    long long count = -1;
    if (parser.isSet(countOption)) {
        count = parser.value(countOption).toLongLong(&ok);
        if (!ok || count < 0)
            return usageError(QStringLiteral("--count wants a whole number of 0 or more"));
    }
    options.seed = parser.value(seedOption).toULongLong(&ok);
    if (!ok)
        return usageError(QStringLiteral("--seed wants a whole number"));

    // Set up before the database is opened and the loop starts; from then on the loop and pause()
    // ask stopRequested() whether to end.
    catchStopSignals();

    return runReportingErrors(Program, [&]() -> int {
        auto db = openMeetDatabase(parser.positionalArguments().first());
        ScoringSimulator simulator(*db, options);
        // Meet and session are read back from the simulator, not from the options, because the
        // options may have left them open.
        printLine(QStringLiteral("Scoring meet %1, session %2: %3 scores per pass, %4 per minute")
                      .arg(simulator.meet())
                      .arg(simulator.session())
                      .arg(simulator.turnsPerPass())
                      .arg(rate));
        // Milliseconds in a minute divided by the rate, with the fraction cut off: 15 per minute
        // gives 4000 ms, 7 gives 8571 ms. This is the wait between posts, and the time a post
        // takes comes on top of it.
        const auto interval = std::chrono::milliseconds(qint64(60000.0 / rate));
        for (long long posted = 0; !stopRequested() && (count < 0 || posted < count); ++posted) {
            // Waiting before each score but the first makes the first one appear at once and lets
            // a run with --count end right after its last score.
            if (posted > 0)
                pause(interval);
            // pause() returns early when a stop is requested, so without this second test one more
            // score would be posted after the request.
            if (stopRequested())
                break;
            // The score is posted before its line is printed, so a post that throws leaves no
            // "posted" line behind.
            const PostedScore score = simulator.postNext();
            printLine(QStringLiteral("posted data_id=%1 meet=%2 group=%3 event=%4 session=%5 num=%6 level=%7 "
                                     "score=%8 changed=%9 name=\"%10 %11\"")
                          .arg(score.dataId)
                          .arg(score.meet)
                          .arg(score.eventGroup)
                          .arg(score.event)
                          .arg(score.session)
                          .arg(score.num)
                          .arg(score.level)
                          .arg(score.score, 0, 'f', 3)
                          .arg(score.changed ? 1 : 0)
                          .arg(score.firstName, score.lastName));
        }
        // Reached after a stop request as well as after the last counted score, and both end with
        // exit code 0.
        printLine(QStringLiteral("Stopped"));
        return 0;
    });
}
