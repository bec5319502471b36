// How ctest sees the runs of the test programs: a run whose tests all skipped because what
// they need from outside the build is missing (the PostgreSQL test server, Chromium) is
// reported as skipped, never as passed; under CI the same run fails. The programs run here
// as ctest runs them, with that missing on purpose.
#include "TestRun.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumivane::test;

namespace {

constexpr int Failed = 1;

struct ProgramRun {
    int exitCode = -1;
    QString output;
};

// Runs a test program next to this one without LUMIVANE_TEST_PG, with CI set or not, and
// with the executable search path pointing at `path` when it is given.
ProgramRun runTestProgram(const QString& program, const QStringList& arguments, bool ci, const QString& path = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LUMIVANE_TEST_PG"));
    environment.remove(QStringLiteral("CI"));
    if (ci)
        environment.insert(QStringLiteral("CI"), QStringLiteral("true"));
    if (!path.isEmpty())
        environment.insert(QStringLiteral("PATH"), path);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationDirPath() + QLatin1Char('/') + program, arguments);
    if (!process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

} // namespace

TEST(TestRuns, ARunWithoutTheTestDatabaseServerIsSkippedAndFailsUnderCi)
{
    const QString postgresCases = QStringLiteral("--gtest_filter=Engines/DatabaseOnEngine.*/PostgreSQL");
    const ProgramRun skipped = runTestProgram(QStringLiteral("db_tests"), {postgresCases}, false);
    EXPECT_EQ(skipped.exitCode, SkippedRunExitCode) << qPrintable(skipped.output);
    EXPECT_TRUE(skipped.output.contains(QStringLiteral("LUMIVANE_TEST_PG"))) << "the reason is told";

    const ProgramRun failed = runTestProgram(QStringLiteral("db_tests"), {postgresCases}, true);
    EXPECT_EQ(failed.exitCode, Failed) << qPrintable(failed.output);

    // A run in which some tests pass is a pass, the skipped ones told in its output.
    const ProgramRun mixed =
        runTestProgram(QStringLiteral("db_tests"),
                       {QStringLiteral("--gtest_filter=SchemaVersion*:Engines/DatabaseOnEngine.*")}, false);
    EXPECT_EQ(mixed.exitCode, 0) << qPrintable(mixed.output);
    EXPECT_TRUE(mixed.output.contains(QStringLiteral("SKIPPED")));
}

TEST(TestRuns, ABrowserRunWithoutChromiumIsSkippedAndFailsUnderCi)
{
    const QTemporaryDir nothingInstalled;
    const ProgramRun skipped = runTestProgram(QStringLiteral("browser_tests"), {}, false, nothingInstalled.path());
    EXPECT_EQ(skipped.exitCode, SkippedRunExitCode) << qPrintable(skipped.output);
    EXPECT_TRUE(skipped.output.contains(QStringLiteral("chromium is not installed"))) << "the reason is told";

    const ProgramRun failed = runTestProgram(QStringLiteral("browser_tests"), {}, true, nothingInstalled.path());
    EXPECT_EQ(failed.exitCode, Failed) << qPrintable(failed.output);
}
