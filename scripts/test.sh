#!/usr/bin/env bash
# The test command: installs what is missing, checks the layers and the format, builds,
# starts a local PostgreSQL when none answers, and runs the whole test suite on SQLite and
# on PostgreSQL. Under CI (CI set and not "false"), or with LUMIVANE_HARDENING=1, the
# hardening stages follow: every fuzz target for 30 s and the sanitizer runs, with a
# five-minute soak beside them (scripts/fuzz.sh, scripts/sanitize.sh, scripts/soak.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${LUMIVANE_BUILD_DIR:-$root/build}"

bash "$root/scripts/install-deps.sh" test
bash "$root/scripts/check-layers.sh"
bash "$root/scripts/check-format.sh"
bash "$root/scripts/build.sh" "$build_dir" -DLUMIVANE_BUILD_TESTS=ON

if [ -z "${LUMIVANE_TEST_PG:-}" ]; then
    eval "$(bash "$root/scripts/start-postgres.sh")"
fi
echo "Running the tests on SQLite and on PostgreSQL ($LUMIVANE_TEST_PG)"
(cd "$build_dir" && ctest --output-on-failure -j2 "$@")

# CI also proves the package: made from this build, installed, run from /usr/bin, removed.
if [ -n "${CI:-}" ] && [ "${CI}" != false ]; then
    bash "$root/scripts/package.sh" "$build_dir"
    bash "$root/scripts/check-package.sh"
fi

if { [ -n "${CI:-}" ] && [ "${CI}" != false ]; } || [ "${LUMIVANE_HARDENING:-}" = 1 ]; then
    stage() {
        local started=$SECONDS
        echo "== $1"
        shift
        "$@"
        echo "== done in $((SECONDS - started)) s"
    }
    # The soak judges memory, descriptors and failed calls, not speed: it runs on the
    # binaries just built while the sanitizer builds take the processors.
    bash "$root/scripts/install-deps.sh" fuzz soak
    soak_log="$build_dir/soak.log"
    LUMIVANE_BUILD_DIR="$build_dir" bash "$root/scripts/soak.sh" --minutes 5 --out "$build_dir/soak" >"$soak_log" 2>&1 &
    soak=$!
    trap 'kill "$soak" 2>/dev/null || true' EXIT
    stage "Fuzzing, 30 s a target" bash "$root/scripts/fuzz.sh" 30
    stage "Sanitizers" bash "$root/scripts/sanitize.sh"
    echo "== Soak, 5 minutes (started with the fuzzing)"
    soak_status=0
    wait "$soak" || soak_status=$?
    trap - EXIT
    cat "$soak_log"
    exit "$soak_status"
fi
