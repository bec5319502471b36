#pragma once

#include <QString>
#include <functional>
#include <memory>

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

// Prints one line on standard output and flushes it, so pipes see it at once.
void printLine(const QString& line);

} // namespace lumivane
