/*
 * Shared start-up, error reporting and stop handling for command-line programs. startCommandLine
 * adds the options that readCommandLine tests, so it has to come first; an empty result from the
 * latter means carry on, a value is the exit code. Failures give 1, wrong usage 2. Signals only
 * set a flag, which long-running work has to poll through stopRequested.
 */
#include "CompanionSupport.h"

#include "core/DbError.h"
#include "db/Database.h"
#include "db/DatabaseVersion.h"
#include "db/SchemaCatalog.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <exception>

namespace lumivane {

namespace {

// This is the type a signal handler may portably write. Nothing sets it back to 0, so a stop
// request stays in force.
volatile std::sig_atomic_t g_stopRequested = 0;

void requestStop(int)
{
    g_stopRequested = 1;
}

} // namespace

std::unique_ptr<Database> openMeetDatabase(const QString& address)
{
    auto db = Database::open(DatabaseTarget::parse(address));
    // Checked before the version is read, so that a database without this table gets a clear
    // message instead of a failed query.
    if (!db->hasTable(QStringLiteral("DBVersion")))
        throw DbError(DbError::Code::NotAMeetDatabase, QStringLiteral("%1 is not a meet database").arg(address));
    const quint32 version = readDatabaseVersion(*db);
    if (version != schemaVersion())
        throw DbError(DbError::Code::NotAMeetDatabase, QStringLiteral("%1 has schema version %2, expected %3")
                                                           .arg(address, versionText(version), schemaVersionText()));
    return db;
}

int runReportingErrors(const char* program, const std::function<int()>& work)
{
    try {
        return work();
    } catch (const DbError& error) {
        // simplified() folds line breaks and runs of spaces, which keeps each error on one line.
        std::fprintf(stderr, "%s: error: %s\n", program, qPrintable(error.message().simplified()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: error: %s\n", program, qPrintable(QString::fromUtf8(error.what()).simplified()));
    }
    return 1;
}

int usageError(const char* program, const QString& message)
{
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", program, qPrintable(message), program);
    return 2;
}

void startCommandLine(QCommandLineParser& parser, const char* program, const QString& description)
{
    QCoreApplication::setApplicationName(QString::fromLatin1(program));
    QCoreApplication::setApplicationVersion(QStringLiteral(LUMIVANE_VERSION_TEXT));
    parser.setApplicationDescription(description);
    parser.addHelpOption();
    parser.addVersionOption();
}

std::optional<int> readCommandLine(QCommandLineParser& parser, const char* program)
{
    // parse() returns on a bad option where process() would end the program itself, so the exit
    // code stays 2.
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(program, parser.errorText());
    // showHelp and showVersion print and end the process, so neither returns here.
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    return std::nullopt;
}

void printLine(const QString& line)
{
    // Flushed at once, as output to a pipe or file would otherwise wait in the buffer.
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

void catchStopSignals()
{
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
}

bool stopRequested()
{
    return g_stopRequested != 0;
}

} // namespace lumivane
