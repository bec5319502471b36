#!/usr/bin/env bash
# "check" against a reference server, in one run on this machine and over loopback only:
# nginx serving a static file as large as the main unit's live-score reply, and Lumivane
# (on a demo meet, generator started, scores posted) answering "check", each driven by the
# same wrk client (50 keep-alive connections, DURATION seconds). Prints replies/s, p50 and
# p99 of both and their ratio; then the same while 500 idle connections and 50 clients
# sending a byte a second press on Lumivane's connection cap, with what a unit that
# connects afresh meanwhile sees.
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
report() { # label figures...
    printf "  %-34s %8s replies/s   p50 %6s ms   p99 %6s ms   socket errors: %s\n" "$1" "$2" "$3" "$4" "${*:5}"
}

: >"$log_dir/wrk.log"
echo "Reply: $(stat -c %s "$reply") bytes (the main unit's live scores); wrk, 2 threads, 50 keep-alive connections, ${duration}s"
read -r nginx_rate nginx_p50 nginx_p99 nginx_errors < <(measure "http://127.0.0.1:$nginx_port/check.xml")
report "nginx, static file" "$nginx_rate" "$nginx_p50" "$nginx_p99" "$nginx_errors"
read -r plain_rate plain_p50 plain_p99 plain_errors < <(measure -s "$script" "http://127.0.0.1:$http_port/kestrova")
report "Lumivane, check" "$plain_rate" "$plain_p50" "$plain_p99" "$plain_errors"
echo "  ratio Lumivane/nginx: $(awk -v a="$plain_rate" -v b="$nginx_rate" 'BEGIN { printf "%.2f", a / b }')"

echo "Under abuse: 500 idle connections and 50 sending a byte a second, opened again whenever closed"
/usr/bin/python3 "$root/bench/units_load_abuse.py" "$http_port" 500 50 "$((duration + 8))" >"$log_dir/abuse.txt" &
abuse=$!
sleep 5
read -r abused_rate abused_p50 abused_p99 abused_errors < <(measure -s "$script" "http://127.0.0.1:$http_port/kestrova")
report "Lumivane, check, abused" "$abused_rate" "$abused_p50" "$abused_p99" "$abused_errors"
wait "$abuse"
sed 's/^/  /' "$log_dir/abuse.txt"
echo "  targets: ratio >= 0.30, p99 < 10 ms plain and < 50 ms abused (wrk's output: $log_dir/wrk.log)"
if grep -q "Non-2xx" "$log_dir/wrk.log"; then
    echo "units_load.sh: a server answered with errors; the figures compare nothing (see $log_dir/wrk.log)" >&2
    exit 1
fi
