#!/usr/bin/env bash
# The test command: installs what is missing, checks the layers and the format, builds,
# starts a local PostgreSQL when none answers, and runs the whole test suite on SQLite and
# on PostgreSQL.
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
cd "$build_dir"
ctest --output-on-failure -j2 "$@"

# CI also proves the package: made from this build, installed, run from /usr/bin, removed.
if [ -n "${CI:-}" ]; then
    bash "$root/scripts/package.sh" "$build_dir"
    bash "$root/scripts/check-package.sh"
fi
