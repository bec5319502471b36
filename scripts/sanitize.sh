#!/usr/bin/env bash
# Runs tests under the sanitizers, each kind in a build folder of its own (clang):
#   asan  the settings, database, polling and display-unit tests under AddressSanitizer
#         and UndefinedBehaviorSanitizer (the folder the fuzz targets use, build-asan)
#   tsan  the polling and display-unit tests (the threads) under ThreadSanitizer (build-tsan);
#         the tests that start another program (Python's XML-RPC client, unit-sim) are left
#         out there: ThreadSanitizer's runtime cannot follow the way Qt starts a process
# Any report fails the run.
#   sanitize.sh [asan] [tsan]      (both when none is named)
# The PostgreSQL cases need LUMIVANE_TEST_PG, as scripts/test.sh sets it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
kinds=("$@")
[ ${#kinds[@]} -gt 0 ] || kinds=(asan tsan)

bash "$root/scripts/install-deps.sh" fuzz
for kind in "${kinds[@]}"; do
    case "$kind" in
        asan)
            build_dir="${LUMIVANE_ASAN_BUILD_DIR:-$root/build-asan}"
            tests=(core_tests db_tests generator_tests units_tests)
            # Configured as scripts/fuzz.sh configures it, so the two share one build.
            bash "$root/scripts/sanitized-build.sh" "$build_dir" address,undefined fuzz -- "${tests[@]}"
            export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:symbolize=1"
            export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"
            export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:symbolize=1"
            ;;
        tsan)
            build_dir="${LUMIVANE_TSAN_BUILD_DIR:-$root/build-tsan}"
            tests=(generator_tests units_tests)
            bash "$root/scripts/sanitized-build.sh" "$build_dir" thread -- "${tests[@]}"
            export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/sanitizers/tsan.supp"
            export GTEST_FILTER="-DisplayUnitService.PythonsXmlRpcClient*:UnitSim.*"
            ;;
        *) echo "usage: sanitize.sh [asan] [tsan]" >&2; exit 2 ;;
    esac
    echo "Running ${tests[*]} under $kind"
    # A database test program is registered once per engine (NAME.sqlite, NAME.postgresql).
    pattern="^($(IFS='|'; echo "${tests[*]}"))(\\.sqlite|\\.postgresql)?\$"
    (cd "$build_dir" && ctest --output-on-failure -j2 -R "$pattern")
done
