#!/usr/bin/env python3
"""Records the reference walkthrough: turns route files (the inputs of one floor) into the
replayable step files content/Walkthrough/NN-floorN.json, each input followed by a settle and an
expectation of the state it reached, as the real game reached it.

Usage:
  tools/record_walkthrough.py ROUTE [ROUTE ...]   record these routes (in order)
  tools/record_walkthrough.py --all               every route of tools/routes/, in order
  tools/record_walkthrough.py --from NN           route NN and every later one
  tools/record_walkthrough.py --check ROUTE       run and report, write nothing
  tools/record_walkthrough.py --table             the balance table of the recorded files:
                                                    per floor the hero on arrival and on leaving
Options: --tower PATH (default build/release/tower), --settle S (default 30).

A route is tools/routes/NN-floorN.json and records content/Walkthrough/NN-floorN.json. It is
played after the concatenation of every earlier walkthrough file (NN sorts them), so a change of
an early floor is carried into the later ones by re-recording from there (--from NN).

A route is a JSON list of actions:
  {"tap": [x, y]}          tap a map cell (a script tapCell)
  {"next": N}              N taps on the screen's centre: dialogue lines continued (default 1)
  {"note": "..."}          a comment, dropped
  {"expect": {...}}        extra expectations, checked and kept after the previous action
  any script step          passed through as it stands: {"click": ...}, {"key": ...},
                           {"tapScreen": ...}, {"open": ...}, {"wait": S}, {"frames": N}
Each action is followed by {"settle": S} and an expectation of floor, hero cell, hit points,
attack, armour, keys, coins and the tools, and of the isDie flag of every enemy that died.
The recorder also checks every fight against its forecast as the walkthrough test does, and
warns when an action leaves a dialogue open that the next action does not continue.
"""
import argparse
import glob
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROUTES = os.path.join(ROOT, "tools", "routes")
WALK = os.path.join(ROOT, "content", "Walkthrough")
PASS_THROUGH = {"click", "key", "tapScreen", "tapCell", "open", "wait", "frames", "hover"}
DATA_KEYS = ["yellowKey", "blueKey", "redKey", "coin", "bombNum", "transferNum"]


def walk_files():
    return sorted(glob.glob(os.path.join(WALK, "*.json")))


def expand(action):
    """Script steps for one route action (before its settle)."""
    if "tap" in action:
        return [{"tapCell": action["tap"]}]
    if "next" in action:
        return [{"tapScreen": [640, 360]} for _ in range(int(action["next"]))]
    if len(action) == 1 and next(iter(action)) in PASS_THROUGH:
        return [action]
    raise SystemExit(f"unknown route action {json.dumps(action, ensure_ascii=False)}")


def run_script(tower, steps):
    with tempfile.TemporaryDirectory(prefix="tower-record-") as d:
        script = os.path.join(d, "script.json")
        with open(script, "w", encoding="utf-8") as f:
            json.dump(steps, f, ensure_ascii=False)
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        p = subprocess.run([tower, "script", script, "--data-dir", os.path.join(d, "data")],
                           capture_output=True, text=True, env=env)
    dumps = [json.loads(l) for l in p.stdout.splitlines() if l.strip().startswith("{") and '"frame"' in l]
    return p.returncode, dumps, p.stderr


def enemy_list(dump):
    e = dump.get("enemies")
    return e if isinstance(e, list) else []


def enemy_key(e, i):
    return e.get("index", i) if isinstance(e, dict) else i


def deaths(before, after):
    """(index, entry before) of the enemies alive in `before` and dead in `after`, same floor."""
    if before.get("floor") != after.get("floor"):
        return []
    was = {enemy_key(e, i): e for i, e in enumerate(enemy_list(before))}
    out = []
    for i, e in enumerate(enemy_list(after)):
        k = enemy_key(e, i)
        if e.get("isDie") and k in was and not was[k].get("isDie"):
            out.append((k, was[k]))
    return out


def summary(dump):
    h = dump.get("hero") or {}
    want = {"floor": dump.get("floor"), "panels": dump.get("panels")}
    if dump.get("floor") is None:
        return want  # still in the menus: no hero to speak of
    want.update({"hero.cell": h.get("cell"), "hero.hp": h.get("hp"), "hero.attack": h.get("attack"),
                 "hero.armor": h.get("armor")})
    for k in DATA_KEYS:
        if k in (dump.get("data") or {}):
            want["data." + k] = dump["data"][k]
    return want


def fight_faults(prev, cur, label):
    faults = []
    died = deaths(prev, cur)
    if not died:
        return faults
    hp0, hp1 = (prev.get("hero") or {}).get("hp"), (cur.get("hero") or {}).get("hp")
    if len(died) > 1:
        faults.append(f"{label}: {len(died)} enemies died at once; fights must be isolated")
        return faults
    idx, e = died[0]
    if (prev.get("room") or {}).get("itemData") != (cur.get("room") or {}).get("itemData"):
        faults.append(f"{label}: a pickup was taken on the way to the fight with enemy {idx}")
    want = (e.get("forecast") or {}).get("attackPlayerNum", e.get("attackPlayerNum"))
    if str(hp0 - hp1) != str(want):
        faults.append(f"{label}: enemy {idx} cost {hp0 - hp1} HP, its forecast was {want}")
    return faults


