// lumivane-results: prints the result rows of one result request, computed by the same code
// as the result screens, for award lists and for checking a screen before the meet. Reads the
// meet database and never writes to it.
#include "CompanionSupport.h"
#include "ResultRowsFormat.h"

#include "db/Database.h"
#include "results/ResultComputation.h"
#include "results/ResultRequests.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

using namespace lumivane;

namespace {

const char* const Program = "lumivane-results";

// Whatever the computation does, this connection cannot change the meet database.
void makeReadOnly(Database& db)
{
    if (db.dialect().isPostgres())
        db.exec(QStringLiteral("set session characteristics as transaction read only"));
    else
        db.exec(QStringLiteral("pragma query_only = 1"));
}

int printResults(const QString& address, const QString& request, ResultRowsFormat format)
{
    // A request that cannot be read is refused before the database is opened.
    if (resultKind(request) == ResultKind::Team)
        readTeamRequest(request);
    else
        readEventRequest(request);
    const auto db = openMeetDatabase(address);
    makeReadOnly(*db);
    ResultComputation computation(*db);
    computation.computeRows(request);
    const QByteArray text = formatResultRows(computation.rows(), format).toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    startCommandLine(
        parser, Program,
        QStringLiteral(
            "Prints the result rows of one result request in display order.\n\n"
            "  lumivane-results DB REQUEST [--format tsv|csv|json]\n\n"
            "DB is a SQLite file path or postgresql://host[:port]/database; PostgreSQL credentials come from\n"
            "PGUSER, PGPASSWORD, ~/.pgpass or a service file, never from the command line.\n"
            "REQUEST is a result request line as the results window queues it, for example\n"
            "  \"[F1][Vault][Events][Vault][1][1][][][][][][0][0][0][1][-1][-1][-1]"
            "[1.00][0.00][0.00][0.00][0][1][0][0][0]\"\n"
            "tsv (the default) prints place, name, team and score separated by tabs, one row a line;\n"
            "csv adds a header line; json prints an array of objects."));
    parser.addPositionalArgument(QStringLiteral("DB"), QStringLiteral("the meet database"));
    parser.addPositionalArgument(QStringLiteral("REQUEST"), QStringLiteral("the result request"));
    const QCommandLineOption formatOption(QStringLiteral("format"), QStringLiteral("tsv, csv or json (default tsv)."),
                                          QStringLiteral("FORMAT"), QStringLiteral("tsv"));
    parser.addOption(formatOption);
    if (const std::optional<int> wrong = readCommandLine(parser, Program))
        return *wrong;

    const QStringList args = parser.positionalArguments();
    if (args.size() != 2)
        return usageError(Program, QStringLiteral("wants a database and a result request"));
    const std::optional<ResultRowsFormat> format = resultRowsFormat(parser.value(formatOption));
    if (!format)
        return usageError(
            Program, QStringLiteral("--format wants tsv, csv or json, not \"%1\"").arg(parser.value(formatOption)));
    return runReportingErrors(Program, [&] { return printResults(args.at(0), args.at(1), *format); });
}
