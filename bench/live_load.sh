#!/usr/bin/env bash
# The spectators' page under load, in one run on this machine and over loopback only, with
# Lumivane on a demo meet (generator started, scores posted): 50 display units calling
# "check" once a second, alone and while 1,000 phones ask for /live.json every 2 seconds
# (from 20 loopback addresses, 80% of them with the tag they hold in If-None-Match); then
# the shipped nginx configuration (packaging/nginx) in front of Lumivane for 5,000 phones,
# with how many of their requests reached Lumivane. Prints the units' p50 and p99 in each
# run and the phones' replies/s, p50 and p99.
#   bench/live_load.sh [DURATION]      (seconds a run, default 20)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
duration="${1:-20}"
build_dir="${LUMIVANE_BUILD_DIR:-$root/build}"
bash "$root/scripts/install-deps.sh" load soak
if [ ! -x "$build_dir/bin/lumivane" ]; then
    bash "$root/scripts/build.sh" "$build_dir"
fi
log_dir="$build_dir/live-load"
# shellcheck source=../scripts/sandboxed-lumivane.sh
source "$root/scripts/sandboxed-lumivane.sh"
# Room for every phone of the nginx run's few connections and the direct run's thousand.
sandbox_options="SpectatorConnections=2000"
sandbox_start "$build_dir/bin" "$log_dir" 24
# Let the generator take its first scores, so the document carries names and standings.
sleep 15
ulimit -n 65536 2>/dev/null || ulimit -n "$(ulimit -Hn)"

# The units and the phones in processes of their own, so that the phones' client does not
# delay the units' measurements; one line of JSON with both.
load() { # units-port phones-port units phones
    /usr/bin/python3 "$root/bench/live_load.py" "$1" "$2" "$duration" 0 "$4" 0.8 >"$log_dir/phones.json" &
    local phones=$!
    /usr/bin/python3 "$root/bench/live_load.py" "$1" "$2" "$duration" "$3" 0 >"$log_dir/units.json"
    wait "$phones"
    /usr/bin/python3 -c 'import json, sys
units, phones = (json.load(open(name)) for name in sys.argv[1:])
print(json.dumps({"units": units["units"], "phones": phones["phones"]}))' "$log_dir/units.json" "$log_dir/phones.json" |
        tee -a "$log_dir/load.jsonl"
}
figures() { # label json
    /usr/bin/python3 - "$1" "$2" <<'PY'
import json, sys
label, run = sys.argv[1], json.loads(sys.argv[2])
units, phones = run["units"], run["phones"]
line = "  %-30s units p50 %6s ms  p99 %6s ms" % (label, units["p50"], units["p99"])
if phones["replies"]:
    line += "   phones %7s replies/s  p50 %6s ms  p99 %6s ms  %s" % (
        phones["per_second"], phones["p50"], phones["p99"], phones["statuses"])
print(line)
PY
}
value() { # json path...
    /usr/bin/python3 -c 'import json, sys
value = json.loads(sys.argv[1])
for key in sys.argv[2:]:
    value = value[key]
print(value)' "$@"
}

: >"$log_dir/load.jsonl"
echo "50 units call check once a second; phones ask /live.json every 2 s (80% with If-None-Match); ${duration} s a run"
alone="$(load "$http_port" "$http_port" 50 0 | tail -1)"
figures "units alone" "$alone"
crowd="$(load "$http_port" "$http_port" 50 1000 | tail -1)"
figures "units and 1,000 phones" "$crowd"

# nginx with the shipped configuration, its three EDIT lines pointed at this run.
nginx_port="$(sandbox_free_port SOCK_STREAM)"
sed -e "s#/var/cache/nginx/lumivane#$sandbox/nginx-cache#" \
    -e "s#server 127.0.0.1:80;#server 127.0.0.1:$http_port;#" \
    -e "s#listen 8080;#listen 127.0.0.1:$nginx_port;#" \
    "$root/packaging/nginx/lumivane-live.conf" >"$sandbox/nginx-site.conf"
cat >"$sandbox/nginx.conf" <<CONF
$([ "$(id -u)" -eq 0 ] && echo "user root;")
daemon off;
worker_processes 2;
worker_rlimit_nofile 65536;
pid $sandbox/nginx.pid;
error_log $sandbox/nginx-error.log;
events { worker_connections 16384; }
http {
    # One line per request nginx made to Lumivane, background updates included.
    log_format upstream '\$upstream_status \$uri';
    log_subrequest on;
    access_log $sandbox/nginx-upstream.log upstream;
    include $sandbox/nginx-site.conf;
}
CONF
nginx -c "$sandbox/nginx.conf" -p "$sandbox" &
sandbox_started+=($!)
for _ in $(seq 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$nginx_port") 2>/dev/null && break
    sleep 0.1
done
behind="$(load "$http_port" "$nginx_port" 50 5000 | tail -1)"
figures "units, 5,000 phones via nginx" "$behind"
asked="$(grep -c '^[0-9].* /live.json$' "$sandbox/nginx-upstream.log" || true)"
echo "  Lumivane answered nginx $asked times for /live.json in ${duration} s" \
    "($(value "$behind" phones replies) phone requests; a copy lives 2 s: at most about $((duration / 2 + 1)))"
echo "  units' p99 with 1,000 phones: $(awk -v a="$(value "$crowd" units p99)" -v b="$(value "$alone" units p99)" \
    'BEGIN { printf "%.2f", a / b }')x alone; /live.json p50 $(value "$crowd" phones p50) ms against check's" \
    "$(value "$crowd" units p50) ms"
echo "  targets: units' p99 under 10 ms and within 1.5x of alone; /live.json at least as fast as check;" \
    "about one request per change behind nginx (output: $log_dir/load.jsonl)"
