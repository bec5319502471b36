#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QCommandLineParser;

namespace lumivane {

class Database;

// Opens the meet database at a SQLite path or PostgreSQL address and insists on the
// schema version this project writes. Throws DbError with a one-line reason otherwise.
std::unique_ptr<Database> openMeetDatabase(const QString& address);

// Runs a companion's work and turns any error into one line on standard error and exit
// code 1.
int runReportingErrors(const char* program, const std::function<int()>& work);

// Reports a wrong command line on standard error and returns exit code 2.
int usageError(const char* program, const QString& message);

// The start of a companion's command line: names the program and its version, and gives
// the parser its description and the --help and --version options.
void startCommandLine(QCommandLineParser& parser, const char* program, const QString& description);
// Reads the arguments into the parser; --help and --version are answered here and end the
// program. On a wrong command line, reports it like usageError and returns its exit code.
std::optional<int> readCommandLine(QCommandLineParser& parser, const char* program);

// Prints one line on standard output and flushes it, so pipes see it at once.
void printLine(const QString& line);

// From now on Ctrl+C and SIGTERM only set stopRequested(), so the program can end cleanly.
void catchStopSignals();
bool stopRequested();

} // namespace lumivane
