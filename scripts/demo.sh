#!/usr/bin/env bash
# The demo command: installs what is missing, builds, makes a demo meet database (once),
# registers it as a server, starts the scoring simulator against it, a simulated display
# unit for the main unit ID, and Lumivane. Stopping the demo (closing Lumivane, or Ctrl+C)
# stops everything it started.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${LUMIVANE_DEMO_BUILD_DIR:-$root/build-demo}"
data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/Ondrevik Systems/Lumivane"
database="$data_dir/demo-meet.sqlite"
log_dir="$data_dir/demo-logs"

# --ncaa: the collegiate meet in NCAA mode, in a meet database and settings of its own
# (started from yours: ports, unit ID) so that the ordinary demo keeps its club meet.
ncaa=false
arguments=()
for argument in "$@"; do
    if [ "$argument" = --ncaa ]; then ncaa=true; else arguments+=("$argument"); fi
done
set -- "${arguments[@]}"
seed_options=()
scored="meet 1, session 1"
if [ "$ncaa" = true ]; then
    database="$data_dir/demo-ncaa.sqlite"
    seed_options=(--last-meet 2)
    scored="the collegiate meet (meet 2), its squads rotating"
    user_settings="${XDG_CONFIG_HOME:-$HOME/.config}/Ondrevik Systems/Lumivane.conf"
    export XDG_CONFIG_HOME="$data_dir/ncaa-demo-settings"
    ncaa_settings="$XDG_CONFIG_HOME/Ondrevik Systems/Lumivane.conf"
    mkdir -p "$(dirname "$ncaa_settings")"
    if [ -f "$user_settings" ]; then
        grep -v '^NCAAMode=' "$user_settings" >"$ncaa_settings" || true
    else
        : >"$ncaa_settings"
    fi
    grep -q '^\[Options\]' "$ncaa_settings" || printf '[Options]\n' >>"$ncaa_settings"
    sed -i '/^\[Options\]/a NCAAMode=1' "$ncaa_settings"
fi

bash "$root/scripts/install-deps.sh" demo
bash "$root/scripts/build.sh" "$build_dir" -DLUMIVANE_BUILD_TESTS=OFF -DLUMIVANE_BUILD_BENCH=OFF
bin="$build_dir/bin"

mkdir -p "$data_dir" "$log_dir"
if [ ! -f "$database" ]; then
    "$bin/meetdb" create "$database"
    "$bin/meetdb" seed "$database" --demo "${seed_options[@]}"
fi
"$bin/meetdb" register "Demo Meet" "$database"

started=()
stop_all() {
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
}
trap stop_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

settings="${XDG_CONFIG_HOME:-$HOME/.config}/Ondrevik Systems/Lumivane.conf"
option() { # value of a setting in section Options, or the default when missing or empty
    local value=""
    if [ -f "$settings" ]; then
        value="$(sed -n '/^\[Options\]/,/^\[/s/^'"$1"'=//p' "$settings" | head -n 1)"
    fi
    echo "${value:-$2}"
}
number_option() { # a whole number of at least 1, else the default
    local value
    value="$(option "$1" "$2" | tr -d '[:space:]')"
    [[ "$value" =~ ^[0-9]+$ ]] && [ "$value" -ge 1 ] || value="$2"
    echo "$value"
}

# The session scoring-sim plays is the demo club meet's session 1 ("Saturday Morning"),
# the women's group of four events. Every event shows one score for RefreshInterval
# seconds (the hold) and takes the next at the following polling round (4 s): posting one
# score per event and hold (plus two rounds to spare) keeps the board up to date instead of
# leaving scores queued for minutes. In NCAA mode it plays the collegiate meet's first
# session, whose squads rotate, and Lumivane opens on that meet's sessions.
session_options=()
primary_options=()
if [ "$ncaa" = true ]; then
    rate="${LUMIVANE_DEMO_RATE:-20}"
    echo "scoring-sim is posting scores of $scored, $rate a minute (log: $log_dir/scoring-sim.log)"
else
    session=1
    session_options=(--session "$session")
    primary_options=(--primary-session "$session")
    events=4
    hold="$(number_option RefreshInterval 60)"
    rate="${LUMIVANE_DEMO_RATE:-$(awk -v e="$events" -v h="$hold" 'BEGIN { printf "%.2f", e * 60 / (h + 8) }')}"
    echo "scoring-sim is posting scores of $scored, $rate a minute: one per event every ${hold}-second hold" \
        "(log: $log_dir/scoring-sim.log)"
fi
"$bin/scoring-sim" "$database" "${session_options[@]}" --rate "$rate" >"$log_dir/scoring-sim.log" 2>&1 &
started+=($!)

# The display unit finds Lumivane on this PC and polls it on the ports of its settings.
http_port="$(option HttpPort 80)"
udp_port="$(option UdpPort 23466)"
[[ "$http_port" =~ ^[0-9]+$ ]] || http_port=80
[[ "$udp_port" =~ ^[0-9]+$ ]] || udp_port=23466
unit="$(option UnitID F1)"
"$bin/unit-sim" --discover 127.0.0.1 --udp-port "$udp_port" --server ":$http_port" --id "$unit" &
started+=($!)
echo "unit-sim plays display unit $unit and prints what it receives here: one record a line,"
echo "live scores (1018) as the generator takes them, {\"command\":1001} while there is nothing to show."
echo "A browser is a display unit too: open http://127.0.0.1:$http_port/display?unit=$unit (from another screen,"
echo "this PC's address instead of 127.0.0.1); every unit's current screen side by side: http://127.0.0.1:$http_port/wall"
if [ "$ncaa" = true ]; then
    echo "NCAA mode: event screens (1019) of the team on each event and the team results (1022) take turns,"
    echo "one every CycleRate seconds (20 unless set in \"Setup\")."
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    # Xvfb picks a free display number itself and writes it once it accepts clients.
    display_file="$log_dir/xvfb.display"
    rm -f "$display_file"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$display_file" >"$log_dir/xvfb.log" 2>&1 &
    xvfb=$!
    started+=("$xvfb")
    for _ in $(seq 300); do
        if [ -s "$display_file" ] || ! kill -0 "$xvfb" 2>/dev/null; then
            break
        fi
        sleep 0.1
    done
    if [ ! -s "$display_file" ]; then
        echo "The virtual display (Xvfb) did not start; see $log_dir/xvfb.log" >&2
        exit 1
    fi
    export DISPLAY=":$(head -n 1 "$display_file")"
    echo "No display found: Lumivane runs on the virtual display $DISPLAY (Xvfb)."
fi

echo "Starting Lumivane with the live-score generator started (--start); close its window or press Ctrl+C to" \
    "stop the demo."
# In the background so that a signal to this script alone (kill, a supervisor) is handled
# at once instead of after Lumivane ends.
"$bin/lumivane" --start "${primary_options[@]}" "$@" &
started+=($!)
wait "$!"
