#!/usr/bin/env python3
"""Kill test of saving: plays the first floors of the reference walkthrough, ends the game
abruptly right after a chosen step of its save commits (the save layer's own hook, as SIGKILL
would), loads the slot in a new process and checks that what it loads is one moment of the run:
the hero's stats, keys and coins together with every floor's record of what was taken, opened
and killed must equal the state after one action of a replay log of the same run, and that
moment may never go back as later steps are cut. The run ends with SIGTERM, which must save the
floor the hero stands on.

  kill_saves.py [--floors N] [--kills N | --all] [--random N] [--tower PATH]

--all cuts after every step of every commit; --kills N after N steps chosen to cover every kind
of step, spread over the run (the CI form); --random N adds N SIGKILLs at random moments of
the run (in a fight, a walk, a fade), whose loads must agree as well."""
import random
import time
import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WALK = os.path.join(ROOT, "content", "Walkthrough")
STATS = ("hp", "attack", "armor")
LEDGER = ("yellowKey", "blueKey", "redKey", "coin")
QUIT_MARK = "QUIT-NOW"
FLAG_LISTS = ("itemData", "doorData", "npcData", "speStopItemData", "speItemData")


def run_steps(floors):
    """The walkthrough of the first floors, a settings close now and then (a save point of its
    own), and a last long wait that the test ends with SIGTERM."""
    steps, since = [], 0
    files = sorted(f for f in os.listdir(WALK) if f.endswith(".json"))[:floors]
    for f in files:
        with open(os.path.join(WALK, f)) as fh:
            for s in json.load(fh):
                steps.append(s)
                exp = s.get("expect") if isinstance(s, dict) else None
                if exp is not None and exp.get("panels") == ["GamePanel"]:
                    since += 1
                    if since >= 12:
                        since = 0
                        steps += [{"click": "GamePanel/RPanel/Setting/Image"}, {"settle": 30},
                                  {"click": "SettingPanel/Close"}, {"settle": 30}]
    return steps


def with_dumps(steps):
    out = []
    for s in steps:
        out.append(s)
        if isinstance(s, dict) and "settle" in s:
            out.append({"dump": True})
    return out


# The run's end: the state dumped, then a line the test waits for before it sends SIGTERM.
END = [{"settle": 30}, {"dump": True}, {"read": "GamePanel"}, {"wait": 600}]


def progress(room):
    """What a floor record says was taken, opened and killed: equal for a floor never saved and
    one saved before anything happened on it."""
    if not room:
        return None
    out = {}
    for name in FLAG_LISTS:
        gone = [i for i, v in enumerate(room.get(name, [])) if v is False]
        if gone:
            out[name] = gone
    dead = [i for i, e in enumerate(room.get("enemyData", [])) if isinstance(e, dict) and e.get("isDie")]
    if dead:
        out["dead"] = dead
    return out or None


def hero_of(dump):
    data, hero = dump.get("data") or {}, dump.get("hero") or {}
    return tuple(hero.get(k) for k in STATS) + tuple(data.get(k) for k in LEDGER)


class Tower:
    def __init__(self, exe, work):
        self.exe, self.work = exe, work
        self.env = dict(os.environ, SDL_AUDIODRIVER="dummy")

    def script(self, steps, name):
        path = os.path.join(self.work, name)
        with open(path, "w") as fh:
            json.dump(steps, fh)
        return path

    def load(self, data):
        """The slot as a new process sees it: entered from the menu, then dumped."""
        script = self.script([{"frames": 1}, {"click": "MainPanel/Start"},
                              {"click": "GameSavePanel/Content/Enter/Image"}, {"settle": 30}, {"dump": True}],
                             "load.json")
        r = subprocess.run([self.exe, "script", script, "--data-dir", data], capture_output=True, text=True,
                           env=self.env, timeout=300)
        if r.returncode != 0:
            raise ValueError("the loader failed: " + r.stderr.strip()[-300:])
        return json.loads(r.stdout.strip().splitlines()[-1])


