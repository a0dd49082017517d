#!/usr/bin/env python3
"""Keeps saved games of the reference walkthrough for the demo: replays the walkthrough up to a
point, returns to the menu (which saves the game and its floor) and copies the slot into
content/Walkthrough/Saves/NAME/, where `tower demo` enters it after its own tour.

Usage: tools/walkthrough_saves.py NAME UPTO [--steps FILE] [--tower PATH]
  UPTO      NN: the walkthrough files up to NN-floorN.json; NN:K: of file NN only its first K steps
  --steps   a JSON list of script steps copied beside the save as demo.steps: what the demo does
            once it has entered the game ({"shot": "what"} names a screenshot); without it the
            demo takes one screenshot named after the save
  --all     writes every save listed in content/Walkthrough/Saves/saves.json again
            ({"NAME": {"upto": "NN[:K]", "steps": [...]}}), after the walkthrough changed

The save holds what the game wrote (MainData, GameData, the Room files of the floors visited).
"""
import argparse
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WALK = os.path.join(ROOT, "content", "Walkthrough")
SAVES = os.path.join(WALK, "Saves")
LIST = os.path.join(SAVES, "saves.json")
TO_MENU = [{"settle": 30}, {"click": "GamePanel/RPanel/Setting/Image"}, {"frames": 20},
           {"click": "SettingPanel/ReMain"}, {"wait": 1.5}]


def replay_steps(upto):
    nn, _, k = upto.partition(":")
    files = sorted(glob.glob(os.path.join(WALK, "*.json")))
    chosen = [f for f in files if os.path.basename(f).split("-")[0] <= nn.zfill(2)]
    if not chosen or os.path.basename(chosen[-1]).split("-")[0] != nn.zfill(2):
        raise SystemExit(f"no walkthrough file {nn.zfill(2)}-*.json")
    steps = []
    for f in chosen:
        with open(f, encoding="utf-8") as h:
            part = json.load(h)
        if f == chosen[-1] and k:
            part = part[:int(k)]
        steps += part
    return steps


def write_save(name, upto, demo_steps, tower):
    with tempfile.TemporaryDirectory(prefix="tower-saves-") as d:
        script = os.path.join(d, "script.json")
        with open(script, "w", encoding="utf-8") as f:
            json.dump(replay_steps(upto) + TO_MENU, f, ensure_ascii=False)
        data = os.path.join(d, "data")
        p = subprocess.run([tower, "script", script, "--data-dir", data], capture_output=True, text=True,
                           env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
        if p.returncode != 0:
            raise SystemExit(f"{name}: the replay up to {upto} failed ({p.returncode}): {p.stderr.strip()}")
        slot = os.path.join(data, "Data1")
        target = os.path.join(SAVES, name)
        shutil.rmtree(target, ignore_errors=True)
        os.makedirs(target)
        for f in sorted(os.listdir(slot)):
            if os.path.isfile(os.path.join(slot, f)) and not f.endswith((".tmp", ".prev", ".unreadable")) and f != "journal":
                shutil.copyfile(os.path.join(slot, f), os.path.join(target, f))
    if demo_steps is not None:
        with open(os.path.join(target, "demo.steps"), "w", encoding="utf-8") as f:
            json.dump(demo_steps, f, ensure_ascii=False, indent=1)
            f.write("\n")
    print(f"wrote {os.path.relpath(target, ROOT)} (walkthrough up to {upto})")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("name", nargs="?")
    ap.add_argument("upto", nargs="?")
    ap.add_argument("--steps")
    ap.add_argument("--all", action="store_true")
    ap.add_argument("--tower", default=os.path.join(ROOT, "build", "release", "tower"))
    a = ap.parse_args()
    listed = {}
    if os.path.exists(LIST):
        with open(LIST, encoding="utf-8") as f:
            listed = json.load(f)
    if a.all:
        for name, s in listed.items():
            write_save(name, s["upto"], s.get("steps"), a.tower)
        return
    if not a.name or not a.upto:
        ap.error("NAME and UPTO, or --all")
    steps = None
    if a.steps:
        with open(a.steps, encoding="utf-8") as f:
            steps = json.load(f)
    write_save(a.name, a.upto, steps, a.tower)
    listed[a.name] = {"upto": a.upto, **({"steps": steps} if steps is not None else {})}
    os.makedirs(SAVES, exist_ok=True)
    with open(LIST, "w", encoding="utf-8") as f:
        json.dump(listed, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
