#pragma once

#include <string>

namespace lumivane::test {

// The exit code of a test program whose every test that ran was skipped: ctest reports the
// program as "Skipped" (SKIP_RETURN_CODE in support.cmake) rather than "Passed".
constexpr int SkippedRunExitCode = 77;

// Runs the selected tests; SkippedRunExitCode when none passed or failed but some were
// skipped, GoogleTest's own result otherwise.
int runSelectedTests();

// Ends the running test, from wherever it is (a fixture's constructor, a helper), because
// something it needs from outside the build is missing: the PostgreSQL test server, a
// working Chromium. Skipped with the reason; under CI (CI set and not "false"), where the
// scripts install all of it, failed.
[[noreturn]] void missingPrerequisite(const std::string& reason);

// Ends the running test as failed, from wherever it is.
[[noreturn]] void failTest(const std::string& reason);

} // namespace lumivane::test