def replay_log(dumps):
    """(hero, floor records) after every action of the run, in order."""
    log, rooms = [], {}
    for d in dumps:
        if d.get("floor") is not None and d.get("room") is not None:
            rooms[d["floor"]] = progress(d["room"])
        if d.get("hero") is None or d.get("floor") is None:
            continue
        state = (hero_of(d), {f: p for f, p in rooms.items() if p})
        if not log or log[-1] != state:
            log.append(state)
    return log


def files_on_disk(data):
    """Every record file of the slot and the settings, parsed; faults as a list."""
    faults, rooms = [], {}
    for sub in ("Data1", "Game"):
        d = os.path.join(data, sub)
        if not os.path.isdir(d):
            continue
        for name in sorted(os.listdir(d)):
            p = os.path.join(d, name)
            if name.startswith(".") or name == "SaveJournal" or ".unreadable" in name:
                faults.append("left behind: %s/%s" % (sub, name))
                continue
            try:
                with open(p, "rb") as fh:
                    obj = json.loads(fh.read().decode("utf-8"))
                if not isinstance(obj, dict):
                    raise ValueError("not an object")
            except ValueError as e:
                faults.append("%s/%s: %s" % (sub, name, e))
                continue
            if sub == "Data1" and name.startswith("Room") and name[4:].isdigit():
                p = progress(obj)
                if p:
                    rooms[int(name[4:])] = p
    return faults, rooms


