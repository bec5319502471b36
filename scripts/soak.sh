#!/usr/bin/env bash
# The long-day soak: Lumivane on a demo meet with the generator started, the scoring
# simulator posting at a busy venue's pace and 100 display units polling every second,
# each from an address of its own. Once a period (a minute; 10 s for runs under half an
# hour) a CSV row records the program's memory, open descriptors, reply latency and the
# scores its rounds took; at the end a PNG chart is drawn and the run fails when memory or
# descriptors keep growing, a unit's call fails, or the program ends early.
#   soak.sh [--hours H | --minutes M] [--out DIR]
# The settings and the meet live in a temporary folder; nothing of the user's is touched.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${LUMIVANE_BUILD_DIR:-$root/build}"
minutes=60
out_dir=""
while [ $# -gt 0 ]; do
    case "$1" in
        --hours) minutes="$(awk -v h="$2" 'BEGIN { printf "%d", h * 60 }')"; shift 2 ;;
        --minutes) minutes="$2"; shift 2 ;;
        --out) out_dir="$2"; shift 2 ;;
        *) echo "usage: soak.sh [--hours H | --minutes M] [--out DIR]" >&2; exit 2 ;;
    esac
done
[[ "$minutes" =~ ^[0-9]+$ ]] && [ "$minutes" -ge 1 ] || { echo "soak.sh: the run must last a minute at least" >&2; exit 2; }
out_dir="${out_dir:-$build_dir/soak}"
period=60
[ "$minutes" -ge 30 ] || period=10

bash "$root/scripts/install-deps.sh" soak
if [ ! -x "$build_dir/bin/lumivane" ] || [ ! -x "$build_dir/bin/scoring-sim" ]; then
    bash "$root/scripts/build.sh" "$build_dir"
fi
bin="$build_dir/bin"
# Debian's own Python, where python3-matplotlib is installed.
python=/usr/bin/python3

# shellcheck source=sandboxed-lumivane.sh
source "$root/scripts/sandboxed-lumivane.sh"
sandbox_start "$bin" "$out_dir" 24

echo "Soak: $minutes minutes, 100 units polling every second on port $http_port, a row every ${period}s in $out_dir/soak.csv"
"$python" "$root/scripts/soak_sample.py" --pid "$lumivane" --port "$http_port" --database "$database" \
    --seconds "$((minutes * 60))" --period "$period" --csv "$out_dir/soak.csv"
kill -0 "$lumivane" 2>/dev/null || { echo "soak.sh: Lumivane ended during the run" >&2; exit 1; }
"$python" "$root/scripts/soak_chart.py" "$out_dir/soak.csv" "$out_dir/soak.png"
