#include "TestRun.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace lumivane::test {

namespace {

bool underCi()
{
    const QByteArray ci = qgetenv("CI");
    return !ci.isEmpty() && ci != "false";
}

void report(bool failed, const std::string& reason)
{
    if (failed)
        GTEST_FAIL() << reason;
    else
        GTEST_SKIP() << reason;
}

// GTEST_SKIP() and GTEST_FAIL() only return from the function they are written in.
// GoogleTest takes an AssertionException as a result already reported, so the test stops
// here with that result.
[[noreturn]] void stopTest(bool failed, const std::string& reason)
{
    report(failed, reason);
    throw ::testing::AssertionException(
        ::testing::TestPartResult(failed ? ::testing::TestPartResult::kFatalFailure : ::testing::TestPartResult::kSkip,
                                  __FILE__, __LINE__, reason.c_str()));
}

} // namespace

int runSelectedTests()
{
    const int result = RUN_ALL_TESTS();
    const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
    if (result == 0 && run.successful_test_count() == 0 && run.skipped_test_count() > 0)
        return SkippedRunExitCode;
    return result;
}

void missingPrerequisite(const std::string& reason)
{
    const bool failed = underCi();
    stopTest(failed, failed ? reason + " (under CI every test must run)" : reason);
}

void failTest(const std::string& reason)
{
    stopTest(true, reason);
}

} // namespace lumivane::test
