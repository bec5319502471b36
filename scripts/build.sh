#!/usr/bin/env bash
# Configures and builds the project (Release, two jobs).
#   build.sh BUILD_DIR [extra cmake options]
# CMake's configure output is shown only when configuring fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$1"
shift
mkdir -p "$build_dir"
configure_log="$build_dir/configure.log"
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if ! cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" "$@" >"$configure_log" 2>&1; then
    cat "$configure_log" >&2
    echo "build.sh: configuring failed (the output above is also in $configure_log)" >&2
    exit 1
fi
cmake --build "$build_dir" -j2
