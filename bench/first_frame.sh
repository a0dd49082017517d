#!/usr/bin/env bash
# Start-up to the first picture shown in a window under Xvfb, as the game logs it ("first picture
# shown N ms after start"): RUNS launches with a cache that holds the tunes already (the usual
# start) and RUNS with an empty cache (the first start after installing), per renderer.
# usage: bench/first_frame.sh [TOWER_EXE] [RUNS]   (needs Debian's xvfb)
# RENDERERS="software auto" (the default) chooses the renderers (--renderer).
# Prints "<renderer> <cache> median <ms> (min <ms>, max <ms>)".
set -euo pipefail
cd "$(dirname "$0")/.."
exe="${1:-build/release/tower}"
runs="${2:-9}"
command -v Xvfb >/dev/null || { echo "first_frame: install xvfb (apt-get install -y xvfb)" >&2; exit 1; }

disp=90
while [ -e "/tmp/.X11-unix/X$disp" ] || [ -e "/tmp/.X$disp-lock" ]; do disp=$((disp + 1)); done
Xvfb ":$disp" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
work="$(mktemp -d)"
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$disp" ] && break; sleep 0.1; done
export DISPLAY=":$disp" SDL_AUDIODRIVER=dummy

# One launch on data directory $2 with cache $3 and renderer $1: prints the logged milliseconds.
once() {
    XDG_CACHE_HOME="$3" "$exe" --data-dir "$2" --size 1280x720 --renderer "$1" >"$work/out.log" 2>&1 &
    local game=$! ms=""
    for _ in $(seq 100); do
        ms=$(sed -n 's/.*first picture shown \([0-9.]*\) ms.*/\1/p' "$work/out.log" | head -n 1)
        [ -n "$ms" ] && break
        kill -0 "$game" 2>/dev/null || break
        sleep 0.05
    done
    kill "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
    [ -n "$ms" ] || { echo "first_frame: no first picture logged ($(tail -n 1 "$work/out.log"))" >&2; exit 1; }
    echo "$ms"
}
summary() {
    sort -n | awk '{ v[NR] = $1 } END { printf "median %.1f (min %.1f, max %.1f)\n", v[int((NR + 1) / 2)], v[1], v[NR] }'
}

for renderer in ${RENDERERS:-software auto}; do
    # Filled: one launch fills the cache, the measured ones find it.
    once "$renderer" "$work/data" "$work/cache" >/dev/null
    for _ in $(seq "$runs"); do once "$renderer" "$work/data" "$work/cache"; done | summary | sed "s/^/$renderer filled /"
    for i in $(seq "$runs"); do
        rm -rf "$work/empty"
        once "$renderer" "$work/data" "$work/empty"
    done | summary | sed "s/^/$renderer empty /"
    rm -rf "$work/cache"
done