def check(tower, data, log):
    """The indices in the log of the state the slot loads as; raises on any disagreement."""
    if not os.path.isdir(os.path.join(data, "Data1")):
        return [-1]  # cut before the walkthrough made its slot
    dump = tower.load(data)  # also finishes or discards a cut commit at its start
    faults, rooms = files_on_disk(data)
    if not os.path.exists(os.path.join(data, "Data1", "MainData")):
        faults.append("no MainData")
    if faults:
        raise ValueError("; ".join(faults))
    hero = hero_of(dump)
    matches = [i for i, (h, r) in enumerate(log) if h == hero and r == rooms]
    if matches:
        return matches
    near = [i for i, (h, r) in enumerate(log) if r == rooms]
    raise ValueError("loaded %s with floors %s: no moment of the run has both (floors alone match %s)" %
                     (hero, json.dumps(rooms), near[:3] or "none"))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--floors", type=int, default=3)
    ap.add_argument("--kills", type=int, default=40)
    ap.add_argument("--all", action="store_true")
    ap.add_argument("--random", type=int, default=0)
    ap.add_argument("--tower", default=os.path.join(ROOT, "build", "release", "tower"))
    a = ap.parse_args()
    work = tempfile.mkdtemp(prefix="tower-kill-")
    try:
        tower = Tower(os.path.abspath(a.tower), work)
        steps = run_steps(a.floors)
        ref_script = tower.script(with_dumps(steps) + END, "ref.json")
        kill_script = tower.script(steps + END, "kill.json")

        # The reference run: every commit step named, the replay log taken, SIGTERM at the end.
        ref = os.path.join(work, "ref")
        status, dumps, err = play_to_quit(tower, ref_script, ref, {"TOWER_SAVE_TRACE_STEPS": "1"})
        if status != 128 + signal.SIGTERM or "game in progress was saved" not in err:
            print("kill_saves: the reference run did not end saved by SIGTERM: %s %s" % (status, err.strip()[-400:]),
                  file=sys.stderr)
            return 1
        boundaries = [l.split(": ", 2)[2] for l in err.splitlines() if l.startswith("tower: save step ")]
        log = replay_log(dumps)
        end_floor = [d for d in dumps if "frame" in d][-1]["floor"]
        try:
            at_end = check(tower, ref, log)
            floor = tower.load(ref)["floor"]
        except ValueError as e:
            print("kill_saves: the quit save: %s" % e, file=sys.stderr)
            return 1
        if len(log) - 1 not in at_end or floor != end_floor:
            print("kill_saves: the quit save is not the end of the run (moments %s of %d, floor %s not %s)" %
                  (at_end, len(log) - 1, floor, end_floor), file=sys.stderr)
            return 1

        n = len(boundaries)
        if a.all:
            chosen = list(range(1, n + 1))
        else:
            # Every kind of step at least once, the rest spread evenly over the run.
            kinds = {}
            for i, b in enumerate(boundaries, 1):
                kinds.setdefault(b.split(" ")[0] if not b.startswith("journal") else " ".join(b.split(" ")[:2]), i)
            chosen = set(kinds.values())
            stride = max(1, n // max(1, a.kills - len(chosen)))
            chosen.update(range(stride // 2 + 1, n + 1, stride))
            chosen = sorted(chosen)[: max(a.kills, len(kinds))]
        bad, seen, last_moment, covered = 0, set(), -1, set()
        for k in chosen:
            data = os.path.join(work, "data")
            shutil.rmtree(data, ignore_errors=True)
            status, _, err = play_to_quit(tower, kill_script, data, {"TOWER_SAVE_EXIT_AFTER_STEP": str(k)})
            what = boundaries[k - 1] if k <= n else "?"
            if status != 86:
                print("kill %d (%s): the game did not stop there (status %s)" % (k, what, status), file=sys.stderr)
                bad += 1
                continue
            covered.add(what.split(" ")[0])
            try:
                moment = min(check(tower, data, log))
            except (ValueError, subprocess.TimeoutExpired) as e:
                print("kill %d after %s: %s" % (k, what, e), file=sys.stderr)
                bad += 1
                continue
            if moment < last_moment:
                print("kill %d after %s: loads moment %d, an earlier kill loaded %d" % (k, what, moment, last_moment),
                      file=sys.stderr)
                bad += 1
            last_moment = max(last_moment, moment)
            seen.add(moment)
        # SIGKILL at random moments: no order to check, only agreement.
        rng, random_bad, run_time = random.Random(1), 0, None
        for i in range(a.random):
            data = os.path.join(work, "data")
            shutil.rmtree(data, ignore_errors=True)
            if run_time is None:
                t0 = time.monotonic()
                play_to_quit(tower, kill_script, data, {})
                run_time = time.monotonic() - t0
                shutil.rmtree(data, ignore_errors=True)
            p = subprocess.Popen([tower.exe, "script", kill_script, "--data-dir", data], stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL, env=tower.env)
            time.sleep(rng.uniform(0.02, run_time))
            p.kill()
            p.wait()
            try:
                check(tower, data, log)
            except (ValueError, subprocess.TimeoutExpired) as e:
                print("random kill %d: %s" % (i + 1, e), file=sys.stderr)
                random_bad += 1
        bad += random_bad
        print("kill_saves: %d floors, %d commit steps, %d kills at step boundaries (step kinds: %s), %d random "
              "kills, %d moments loaded, %d inconsistent loads" %
              (a.floors, n, len(chosen), ", ".join(sorted(covered)), a.random, len(seen), bad))
        return 0 if bad == 0 else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


def play_to_quit(tower, script, data, env):
    """Runs the kill script; SIGTERM once it reaches its end dump."""
    e = dict(tower.env, **env)
    # stderr to a file: a long trace must not fill a pipe nobody reads while stdout is read.
    errf = tempfile.TemporaryFile(mode="w+")
    p = subprocess.Popen([tower.exe, "script", script, "--data-dir", data], stdout=subprocess.PIPE,
                         stderr=errf, env=e, text=True)
    dumps = []
    for line in p.stdout:
        try:
            d = json.loads(line)
        except ValueError:
            continue
        dumps.append(d)
        if "read" in d:
            p.send_signal(signal.SIGTERM)
    p.wait(timeout=120)
    errf.seek(0)
    err = errf.read()
    errf.close()
    return p.returncode, dumps, err


if __name__ == "__main__":
    sys.exit(main())
