// lumivane-log: prints the venue log's records that match, oldest first, as a table or as
// the JSON lines they are, for the questions after a meet ("when was 214's score on the
// board, and for how long?"). Reads the log files and never writes them.
#include "CompanionSupport.h"

#include "core/LogFilter.h"
#include "core/LogReader.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

using namespace lumivane;

namespace {

const char* const Program = "lumivane-log";
// Shorter kinds are padded to this width; longer ones are not cut and push the fields to the
// right.
constexpr int KindWidth = 26;

// Writes the bytes by their length, so percent signs or zero bytes in a record have no special
// effect.
void print(const QByteArray& text)
{
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
}

QByteArray tableLine(const LogEntry& entry)
{
    return (entry.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + QStringLiteral("  ")
            + entry.kind.leftJustified(KindWidth) + QLatin1Char(' ') + entry.details())
               .toUtf8()
           + '\n';
}

// Prints matching records on standard output and returns the exit code. Notices go to standard
// error, so piped JSON holds nothing but records. Damaged lines are reported but still give 0;
// only a folder that does not exist gives 1.
int printRecords(const QString& folder, const LogFilter& filter, bool json)
{
    if (!QDir(folder).exists()) {
        std::fprintf(stderr, "%s: there is no venue log in %s\n", Program,
                     qPrintable(QDir::toNativeSeparators(folder)));
        return 1;
    }
    // Each record is printed as the reader hands it over, so this function never holds the whole
    // log in memory.
    const int damaged = LogReader(LogFolder(folder)).read(filter, [json](LogEntry&& entry) {
        print(json ? entry.line + '\n' : tableLine(entry));
    });
    // Flushing first puts the records ahead of the notice when both streams go to the same
    // terminal.
    std::fflush(stdout);
    if (damaged > 0)
        std::fprintf(stderr, "%s: skipped %d damaged line%s\n", Program, damaged, damaged == 1 ? "" : "s");
    return 0;
}

} // namespace

// Declares the options, turns them into a LogFilter and starts the printing. Every value checked
// here is refused with a usage error before any log file is read.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    startCommandLine(
        parser, Program,
        QStringLiteral("Prints the records of Lumivane's venue log that match, oldest first.\n\n"
                       "  lumivane-log [--since TIME] [--kind K] [--num N] [--unit ID] [--json] [--folder DIR]\n\n"
                       "TIME is a date and time (2024-05-04 14:30), a date, a time of today (14:30) or a span\n"
                       "before now (90m, 3h, 2d). K is a kind (score.off) or its area (score); give --kind again\n"
                       "for more. Areas: program, database, generator, score, screen, countdown, graphics, operator,\n"
                       "unit, command, service, log. The table shows time, kind and fields; --json prints the\n"
                       "lines as they are in the files. Damaged lines (cut off by a power loss) are skipped and\n"
                       "counted on standard error.\n"
                       "The log is in ~/.local/share/Ondrevik Systems/Lumivane/logs (on Windows below the local\n"
                       "application-data folder) unless --folder names another, such as an unpacked support\n"
                       "zip's logs folder."));
    const QCommandLineOption since(QStringLiteral("since"), QStringLiteral("Records from TIME on."),
                                   QStringLiteral("TIME"));
    const QCommandLineOption kind(QStringLiteral("kind"), QStringLiteral("Records of kind or area K."),
                                  QStringLiteral("K"));
    const QCommandLineOption num(QStringLiteral("num"), QStringLiteral("Records of competitor number N."),
                                 QStringLiteral("N"));
    const QCommandLineOption unit(QStringLiteral("unit"), QStringLiteral("Records of display unit ID."),
                                  QStringLiteral("ID"));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print JSON lines instead of a table."));
    // The standard folder is the option's default, so parser.value(folder) works whether or not
    // the option was given.
    const QCommandLineOption folder(QStringLiteral("folder"), QStringLiteral("Read the log files in DIR."),
                                    QStringLiteral("DIR"), LogFolder::standardPath());
    parser.addOptions({since, kind, num, unit, json, folder});
    // A returned value means the run ends here, with that value as the exit code.
    if (const std::optional<int> wrong = readCommandLine(parser, Program))
        return *wrong;
    if (!parser.positionalArguments().isEmpty())
        return usageError(Program, QStringLiteral("takes no arguments besides its options"));

    LogFilter filter;
    // Without --since the filter keeps its own default. The current time is passed in because
    // spans such as 3h and times of today are meant relative to it.
    if (parser.isSet(since)) {
        const std::optional<QDateTime> from = LogFilter::parseSince(parser.value(since), QDateTime::currentDateTime());
        if (!from)
            return usageError(Program, QStringLiteral("--since wants a date, a time or a span such as 3h, not \"%1\"")
                                           .arg(parser.value(since)));
        filter.since = *from;
    }
    // Collects every --kind given, in order; without one the list is empty.
    filter.kinds = parser.values(kind);
    if (parser.isSet(num)) {
        bool isNumber = false;
        // toInt clears the flag for text that is not a whole number and for one too large for an
        // int, so "21a" is refused instead of being read as 0.
        filter.num = parser.value(num).toInt(&isNumber);
        if (!isNumber)
            return usageError(Program,
                              QStringLiteral("--num wants a competitor number, not \"%1\"").arg(parser.value(num)));
    }
    filter.unit = parser.value(unit);
    // The printing runs inside runReportingErrors, whose result becomes the exit code, so errors
    // thrown while reading the log are handled there and not in main.
    return runReportingErrors(Program, [&] { return printRecords(parser.value(folder), filter, parser.isSet(json)); });
}