def record(route_path, tower, settle, write=True):
    name = os.path.basename(route_path)
    with open(route_path, encoding="utf-8") as f:
        route = json.load(f)
    target = os.path.join(WALK, name)
    prefix = []
    for wf in walk_files():
        if os.path.basename(wf) < name:
            with open(wf, encoding="utf-8") as f:
                prefix += json.load(f)
    # The script: the earlier floors, a dump, then every action with its settle and a dump.
    steps = list(prefix) + [{"settle": settle}, {"dump": True}]
    plan = []  # per action: (route action, its steps, extra expectations that follow it)
    for a in route:
        if "note" in a:
            continue
        if "expect" in a:
            if not plan:
                raise SystemExit(f"{name}: an expect before the first action")
            plan[-1][2].update(a["expect"])
            continue
        if "next" in a:
            # One tap per line, each after the line has been typed out.
            for _ in range(int(a["next"])):
                plan.append(({"next": 1}, expand({"next": 1}), {}))
            continue
        plan.append((a, expand(a), {}))
    for _, st, _ in plan:
        steps += st + [{"settle": settle}, {"dump": True}]
    status, dumps, err = run_script(tower, steps)
    if status != 0:
        raise SystemExit(f"{name}: the run failed (status {status}) {err.strip()}")
    if len(dumps) != len(plan) + 1:
        raise SystemExit(f"{name}: {len(dumps)} dumps for {len(plan)} actions")
    out, faults = [], []
    for i, (a, st, extra) in enumerate(plan):
        prev, cur = dumps[i], dumps[i + 1]
        label = f"{name} action {i + 1} {json.dumps(a, ensure_ascii=False)}"
        want = summary(cur)
        for idx, _ in deaths(prev, cur):
            want[f"enemies.{idx}.isDie"] = True
        for k, v in extra.items():
            want[k] = v
        faults += fight_faults(prev, cur, label)
        if cur.get("dialog") and i + 1 < len(plan) and "next" not in plan[i + 1][0]:
            print(f"warning: {label} leaves a dialogue open: {cur['dialog']}", file=sys.stderr)
        out += st + [{"settle": settle}, {"expect": want}]
        h = cur.get("hero") or {}
        print(f"  {i + 1:3d} {json.dumps(a, ensure_ascii=False):<28s} floor {cur.get('floor')} cell {h.get('cell')} "
              f"hp {h.get('hp')} atk {h.get('attack')} def {h.get('armor')} "
              + " ".join(f"{k}={cur.get('data', {}).get(k)}" for k in DATA_KEYS))
    for f_ in faults:
        print("FORECAST: " + f_, file=sys.stderr)
    if write:
        with open(target, "w", encoding="utf-8") as f:
            f.write("[\n" + ",\n".join("  " + json.dumps(s, ensure_ascii=False) for s in out) + "\n]\n")
        print(f"wrote {os.path.relpath(target, ROOT)} ({len(plan)} actions)")
    # The file just written must replay as it stands.
    if write:
        with open(target, encoding="utf-8") as f:
            check = list(prefix) + json.load(f)
        status, _, err = run_script(tower, check)
        if status != 0:
            raise SystemExit(f"{name}: the recorded file does not replay: {err.strip()}")
    return not faults


def table():
    """Markdown rows: floor | on arrival | on leaving, from the expectations of the walkthrough."""
    seen = {}
    order = []
    for wf in walk_files():
        with open(wf, encoding="utf-8") as f:
            for step in json.load(f):
                want = step.get("expect") if isinstance(step, dict) else None
                if not want or want.get("floor") is None or "hero.hp" not in want:
                    continue
                n = want["floor"]
                if n not in seen:
                    seen[n] = [want, want]
                    order.append(n)
                seen[n][1] = want

    def text(w):
        return (f"{w['hero.hp']} / {w['hero.attack']} / {w['hero.armor']} / {w.get('data.yellowKey')}-"
                f"{w.get('data.blueKey')}-{w.get('data.redKey')} / {w.get('data.coin')}")
    print("| floor | on arrival HP / atk / def / keys Y-B-R / coins | on leaving |")
    print("|---|---|---|")
    for n in order:
        print(f"| {n} | {text(seen[n][0])} | {text(seen[n][1])} |")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("routes", nargs="*")
    ap.add_argument("--all", action="store_true")
    ap.add_argument("--from", dest="start")
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--tower", default=os.path.join(ROOT, "build", "release", "tower"))
    ap.add_argument("--settle", type=float, default=30)
    ap.add_argument("--table", action="store_true")
    a = ap.parse_args()
    if a.table:
        table()
        return 0
    routes = [os.path.abspath(r) for r in a.routes]
    if a.all or a.start:
        routes = sorted(glob.glob(os.path.join(ROUTES, "*.json")))
        if a.start:
            routes = [r for r in routes if os.path.basename(r) >= a.start]
    if not routes:
        ap.error("name routes, or --all / --from NN")
    ok = True
    for r in routes:
        print(os.path.basename(r))
        ok = record(r, a.tower, a.settle, write=not a.check) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
