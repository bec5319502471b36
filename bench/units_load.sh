#!/usr/bin/env bash
# "check" against a reference server, in one run on this machine and over loopback only:
# nginx serving a static file as large as the main unit's live-score reply, and Lumivane
# (on a demo meet, generator started, scores posted) answering "check", each driven by the
# same wrk client (50 keep-alive connections, DURATION seconds). Prints replies/s, p50 and
# p99 of both and their ratio, with Lumivane's peak resident memory; then the same for
# Lumivane under each abuse of bench/units_load_abuse.py (idle and slow connections from
# 50 addresses, pipelined HEADs of a 31 MiB picture, 20 browser units downloading it, 64
# unread downloads of it, unit IDs of 60,000 characters, 4 addresses x 64 connections that
# dawdle), each with what a unit that connects afresh every second sees meanwhile.
#   bench/units_load.sh [DURATION]      (default 10)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
duration="${1:-10}"
build_dir="${LUMIVANE_BUILD_DIR:-$root/build}"
bash "$root/scripts/install-deps.sh" load soak
if [ ! -x "$build_dir/bin/lumivane" ]; then
    bash "$root/scripts/build.sh" "$build_dir"
fi
log_dir="$build_dir/units-load"
# shellcheck source=../scripts/sandboxed-lumivane.sh
source "$root/scripts/sandboxed-lumivane.sh"
sandbox_start "$build_dir/bin" "$log_dir" 24
# Let the generator take its first scores, so the reply carries names and numbers.
sleep 15

script="$root/bench/units_load_check.lua"
reply="$sandbox/www/check.xml"
mkdir -p "$sandbox/www"
curl_reply() {
    /usr/bin/python3 - "$http_port" <<'PY'
import http.client, sys, xmlrpc.client
connection = http.client.HTTPConnection("127.0.0.1", int(sys.argv[1]), timeout=10)
connection.request("POST", "/kestrova", xmlrpc.client.dumps(("F1",), "check"), {"Content-Type": "text/xml"})
sys.stdout.buffer.write(connection.getresponse().read())
PY
}
curl_reply >"$reply"
nginx_port="$(sandbox_free_port SOCK_STREAM)"
# nginx's workers run as this user, so that they may read the file in the private folder.
cat >"$sandbox/nginx.conf" <<CONF
$([ "$(id -u)" -eq 0 ] && echo "user root;")
daemon off;
worker_processes auto;
pid $sandbox/nginx.pid;
error_log $sandbox/nginx-error.log;
events { worker_connections 4096; }
http {
    access_log off;
    keepalive_requests 1000000;
    types { text/xml xml; }
    server {
        listen 127.0.0.1:$nginx_port;
        root $sandbox/www;
    }
}
CONF
nginx -c "$sandbox/nginx.conf" -p "$sandbox" &
sandbox_started+=($!)
for _ in $(seq 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$nginx_port") 2>/dev/null && break
    sleep 0.1
done

# wrk's figures: replies/s, p50 and p99 in ms, socket errors.
measure() {
    local output
    output="$(wrk -t2 -c50 -d"${duration}s" --latency "$@")"
    echo "$output" >>"$log_dir/wrk.log"
    echo "$output" | awk '
        function ms(text) { if (text ~ /us$/) return text / 1000; if (text ~ /ms$/) return text + 0; return text * 1000 }
        /Requests\/sec:/ { rate = $2 }
        $1 == "50%" { p50 = ms($2) }
        $1 == "99%" { p99 = ms($2) }
        /Socket errors/ { errors = $0; sub(/^ *Socket errors: */, "", errors) }
        /Non-2xx/ { non2xx = $NF }
        END { printf "%.0f %.2f %.2f %s\n", rate, p50, p99, (errors == "" ? "none" : errors) (non2xx == "" ? "" : ", non-2xx " non2xx) }'
}

: >"$log_dir/wrk.log"
# The largest a picture of the graphics folder may be is 32 MiB: a scoreboard's 4K picture
# fits, even as an uncompressed BMP.
head -c $((31 * 1024 * 1024)) /dev/urandom >"$sandbox/graphics/load-test.png"

# Lumivane's peak resident memory: sampled every 0.2 s from memory_watch until
# memory_peak, which sets $memory (MiB).
memory_watch() {
    echo 0 >"$log_dir/memory.peak"
    (
        peak=0
        while kill -0 "$lumivane" 2>/dev/null; do
            rss="$(awk '/^VmRSS:/ { print $2 }' "/proc/$lumivane/status" 2>/dev/null || true)"
            if [ "${rss:-0}" -gt "$peak" ]; then
                peak="$rss"
                echo "$peak" >"$log_dir/memory.peak"
            fi
            sleep 0.2
        done
    ) &
    watcher=$!
}
memory_peak() {
    kill "$watcher" 2>/dev/null || true
    wait "$watcher" 2>/dev/null || true
    memory="$(awk '{ printf "%.0f", $1 / 1024 }' "$log_dir/memory.peak")"
}
report() { # label replies/s p50 p99 memory socket-errors...
    printf "  %-22s %8s replies/s   p50 %6s ms   p99 %6s ms   memory %4s MiB   socket errors: %s\n" \
        "$1" "$2" "$3" "$4" "$5" "${*:6}"
}

echo "Reply: $(stat -c %s "$reply") bytes (the main unit's live scores); wrk, 2 threads, 50 keep-alive connections, ${duration}s"
read -r nginx_rate nginx_p50 nginx_p99 nginx_errors < <(measure "http://127.0.0.1:$nginx_port/check.xml")
report "nginx, static file" "$nginx_rate" "$nginx_p50" "$nginx_p99" "-" "$nginx_errors"
memory_watch
read -r rate p50 p99 errors < <(measure -s "$script" "http://127.0.0.1:$http_port/kestrova")
memory_peak
report "Lumivane, check" "$rate" "$p50" "$p99" "$memory" "$errors"
echo "  ratio Lumivane/nginx: $(awk -v a="$rate" -v b="$nginx_rate" 'BEGIN { printf "%.2f", a / b }')"

echo "Lumivane's check under abuse (and a unit connecting afresh every second meanwhile):"
for case in idle heads downloads unread long-ids dawdlers; do
    # Dawdlers are on time for 6 s after their first call; wrk's units come after.
    warm_up=5
    [ "$case" = dawdlers ] && warm_up=8
    memory_watch
    # The reconnecting unit calls while wrk measures.
    /usr/bin/python3 "$root/bench/units_load_abuse.py" "$http_port" "$((duration + warm_up + 3))" "$case" \
        "$warm_up" >"$log_dir/abuse-$case.txt" &
    abuse=$!
    sleep "$warm_up"
    read -r rate p50 p99 errors < <(measure -s "$script" "http://127.0.0.1:$http_port/kestrova")
    wait "$abuse"
    memory_peak
    report "$case" "$rate" "$p50" "$p99" "$memory" "$errors"
    sed 's/^/      /' "$log_dir/abuse-$case.txt"
done
echo "  targets: ratio >= 0.30, p99 < 10 ms plain and < 50 ms under abuse, memory < 200 MiB (wrk's output: $log_dir/wrk.log)"
if grep -q "Non-2xx" "$log_dir/wrk.log"; then
    echo "units_load.sh: a server answered with errors; the figures compare nothing (see $log_dir/wrk.log)" >&2
    exit 1
fi
