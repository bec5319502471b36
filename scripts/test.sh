#!/usr/bin/env bash
# The test command: installs what is missing, checks the layers and the format, builds,
# starts a local PostgreSQL when none answers, and runs the whole test suite on SQLite and
# on PostgreSQL. Under CI (CI set and not "false"), or with LUMIVANE_HARDENING=1, the
# hardening stages follow: every fuzz target for 30 s, the sanitizer runs and a five-minute
# soak (scripts/fuzz.sh, scripts/sanitize.sh, scripts/soak.sh).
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

if { [ -n "${CI:-}" ] && [ "${CI}" != false ]; } || [ "${LUMIVANE_HARDENING:-}" = 1 ]; then
    stage() {
        local started=$SECONDS
        echo "== $1"
        shift
        "$@"
        echo "== done in $((SECONDS - started)) s"
    }
    stage "Fuzzing, 30 s a target" bash "$root/scripts/fuzz.sh" 30
    stage "Sanitizers" bash "$root/scripts/sanitize.sh"
    stage "Soak, 5 minutes" env LUMIVANE_BUILD_DIR="$build_dir" bash "$root/scripts/soak.sh" --minutes 5
fi
