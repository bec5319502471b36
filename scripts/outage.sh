#!/usr/bin/env bash
# The long database outage: the real program started unattended (--start) on a PostgreSQL
# server of its own (a fresh data folder and a free port; the shared test server is never
# touched), the server stopped for SECONDS (default 60) while the generator runs, then new
# scores posted. Passes when they reach a polling display unit, each shown exactly once,
# without anybody clicking; prints the timeline. The test suite runs the same test with the
# shortest outage that still finds the server away when the program's successor starts.
#   outage.sh [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${LUMIVANE_BUILD_DIR:-$root/build}"
seconds="${1:-60}"
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "usage: outage.sh [SECONDS]" >&2; exit 2; }

bash "$root/scripts/install-deps.sh" test
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    bash "$root/scripts/build.sh" "$build_dir" -DLUMIVANE_BUILD_TESTS=ON
else
    cmake --build "$build_dir" -j2 --target unattended_outage_tests lumivane unit-sim
fi
LUMIVANE_OUTAGE_SECONDS="$seconds" QT_QPA_PLATFORM=offscreen "$build_dir/bin/unattended_outage_tests"
