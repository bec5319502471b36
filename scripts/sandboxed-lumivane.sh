# Sourced by scripts/soak.sh and bench/units_load.sh: runs Lumivane on a demo meet in a
# temporary folder (its own settings and meet file, ports of its own on the loopback address
# only; nothing of the user's is touched), with the generator started on session 1 and the
# scoring simulator posting.
#   sandbox_start BIN_DIR LOG_DIR SCORES_PER_MINUTE
# sets $sandbox (the folder), $database, $http_port and $lumivane (the program's pid) and
# stops everything it started when the calling script exits. Lines in $sandbox_options are
# added to the settings' section Options. Pictures put in
# $sandbox/graphics are served to browser units.
sandbox_started=()
sandbox_stop() {
    for pid in "${sandbox_started[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    [ -z "${sandbox:-}" ] || rm -rf "$sandbox"
}

sandbox_free_port() {
    /usr/bin/python3 -c 'import socket, sys
s = socket.socket(socket.AF_INET, getattr(socket, sys.argv[1]))
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])' "$1"
}

sandbox_start() {
    local bin="$1" log_dir="$2" rate="$3"
    trap sandbox_stop EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    sandbox="$(mktemp -d)"
    export XDG_CONFIG_HOME="$sandbox/config" XDG_DATA_HOME="$sandbox/data" QT_QPA_PLATFORM=offscreen
    mkdir -p "$log_dir" "$XDG_CONFIG_HOME/Ondrevik Systems" "$sandbox/graphics"
    database="$sandbox/meet.sqlite"
    "$bin/meetdb" create "$database" >/dev/null
    "$bin/meetdb" seed "$database" --demo >/dev/null
    "$bin/meetdb" register "Sandbox Meet" "$database" >/dev/null
    http_port="$(sandbox_free_port SOCK_STREAM)"
    # A 10-second hold on the four events of session 1: 24 scores a minute, a busy floor.
    cat >"$XDG_CONFIG_HOME/Ondrevik Systems/Lumivane.conf" <<CONF
[Options]
HttpPort=$http_port
UdpPort=$(sandbox_free_port SOCK_DGRAM)
ListenAddress=127.0.0.1
RefreshInterval=10
UnitID=F1
GraphicsFolder=$sandbox/graphics
${sandbox_options:-}
CONF
    "$bin/scoring-sim" "$database" --session 1 --rate "$rate" >"$log_dir/scoring-sim.log" 2>&1 &
    sandbox_started+=($!)
    "$bin/lumivane" --start --primary-session 1 >"$log_dir/lumivane.log" 2>&1 &
    lumivane=$!
    sandbox_started+=("$lumivane")
    for _ in $(seq 300); do
        if (exec 3<>"/dev/tcp/127.0.0.1/$http_port") 2>/dev/null; then
            return 0
        fi
        if ! kill -0 "$lumivane" 2>/dev/null; then
            echo "Lumivane ended at start (log: $log_dir/lumivane.log)" >&2
            return 1
        fi
        sleep 0.1
    done
    echo "Lumivane did not listen on port $http_port within 30 s (log: $log_dir/lumivane.log)" >&2
    return 1
}
