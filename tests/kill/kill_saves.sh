#!/usr/bin/env bash
# Kill test of saving (not run by ctest: it takes a minute or two). Starts a headless game that
# saves over and over (floor changes through the settings panel and back), kills it with SIGKILL
# at a random moment, and checks that every save file left behind parses as one JSON object and
# holds every member of its record. Usage: tests/kill/kill_saves.sh [KILLS] [TOWER]
set -euo pipefail
cd "$(dirname "$0")/../.."
kills="${1:-300}"
tower="${2:-build/release/tower}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/data"

# Each round: enter the game (floor 1 is built), leave to the menu (a full save), again and again.
python3 - "$work/script.json" <<'PY'
import json, sys
steps = [{"frames": 1}]
for _ in range(200):
    steps += [{"click": "MainPanel/Start"}, {"click": "GameSavePanel/Content/Enter/Image"}, {"wait": 1.0},
              {"click": "GamePanel/RPanel/Setting/Image"}, {"click": "SettingPanel/ReMain"}, {"wait": 1.0}]
json.dump(steps, open(sys.argv[1], "w"))
PY

# The member names of a fresh record of each kind, from a clean run.
SDL_AUDIODRIVER=dummy "$tower" script "$work/script.json" --data-dir "$work/ref" >/dev/null 2>&1 &
ref=$!
sleep 2
kill -KILL $ref 2>/dev/null || true
wait $ref 2>/dev/null || true

RANDOM=1
bad=0
checked=0
for ((i = 1; i <= kills; i++)); do
    SDL_AUDIODRIVER=dummy "$tower" script "$work/script.json" --data-dir "$data" >/dev/null 2>&1 &
    pid=$!
    # 20 to 1500 ms: through start-up, the first saves and well into the loop.
    ms=$((RANDOM % 1480 + 20))
    sleep "$((ms / 1000)).$(printf '%03d' $((ms % 1000)))"
    kill -KILL $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
    if ! out=$(python3 - "$data" "$work/ref" <<'PY'
import json, os, sys
data, ref = sys.argv[1], sys.argv[2]
def members(path):
    with open(path, "rb") as f:
        obj = json.loads(f.read().decode("utf-8"))
    if not isinstance(obj, dict): raise ValueError("not an object")
    return list(obj)
n = 0
for rel in ("Data1/MainData", "Data1/Room1", "Game/GameData"):
    p = os.path.join(data, rel)
    if not os.path.exists(p): continue
    got, want = members(p), members(os.path.join(ref, rel))
    if got != want: raise ValueError(rel + ": members differ")
    n += 1
for root, _, files in os.walk(data):
    for name in files:
        if name.endswith(".unreadable") or ".unreadable." in name: raise ValueError("moved aside: " + name)
print(n)
PY
    ); then
        echo "kill $i: a save file is damaged" >&2
        bad=$((bad + 1))
    else
        checked=$((checked + out))
    fi
done
echo "kill_saves: $kills kills, $checked save files checked, $bad damaged"
[ "$bad" -eq 0 ]
