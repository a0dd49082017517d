#!/usr/bin/env bash
# CPU share of the game idling in a window under Xvfb: at the main menu, on floor 1 while the new
# game's greeting waits for a tap, and on floor 1 once it is dismissed (reached by clicking
# 开始游戏, then 进入游戏, with a fresh data directory); then, in the game the demo tour leaves
# behind (it owns the monster manual and the floor watch), on its floor and with the monster
# manual, the stairs panel and the settings open.
# usage: bench/idle_cpu.sh [TOWER_EXE] [SECONDS]   (needs Debian's xvfb and xdotool; with x11-apps'
# xwd it also checks that the clicks left the menu)
# RENDERERS="software accelerated" (the default) chooses the window's renderers (--renderer).
# Prints one line per renderer and place: "<renderer> <place> <percent of one core>".
set -euo pipefail
cd "$(dirname "$0")/.."
exe="${1:-build/release/tower}"
secs="${2:-20}"
command -v Xvfb >/dev/null || { echo "idle_cpu: install xvfb (apt-get install -y xvfb)" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "idle_cpu: install xdotool (apt-get install -y xdotool)" >&2; exit 1; }

# A display number nobody else uses.
disp=90
while [ -e "/tmp/.X11-unix/X$disp" ] || [ -e "/tmp/.X$disp-lock" ]; do disp=$((disp + 1)); done
Xvfb ":$disp" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
work="$(mktemp -d)"
game=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$disp" ] && break; sleep 0.1; done
export DISPLAY=":$disp" SDL_AUDIODRIVER=dummy

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# CPU percent of one core used by process $1 over $secs seconds (every thread counted).
measure() {
    local a b hz
    hz=$(getconf CLK_TCK)
    a=$(ticks "$1")
    sleep "$secs"
    b=$(ticks "$1")
    awk -v a="$a" -v b="$b" -v hz="$hz" -v s="$secs" 'BEGIN { printf "%.1f", (b - a) * 100 / hz / s }'
}
click() {
    xdotool mousemove --sync "$1" "$2" click 1
}
# The colour of the screen pixel at $1,$2 as RRGGBB (empty without xwd).
pixel() {
    command -v xwd >/dev/null || return 0
    xwd -root -silent | python3 -c '
import struct, sys
d = sys.stdin.buffer.read()
h = struct.unpack(">25I", d[:100])
i = h[0] + h[19] * 12 + int(sys.argv[2]) * h[12] + int(sys.argv[1]) * 4
print("%02x%02x%02x" % (d[i + 2], d[i + 1], d[i]))' "$1" "$2"
}

# Starts the game on data directory $2 with renderer $1; false when it did not stay up.
launch() {
    "$exe" --data-dir "$2" --size 1280x720 --renderer "$1" >"$work/out.log" 2>&1 &
    game=$!
    sleep 3
    if ! kill -0 "$game" 2>/dev/null; then
        echo "$1 unavailable ($(tail -n 1 "$work/out.log"))"
        game=""
        return 1
    fi
}
stop() {
    kill "$game"
    wait "$game" 2>/dev/null || true
    game=""
}
"$exe" demo --data-dir "$work/toured" --out "$work/shots" >/dev/null 2>&1

for driver in ${RENDERERS:-software accelerated}; do
    rm -rf "$work/data"
    "$exe" --data-dir "$work/data" --size 1280x720 --renderer "$driver" >"$work/out.log" 2>&1 &
    game=$!
    sleep 3
    if ! kill -0 "$game" 2>/dev/null; then
        echo "$driver unavailable ($(tail -n 1 "$work/out.log"))"
        game=""
        continue
    fi
    # The pointer rests outside the window's buttons while measuring.
    xdotool mousemove --sync 20 700
    echo "$driver menu $(measure "$game")"
    menu=$(pixel 640 440)
    click 640 440   # 开始游戏
    sleep 1
    click 793 56    # 进入游戏
    sleep 2
    xdotool mousemove --sync 20 700
    sleep 1
    if [ -n "$menu" ] && [ "$(pixel 640 440)" = "$menu" ]; then echo "$driver: the clicks did not reach the floor" >&2; fi
    # A new game opens with the companion's greeting, whose "tap to go on" hint pulses.
    echo "$driver greeting $(measure "$game")"
    for _ in 1 2 3 4; do click 640 160; sleep 0.8; done
    xdotool mousemove --sync 20 700
    sleep 2
    echo "$driver floor $(measure "$game")"
    stop
    rm -rf "$work/data"
    cp -r "$work/toured" "$work/data"
    launch "$driver" "$work/data" || continue
    click 640 440   # 开始游戏
    sleep 1
    click 793 56    # 进入游戏: the toured game, back on floor 1
    sleep 3
    xdotool mousemove --sync 20 700
    sleep 1
    echo "$driver toured-floor $(measure "$game")"
    # Each panel is opened from its button and closed again with Escape.
    for panel in "manual 48 520" "stairs 100 520" "settings 1153 658"; do
        set -- $panel
        click "$2" "$3"
        sleep 1
        xdotool mousemove --sync 20 700
        sleep 1
        echo "$driver $1 $(measure "$game")"
        xdotool key Escape
        sleep 1
    done
    stop
done
