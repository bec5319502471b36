#!/usr/bin/env bash
# Configures and builds the project (Release, two jobs).
#   build.sh BUILD_DIR [extra cmake options]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$1"
shift
cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$build_dir" -j2
