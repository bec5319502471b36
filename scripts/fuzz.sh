#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for SECONDS (default 60) from its seed corpus
# in tests/fuzz/corpus/<target>. A crash, a sanitizer report, a leak or an input that takes
# over 10 s fails the run; the input is kept and printed, with the command that replays it.
#   fuzz.sh [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
[[ "$seconds" =~ ^[0-9]+$ ]] && [ "$seconds" -ge 1 ] || { echo "usage: fuzz.sh [SECONDS]" >&2; exit 2; }
build_dir="${LUMIVANE_ASAN_BUILD_DIR:-$root/build-asan}"
targets=(XmlRpcReader HttpFront Settings TextFields ResultRequest)

bash "$root/scripts/install-deps.sh" fuzz
bash "$root/scripts/sanitized-build.sh" "$build_dir" address,undefined fuzz -- "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:symbolize=1"
export QT_QPA_PLATFORM=offscreen
artifacts="$build_dir/fuzz-artifacts"
mkdir -p "$artifacts"
failed=()
for target in "${targets[@]}"; do
    # New inputs go to a scratch corpus; the repository's seeds stay as they are.
    scratch="$build_dir/fuzz-corpus/$target"
    mkdir -p "$scratch"
    log="$artifacts/$target.log"
    rm -f "$artifacts/$target"-*
    echo "fuzz_$target: ${seconds}s"
    if ! "$build_dir/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$artifacts/$target-" "$scratch" "$root/tests/fuzz/corpus/$target" >"$log" 2>&1; then
        failed+=("$target")
        tail -n 60 "$log"
        for input in "$artifacts/$target"-*; do
            [ -f "$input" ] || continue
            echo "Reproducer $input ($(stat -c %s "$input") bytes), base64:"
            base64 "$input" | head -c 4000
            echo
            echo "Replay: $build_dir/bin/fuzz_$target $input"
            echo "Keep it: copy it into tests/fuzz/corpus/$target/ with the fix."
        done
    else
        grep -E "^Done|stat::number_of_executed_units" "$log" | tail -n 1 || true
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz.sh: failed: ${failed[*]} (logs in $artifacts)" >&2
    exit 1
fi
echo "fuzz.sh: every target ran ${seconds}s without a finding"
