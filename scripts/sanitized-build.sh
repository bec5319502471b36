#!/usr/bin/env bash
# Configures a build folder with clang and the given sanitizers and builds only the named
# targets (two jobs). With "fuzz" among the options the fuzz targets are configured too.
#   sanitized-build.sh BUILD_DIR SANITIZERS [fuzz] -- TARGET...
# The configure output is shown only when configuring fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$1"
sanitizers="$2"
shift 2
fuzz=OFF
if [ "${1:-}" = fuzz ]; then
    fuzz=ON
    shift
fi
[ "${1:-}" = "--" ] && shift
mkdir -p "$build_dir"
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# Warnings stay errors for the compiler the project is written against (the main build);
# clang's own extra warnings are not this build's business.
if ! CXX=clang++ cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
    -DLUMIVANE_SANITIZE="$sanitizers" -DLUMIVANE_BUILD_FUZZ="$fuzz" -DLUMIVANE_BUILD_BENCH=OFF \
    -DLUMIVANE_BUILD_TESTS=ON -DLUMIVANE_WERROR=OFF >"$build_dir/configure.log" 2>&1; then
    cat "$build_dir/configure.log" >&2
    echo "sanitized-build.sh: configuring failed (the output above is also in $build_dir/configure.log)" >&2
    exit 1
fi
cmake --build "$build_dir" -j2 --target "$@"
