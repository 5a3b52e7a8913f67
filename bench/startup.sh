#!/usr/bin/env bash
# Start-up time of the player: from starting qoplayer to its main window shown on the screen,
# beside a minimal Qt program that shows an empty main window, in one run. Each program is
# started RUNS times, alternately; the medians are compared. Fails when the player takes more
# than 1.5 times the minimal program.
#
# Installs what is missing (Google Benchmark, the xcb headers, Xvfb), then needs an X display
# (DISPLAY, or Xvfb to start one). Builds in build-bench/. The time is taken by startup_timer,
# which starts the program and waits for the X server's notification that the window was mapped,
# so nothing polls the server while the program starts.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/common.sh
quorilo_install_packages "${QUORILO_RUN_PACKAGES[@]}" "${QUORILO_BENCH_PACKAGES[@]}"
RUNS=${RUNS:-25}
LIMIT=${LIMIT:-1.5}

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORILO_BENCH=ON > /dev/null
cmake --build build-bench -j 8 --target qoplayer bench_minimal_window startup_timer > /dev/null

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
    export DISPLAY=:97
    Xvfb "$DISPLAY" -screen 0 1280x800x24 > /dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -S "/tmp/.X11-unix/X${DISPLAY#:}" ] && break; sleep 0.1; done
    sleep 0.2
fi

# A home of its own: no settings, no running copy, no welcome page to wait for.
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/runtime
# As on a desktop, where the session bus is there: no program forks a bus launcher.
export DBUS_SESSION_BUS_ADDRESS=disabled:
mkdir -p "$HOME" "$XDG_CONFIG_HOME/quorilo" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf '[Software]\nCorvaldix%%20Software\\Quorilo\\Player\\Environment\\ShowWelcomeWindow=0\n' \
    > "$XDG_CONFIG_HOME/quorilo/settings.ini"

# Milliseconds from starting the program until a window with the player's title is mapped; the
# program is then told to quit.
time_to_window() {
    if ! build-bench/bin/startup_timer 'Quorilo Player' "$@" 2> "$work/last.log"; then
        echo "the program showed no window: $*" >&2
        cat "$work/last.log" >&2
        return 1
    fi
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# A start the display refused (a busy machine) is tried again, once.
measure() { time_to_window "$@" || time_to_window "$@"; }

player=()
minimal=()
for _ in $(seq "$RUNS"); do
    minimal+=("$(measure build-bench/bin/bench_minimal_window)")
    player+=("$(measure build-bench/bin/qoplayer)")
done

m=$(printf '%s\n' "${minimal[@]}" | median)
p=$(printf '%s\n' "${player[@]}" | median)
ratio=$(awk -v p="$p" -v m="$m" 'BEGIN { printf "%.2f", p / m }')
echo "minimal Qt window: median ${m} ms over $RUNS runs (${minimal[*]})"
echo "qoplayer:          median ${p} ms over $RUNS runs (${player[*]})"
echo "ratio: $ratio (limit $LIMIT)"
awk -v r="$ratio" -v l="$LIMIT" 'BEGIN { exit !(r <= l) }'
