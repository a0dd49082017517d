#!/usr/bin/env python3
"""Plans a route through the tower on paper, with the game's own damage forecast and the monster
stats of the templates: either a list of events (fights, gems, potions, keys, doors) or the
walkthrough routes of a range of floors replayed on their plans (content/Plans).

Usage:
  tools/balance.py ROUTE.txt [--content DIR] [--quiet]
  tools/balance.py --replay FIRST-LAST [--hero HP,ATK,DEF,Y,B,R,COINS] [--medal] [--quiet]
                   [--against-walkthrough] [--tower PATH]
                     the routes tools/routes/NN-floorN.json of these floors on their plans (default
                     hero: a new game); prints each event, the hero on arrival and on leaving per
                     floor, and every refused fight, missing key or coin, unreachable tap (exit
                     status 1). The hero walks the game's own paths (`tower path` on the floor's
                     grid as the game marks it) and takes every pickup on the way; a tap on a door,
                     monster or character walks beside it and deals with it; a tool click arms the
                     next tap (the bomb halves the monsters around its cell, fells bushes and the
                     rubble beside them, breaks the floor's ice; the transfer scroll carries the
                     hero); a cannon fires when he first stands beside it; shop, key-shop,
                     golden-light and reward clicks act as in the game. --against-walkthrough
                     compares the hero after every tap with the recorded walkthrough (a test)
                   [--routes DIR] [--no-shops] [--selective DIR [--ratio R]]
                     --routes replays the route files of another folder, --no-shops leaves every
                     purchase out; --selective replays DIR (a player who skips the fights that
                     guard neither a gem nor the way up) beside the routes from the same hero and
                     fails when he leaves with more than R (default 2) times the reference HP or
                     beats the reference's last monster (the boss) without his purchases
  tools/balance.py --fight KIND --hero HP,ATK,DEF [--medal]   one forecast
  tools/balance.py --floor N --hero HP,ATK,DEF [--medal]      every monster of a floor
  tools/balance.py --selftest [--tower PATH]   compares this forecast with the game's own
                                                 (`tower forecast`) over a table of fights

A route file holds one event per line ('#' starts a comment):
  start HP ATK DEF          the hero at the start (default: a new game, 110 10 10)
  floor N                   a label: the hero arrives on floor N (printed as a heading)
  fight KIND [k=v ...]      a fight against the template Templates/KIND.json; k=v overrides its
                            record (hp=, attack=, armor=, coin=) or flags (isBomb=1, bombHp=0.2, ...)
  bombed KIND [k=v ...]     the same fight after a bomb has halved the monster's hit points
  atk N | def N | hp N      an attack gem, an armour gem, a potion (hp 50 / hp 200)
  key Y|B|R [N]             N keys of that colour (default 1)
  door Y|B|R                a door: spends one key (a missing key is reported)
  coins N                   coins changed by N (shops: a negative N)
  tool NAME N               a tool gained (positive) or used (negative): bomb, transfer, ...
  medal                     the hero now holds the medal (strikes first)
  note TEXT                 printed as it stands
A fight the game would refuse (forecast "???" or not below the hero's hit points) is reported
and the run goes on without it. The exit status is 1 when any fight was refused or a door had no
key, so a planned route can be kept in a test.
"""
import argparse
import json
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(os.path.dirname(HERE), "content")
NEVER = 99999999
INT_MIN, INT_MAX = -2147483648, 2147483647


def f32(x):
    """x rounded to single precision."""
    return struct.unpack("f", struct.pack("f", x))[0]


def to_int(x):
    """A single-precision value to a 32-bit integer the way the game converts it."""
    if math.isnan(x):
        return 0
    if math.isinf(x):
        return INT_MIN
    return max(INT_MIN, min(INT_MAX, int(x)))


def ceil_div(a, b):
    # Both operands go to single precision; a quotient of two of them is rounded once to single
    # precision (rounding it through a double first changes nothing for a division).
    fa, fb = f32(float(a)), f32(float(b))
    if fb == 0.0:
        q = math.nan if fa == 0.0 else math.copysign(math.inf, fa) * math.copysign(1.0, fb)
    else:
        q = f32(fa / fb)
    return to_int(math.ceil(q) if math.isfinite(q) else q)


def floor_mul(a, b):
    q = f32(f32(float(a)) * f32(float(b)))
    return to_int(math.floor(q) if math.isfinite(q) else q)


def forecast(hero, enemy):
    """The forecast of one fight. hero: hp, attack, armor, medal; enemy: currHp, attack, armor and
    the flags isNoArmor, isForAttack, isBomb, bombHp. Returns a dict like the enemy's record."""
    hp, atk, arm, medal = hero["hp"], hero["attack"], hero["armor"], hero.get("medal", False)
    e_hp, e_atk, e_arm = enemy["currHp"], enemy["attack"], enemy["armor"]
    no_armor, first, bomb = enemy.get("isNoArmor", False), enemy.get("isForAttack", False), enemy.get("isBomb", False)
    a = e_atk if no_armor else max(e_atk - arm, 0)
    k = ceil_div(hp, a) if a > 0 else NEVER
    K = max(k, 0)
    p = max(atk - e_arm, 0)
    n = ceil_div(e_hp, p) if atk - e_arm > 0 else NEVER
    n = max(n, 0)
    out = {"attackPlayerBombOriNum": 0}

    def critical(enemy_hp, num, curr_p, ori_p):
        q = ceil_div(enemy_hp, num - 1)
        d = q - curr_p + ori_p + 1 if curr_p != 0 else q + e_arm + 1
        if d == ori_p:
            d = ori_p - curr_p + ceil_div(enemy_hp, num - 2) + 1
        if num == 1:
            d = e_hp + e_arm
        return d

    medal_first = medal and not first
    if K < n:
        total = K * a
        out["attackPlayerNum"] = "???" if total >= 999999 else str(total)
        out["damageNum"] = critical(e_hp, K, p, atk)
        r = K if k > 0 else n
        out["towDamageNum"], out["attackMyNum"] = r, r * p
    elif K > n:
        if medal_first:
            n -= 1
        out["attackPlayerNum"] = str(n * a)
        out["damageNum"] = critical(e_hp, n, p, atk)
        r = n if n > 0 else K
        out["towDamageNum"], out["attackMyNum"] = r, r * p
    else:
        if medal_first:
            n -= 1
        out["attackPlayerNum"] = str(n * a)
        out["attackMyNum"] = n * p
        out["damageNum"] = critical(e_hp, n, p, atk)
        out["towDamageNum"] = n
    out["towDamage"] = a
    if bomb:
        share = enemy.get("bombHp", 0.1)
        if medal_first and p >= e_hp:
            out["attackPlayerNum"] = str(floor_mul(share, hp))
            out["attackPlayerBombOriNum"] = 0
        else:
            out["attackPlayerBombOriNum"] = a
            out["attackPlayerNum"] = str(a + floor_mul(share, hp - a))
    return out


def may_fight(hero, fc):
    return fc["attackPlayerNum"] != "???" and int(fc["attackPlayerNum"]) < hero["hp"]


def fight_loss(enemy, fc):
    """Hit points the fight really costs: the blows, and a frog's explosion on top."""
    return int(fc["attackPlayerNum"])


FLAGS = ("isNoArmor", "isForAttack", "isBomb", "isMagic", "isBossFly", "isOneMK")


def load_kind(kind, content):
    path = os.path.join(content, "Templates", kind + ".json")
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            t = json.load(f)
        comp = next((c for c in t.get("components", []) if c.get("type") == "BaseEnemy"), None)
        if comp is not None:
            e = {"name": kind, "currHp": comp.get("data.currHp", 0), "attack": comp.get("data.attack", 0),
                 "armor": comp.get("data.armor", 0), "coin": comp.get("data.dropCoin", 0),
                 "bombHp": comp.get("bombHp", 0.1)}
            for fl in FLAGS:
                e[fl] = bool(comp.get(fl, False))
            return e
    raise SystemExit(f"no monster template Templates/{kind}.json (the templates hold every kind's stats)")


def apply_overrides(enemy, pairs):
    names = {"hp": "currHp", "currHp": "currHp", "data.currHp": "currHp", "attack": "attack", "data.attack": "attack",
             "armor": "armor", "data.armor": "armor", "coin": "coin", "dropCoin": "coin", "data.dropCoin": "coin"}
    for pair in pairs:
        k, _, v = pair.partition("=")
        if k == "bombHp":
            enemy["bombHp"] = float(v)
        elif k in FLAGS:
            enemy[k] = v not in ("0", "false", "False")
        elif k in names:
            enemy[names[k]] = int(v)
        else:
            raise SystemExit(f"unknown override {pair}")
    return enemy


COLOURS = {"Y": "Y", "B": "B", "R": "R", "yellow": "Y", "blue": "B", "red": "R", "黄": "Y", "蓝": "B", "红": "R"}


def state_text(h):
    tools = " ".join(f"{k}{v}" for k, v in sorted(h["tools"].items()) if v)
    return (f"HP {h['hp']:5d}  atk {h['attack']:3d}  def {h['armor']:3d}  keys {h['keys']['Y']}-{h['keys']['B']}-"
            f"{h['keys']['R']}  coins {h['coins']:4d}" + (f"  {tools}" if tools else "") + ("  medal" if h["medal"] else ""))


def run(lines, content, quiet=False, out=sys.stdout):
    h = {"hp": 110, "attack": 10, "armor": 10, "medal": False, "coins": 0,
         "keys": {"Y": 0, "B": 0, "R": 0}, "tools": {}}
    faults = 0
    for no, raw in enumerate(lines, 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        w = line.split()
        ev, args = w[0], w[1:]
        msg = ""
        if ev == "start":
            h["hp"], h["attack"], h["armor"] = (int(x) for x in args[:3])
        elif ev == "floor":
            print(f"\n== floor {args[0]}: {state_text(h)}", file=out)
            continue
        elif ev in ("fight", "bombed"):
            e = apply_overrides(load_kind(args[0], content), args[1:])
            if ev == "bombed":
                e["currHp"] -= e["currHp"] // 2
            fc = forecast(h, e)
            if not may_fight(h, fc):
                msg = f"REFUSED {args[0]} (forecast {fc['attackPlayerNum']}, hp {h['hp']})"
                faults += 1
            else:
                loss = fight_loss(e, fc)
                h["hp"] -= loss
                coins = e["coin"] + (1 if e.get("isMagic") and h["medal"] else 0)
                h["coins"] += coins
                crit = fc["damageNum"]
                msg = f"{args[0]:<12s} -{loss:<5d} crit {crit if crit > 0 else 'max'}  rounds {fc['towDamageNum']}  +{coins}c"
        elif ev in ("atk", "def", "hp"):
            key = {"atk": "attack", "def": "armor", "hp": "hp"}[ev]
            h[key] += int(args[0])
            msg = f"{ev} +{args[0]}"
        elif ev == "key":
            c = COLOURS[args[0]]
            h["keys"][c] += int(args[1]) if len(args) > 1 else 1
            msg = f"key {c}"
        elif ev == "door":
            c = COLOURS[args[0]]
            if h["keys"][c] <= 0:
                msg = f"NO KEY for the {c} door"
                faults += 1
            else:
                h["keys"][c] -= 1
                msg = f"door {c}"
        elif ev == "coins":
            h["coins"] += int(args[0])
            msg = f"coins {int(args[0]):+d}"
            if h["coins"] < 0:
                msg += " (TOO FEW)"
                faults += 1
        elif ev == "tool":
            h["tools"][args[0]] = h["tools"].get(args[0], 0) + int(args[1])
            msg = f"{args[0]} {int(args[1]):+d}"
            if h["tools"][args[0]] < 0:
                msg += " (NONE LEFT)"
                faults += 1
        elif ev == "medal":
            h["medal"] = True
            msg = "medal"
        elif ev == "note":
            print("   " + " ".join(args), file=out)
            continue
        else:
            raise SystemExit(f"line {no}: unknown event {ev}")
        if not quiet or "REFUSED" in msg or "NO KEY" in msg:
            print(f"  {msg:<48s} {state_text(h)}", file=out)
    print(f"\nend: {state_text(h)}", file=out)
    return h, faults


def floor_enemies(n, content):
    with open(os.path.join(content, "Lv", f"Lv{n}.tmj"), encoding="utf-8") as f:
        m = json.load(f)
    out = []
    for layer in m["layers"]:
        if layer.get("name") != "enemyParent":
            continue
        for o in layer.get("objects", []):
            e = load_kind(o.get("class") or o.get("type"), content)
            props = {p["name"]: p["value"] for p in o.get("properties", [])}
            apply_overrides(e, [f"{k}={int(v) if isinstance(v, bool) else v}" for k, v in props.items()
                                if k in ("data.currHp", "data.attack", "data.armor", "data.dropCoin", "bombHp") + FLAGS])
            cell = (int(o["x"] // 64), m["height"] - 1 - int(o["y"] // 64))
            out.append((cell, e))
    return out


# ---- walkthrough routes replayed on the floor plans ----------------------------------------------
# The routes of tools/routes/NN-floorN.json (the recorder's input) replayed on paper against the
# plans of content/Plans and the templates: a tap on a cell takes what stands there, a tool click
# arms the next tap, panel clicks buy, trade or accept. Walking is not simulated: a route taps every
# pickup it takes.
ROUTES = os.path.join(os.path.dirname(HERE), "tools", "routes")
GAINS = {"AttackGem": "attack", "ArmorGem": "armor", "SmallPotion": "hp", "BigPotion": "hp"}
KEY_OF = {"YellowKey": "Y", "BlueKey": "B", "RedKey": "R", "YellowDoor": "Y", "BlueDoor": "B", "RedDoor": "R"}
TREASURES = {"ItemMonster", "ItemStair", "ItemFly", "ItemMaxSpeed", "ItemDoubleCoin", "ItemYZXZ", "ItemMagicSword",
             "ItemMagicShield", "ItemBollte"}


def load_kind_says(cls, content):
    with open(os.path.join(content, "Templates", cls + ".json"), encoding="utf-8") as f:
        t = json.load(f)
    return any(c.get("isSay") for c in t.get("components", []) if c.get("type") == "BaseEnemy")


def template_value(cls, content):
    with open(os.path.join(content, "Templates", cls + ".json"), encoding="utf-8") as f:
        t = json.load(f)
    return next((c["value"] for c in t.get("components", []) if "value" in c), 1)


def replay(first, last, hero, content, tower, verbose=True, out=sys.stdout, watch=None, routes=ROUTES,
           shops_open=True):
    """Replays the routes of floors first..last from the hero given; returns (hero, rows, faults),
    rows being (floor, state on arrival, state on leaving). The hero walks the game's own paths
    (`tower path`) and takes every pickup on his way. watch(floor, route file, index, hero, cell)
    is called after every tap (the recorded walkthrough can be compared with it). With shops_open
    false every purchase of the routes is left out (a hero who never buys); hero["beaten"] lists
    the (floor, cell) of every monster beaten, in order."""
    import subprocess
    sys.path.insert(0, HERE)
    import floorplan
    plans = floorplan.load_plans()
    cells = {n: {c: (cls, props) for c, cls, props, _ in p.objects()} for n, p in plans.items()}
    h = {"hp": 110, "attack": 10, "armor": 10, "medal": False, "coins": 0, "keys": {"Y": 0, "B": 0, "R": 0},
         "tools": {}, "buyKeyNum": 1, "beaten": [], **hero}
    floor, came_from, armed = first, None, None
    talked = False  # the last tap started a talking monster's fight: its dialogue comes first
    shop, shops = 0, {1: 0, 2: 0}
    gone = {n: set() for n in plans}
    halved = {n: set() for n in plans}
    fired = {n: set() for n in plans}
    rows, faults = [], []

    def snap():
        k = h["keys"]
        return f"{h['hp']} / {h['attack']} / {h['armor']} / {k['Y']}-{k['B']}-{k['R']} / {h['coins']}"

    def arrival(n, stair):
        c = plans[n].cells_of(stair)
        return (c[0][0], c[0][1] + 1) if c else None

    def down_stair(n):
        return next(s for s in ("DownStair", "Entrance", "AwardStair") if plans[n].cells_of(s))

    def grid(n):
        """The path grid of floor n as the game marks it: tiles, then the objects still there."""
        p, marks = plans[n], {}
        for y in range(p.height):
            for x in range(p.width):
                c = p.at(x, y)
                marks[(x, y)] = ["Stop", 0] if c == "#" else ["Fly", 0] if c == "~" else ["Run", 0]
        kinds = {"doorParent": ("Run", 5), "keyDoorParent": ("Enemy", 0), "itemParent": ("Run", 5),
                 "stairParent": ("Run", 0), "enemyParent": ("Enemy", 0), "npcParent": ("Enemy", 0),
                 "speStopItemParent": ("Stop", 0), "speItemParent": ("Run", 0)}
        for layer in floorplan.LAYERS:
            for c, (cls, props) in cells[n].items():
                if c in gone[n] or floorplan.layer_of(cls, plans[n]) != layer:
                    continue
                kind, weight = kinds[layer]
                wide = load_kind(cls, content).get("isBossFly") if layer == "enemyParent" else False
                for k, dx in enumerate((-1, 0, 1) if wide else (0,)):
                    at = (c[0] + dx, c[1])
                    marks[at] = ["Fly" if props.get("isFlyArea") or (wide and k != 1) else kind, weight]
        for stair in ("UpStair", down_stair(n)):
            for c in plans[n].cells_of(stair):
                marks[c][1] = 5
        return marks

    def seek(n, start, goal):
        marks = grid(n)
        req = {"w": plans[n].width, "h": plans[n].height, "hasFly": bool(h["tools"].get("ItemFly")), "from": list(start),
               "to": list(goal), "cells": [{"x": x, "y": y, "type": t, "weight": w} for (x, y), (t, w) in marks.items()]}
        r = subprocess.run([tower, "path"], input=json.dumps(req), capture_output=True, text=True)
        found = json.loads(r.stdout)["path"]
        return None if found is None else [tuple(c) for c in found], marks

    def fire_cannons(n, at):
        # A cannon fires once when the hero first stands beside it: its fireball puts out the
        # burning ground on its line and destroys the first turret, then the cannon sinks away.
        for c, (cls, props) in cells[n].items():
            if cls != "FireCannon" or c in gone[n] or abs(c[0] - at[0]) + abs(c[1] - at[1]) != 1:
                continue
            turn = int(props.get("rotation", 0)) % 360
            dx, dy = {0: (1, 0), 90: (0, -1), 180: (-1, 0), 270: (0, 1)}[turn]
            x, y = c
            while 0 <= x < plans[n].width and 0 <= y < plans[n].height:
                x, y = x + dx, y + dy
                kind = cells[n].get((x, y), (None,))[0]
                if (x, y) in gone[n]:
                    continue
                if kind == "BurningGround":
                    gone[n].add((x, y))
                elif kind == "FireTurret":
                    gone[n].add((x, y))
                    break
            gone[n].add(c)
            fired[n].add(c)

    def take(cell):
        """What the object on the cell does to the hero; its message or None."""
        nonlocal floor, came_from, shop, pos, arrive, talked
        here = cells.get(floor, {})
        if cell in gone[floor] or cell not in here:
            return None
        x, y = cell
        cls, props = here[cell]
        layer = floorplan.layer_of(cls, plans[floor])
        if layer == "enemyParent":
            e = load_kind(cls, content)
            apply_overrides(e, [f"{k}={int(v) if isinstance(v, bool) else v}" for k, v in props.items()
                                if k in ("data.currHp", "data.attack", "data.armor", "data.dropCoin", "bombHp") + FLAGS])
            if cell in halved[floor]:
                e["currHp"] -= e["currHp"] // 2
            fc = forecast(h, e)
            if not may_fight(h, fc):
                faults.append(f"floor {floor}: {cls} at {cell} refused ({fc['attackPlayerNum']}, hp {h['hp']})")
                return "REFUSED " + cls
            loss = int(fc["attackPlayerNum"])
            coins = e["coin"] + (1 if e.get("isMagic") and h["medal"] else 0)
            talked = bool(props.get("isSay", load_kind_says(cls, content)))
            h["hp"] -= loss
            h["coins"] += coins
            gone[floor].add(cell)
            h["beaten"].append((floor, cell))
            crit = fc["damageNum"]
            return f"{cls} -{loss} crit {crit if crit > 0 else 'max'} +{coins}c"
        if cls in GAINS:
            v = props.get("value", template_value(cls, content))
            if cls in ("SmallPotion", "BigPotion") and h["tools"].get("ItemBollte"):
                v *= 2
            h[GAINS[cls]] += v
            gone[floor].add(cell)
            return f"{cls} +{v}"
        if cls in KEY_OF and layer == "itemParent":
            h["keys"][KEY_OF[cls]] += 1
            gone[floor].add(cell)
            return cls
        if cls in KEY_OF or cls == "FalseWall":
            if cls != "FalseWall":
                if h["keys"][KEY_OF[cls]] <= 0:
                    faults.append(f"floor {floor}: no key for the {cls} at {cell}")
                    return "NO KEY for " + cls
                h["keys"][KEY_OF[cls]] -= 1
            gone[floor].add(cell)
            return cls
        if cls in ("ItemBomb", "ItemTransfer"):
            tool = "bomb" if cls == "ItemBomb" else "transfer"
            h["tools"][tool] = h["tools"].get(tool, 0) + props.get("value", 1)
            gone[floor].add(cell)
            return cls
        if cls in TREASURES:
            h["tools"][cls] = 1
            h["medal"] = h["medal"] or cls == "ItemYZXZ"
            gone[floor] |= {c for c, (k, _) in here.items() if k in TREASURES}
            return cls
        if cls == "UpStair":
            rows.append((floor, arrive, snap()))
            if floor + 1 not in plans:
                return f"up staircase (floor {floor + 1} refused)"
            floor += 1
            arrive = snap()
            pos = arrival(floor, down_stair(floor))
            return f"up to {floor}"
        if cls == "DownStair":
            floor -= 1
            pos = arrival(floor, "UpStair")
            return f"down to {floor}"
        if cls == "AwardStair":
            floor, pos = came_from
            return f"back to floor {floor}"
        if cls in ("ShopKeeper1", "ShopKeeper2"):
            shop = 1 if cls == "ShopKeeper1" else 2
            return cls
        if cls == "Princess":
            # Her episode ends with the hero at 1 HP, and she leaves the floor (her cell opens).
            # Her talk comes first, as a talking monster's, so only the cell compares after the tap.
            h["hp"] = 1
            gone[floor].add(cell)
            talked = True
            return "the princess: 1 HP left"
        if cls == "Companion":
            gone[floor].add(cell)
            return "the companion joins"
        if cls == "Water":
            if not h["tools"].get("ItemMagicSword") or h["attack"] <= props.get("downDamage", 20):
                faults.append(f"floor {floor}: the water at {cell} stays")
                return "the water stays"
            gone[floor].add(cell)
            return "water cleared"
        return cls

    arrive = snap()
    pos = arrival(first, down_stair(first))
    for n in range(first, last + 1):
        name = f"{n:02d}-floor{n}.json"
        with open(os.path.join(routes, name), encoding="utf-8") as f:
            route = json.load(f)
        for index, a in enumerate(route):
            msg = None
            if "tap" in a:
                x, y = a["tap"]
                here = cells.get(floor, {})
                talked = False
                if armed == "bomb":
                    # The blast covers the cell and its eight neighbours: monsters there lose half
                    # their hit points, bushes fall (and the rubble beside them); the ice of the
                    # floor breaks.
                    for c, (cls, _) in here.items():
                        if c in gone[floor]:
                            continue
                        near = abs(c[0] - x) <= 1 and abs(c[1] - y) <= 1
                        if cls == "IceBlock" or (near and cls == "Bush"):
                            gone[floor].add(c)
                            if cls == "Bush":
                                gone[floor] |= {r for r, (k, _) in here.items()
                                                if k == "Rubble" and abs(r[0] - c[0]) + abs(r[1] - c[1]) == 1}
                        elif near and floorplan.layer_of(cls, plans[floor]) == "enemyParent":
                            halved[floor].add(c)
                    h["tools"]["bomb"] = h["tools"].get("bomb", 0) - 1
                    msg, armed = f"bomb at {(x, y)}", None
                elif armed == "transfer":
                    h["tools"]["transfer"] = h["tools"].get("transfer", 0) - 1
                    msg, armed, pos = f"transfer to {(x, y)}", None, (x, y)
                    took = take(pos)
                    msg += f", {took}" if took else ""
                elif (x, y) != pos:
                    found, marks = seek(floor, pos, (x, y))
                    if found is None:
                        faults.append(f"floor {floor}: no way from {pos} to {(x, y)}")
                        msg = f"no way to {(x, y)}"
                    else:
                        taken = []
                        start_floor = floor
                        for c in found:
                            if marks[c][0] == "Enemy":
                                taken.append(take(c))
                                break
                            pos = c
                            fire_cannons(floor, c)
                            taken.append(take(c))
                            if floor != start_floor:
                                break
                        msg = ", ".join(t for t in taken if t) or f"walk to {pos}"
                if watch:
                    watch(floor, name, index, h, pos, talked)
            elif "click" in a:
                what = a["click"]
                if what.endswith("/Tools/Bomb/Bg"):
                    armed = "bomb"
                    continue
                if what.endswith("/Tools/Transfer/Bg"):
                    armed = "transfer"
                    continue
                if what.startswith("ShopPanel/") and not shops_open:
                    continue
                if what.startswith("ShopPanel/") and shop not in shops:
                    faults.append(f"floor {floor}: a shop click before any shopkeeper was spoken to")
                    msg = "no shop open"
                elif what.startswith("ShopPanel/"):
                    step = shops[shop] + 1
                    gain = step if shop == 1 else 3 * step
                    h["coins"] -= step
                    if h["coins"] < 0:
                        faults.append(f"floor {floor}: too few coins for shop {shop}")
                    kind = what.rsplit("/", 1)[1]
                    if kind == "Damage":
                        h["attack"] += gain
                    elif kind == "Armor":
                        h["armor"] += gain
                    else:
                        h["hp"] += (20 if shop == 1 else 30) * step
                    shops[shop] += 1
                    msg = f"shop {shop} #{step}: {kind} +{gain} for {step}c"
                elif what.startswith("KeyShopPanel/Bg/Slot"):
                    slot = int(what.split("Slot")[1][0])
                    price = (10 if slot == 1 else 5) * h["buyKeyNum"]
                    h["coins"] -= price
                    h["buyKeyNum"] += 1
                    h["keys"]["RYB"[slot - 1]] += 1
                    msg = f"bought a key for {price}c"
                elif what.startswith("SoleKeyShopPanel/Bg/Slot"):
                    slot = int(what.split("Slot")[1][0])
                    h["keys"]["RYB"[slot - 1]] -= 1
                    h["coins"] += 5 if slot == 1 else 3
                    msg = "sold a key"
                elif what == "GoldenLightTip/Ok":
                    h["hp"] *= 2
                    gone[floor] |= {c for c, (k, _) in cells[floor].items() if k == "GoldenLight"}
                    msg = "golden light: HP doubled"
                elif what == "AwardTip/Ok":
                    came_from, floor = (floor, pos), 61
                    pos = arrival(61, down_stair(61))
                    msg = "to the hidden room"
                else:
                    continue
            else:
                continue
            if verbose and msg:
                print(f"  {floor:2d} {msg:<44s} {snap()}", file=out)
    return h, rows, faults


class WalkthroughWatch:
    """Compares the paper hero after each tap with the expectation the recorded walkthrough holds
    after the same tap (content/Walkthrough/NN-floorN.json)."""

    def __init__(self, content):
        self.content, self.files, self.faults, self.taps = content, {}, [], {}

    def expectations(self, name):
        if name not in self.files:
            with open(os.path.join(self.content, "Walkthrough", name), encoding="utf-8") as f:
                steps = json.load(f)
            out, tapped = [], False
            for st in steps:
                if "tapCell" in st:
                    tapped = True
                elif "expect" in st and tapped:
                    out.append(st["expect"])
                    tapped = False
            self.files[name] = out
        return self.files[name]

    def __call__(self, floor, name, index, h, pos, talked):
        k = self.taps.setdefault(name, [0])
        expect = self.expectations(name)
        if k[0] >= len(expect):
            self.faults.append(f"{name}: more taps than the recorded walkthrough holds")
            return
        e = expect[k[0]]
        k[0] += 1
        paper = {"floor": floor, "hero.cell": list(pos), "hero.hp": h["hp"], "hero.attack": h["attack"],
                 "hero.armor": h["armor"], "data.yellowKey": h["keys"]["Y"], "data.blueKey": h["keys"]["B"],
                 "data.redKey": h["keys"]["R"], "data.coin": h["coins"]}
        if talked:  # the game fights once the dialogue has been read: only the cell is comparable here
            paper = {"floor": floor, "hero.cell": list(pos)}
        differ = {key: (v, e[key]) for key, v in paper.items() if key in e and e[key] != v}
        if differ:
            self.faults.append(f"{name} tap {k[0]} (route step {index + 1}): paper differs from the game: "
                               + ", ".join(f"{key} {v} here, {g} recorded" for key, (v, g) in differ.items()))


def selftest(tower):
    """Every forecast field of this script against the game's, over edge cases and a grid; the
    number of mismatches (each printed)."""
    import itertools
    import random
    import subprocess
    cases = [  # hero (hp, attack, armour, medal), enemy (hp, attack, armour, flags)
        ((1000, 20, 5, False), (50, 15, 5, {})), ((1000, 20, 5, True), (50, 15, 5, {})),
        ((1000, 20, 5, False), (50, 15, 5, {"isNoArmor": True})),
        ((1000, 20, 5, False), (50, 15, 5, {"isBomb": True, "bombHp": 0.1})),
        ((1000, 20, 5, True), (10, 15, 5, {"isBomb": True, "bombHp": 0.2})),
        ((100, 5, 0, False), (50, 15, 10, {})), ((100, 100, 0, True), (50, 200, 5, {})),
        ((1, 10, 10, False), (1, 0, 0, {})), ((5000, 8, 0, False), (999, 300, 7, {})),
        ((100, 30, 0, True), (100, 20, 5, {"isForAttack": True})),
    ]
    rng = random.Random(7)
    for _ in range(300):
        flags = {}
        if rng.random() < 0.2:
            flags["isNoArmor"] = True
        if rng.random() < 0.2:
            flags["isForAttack"] = True
        if rng.random() < 0.2:
            flags.update(isBomb=True, bombHp=rng.choice([0.1, 0.2, 0.3]))
        cases.append(((rng.randint(1, 3000), rng.randint(1, 80), rng.randint(0, 60), rng.random() < 0.3),
                      (rng.randint(1, 2000), rng.randint(0, 200), rng.randint(0, 60), flags)))
    bad = 0
    for (hp, atk, arm, medal), (ehp, eatk, earm, flags) in cases:
        hero = {"hp": hp, "attack": atk, "armor": arm, "medal": medal}
        enemy = {"currHp": ehp, "attack": eatk, "armor": earm, **flags}
        mine = forecast(hero, enemy)
        req = {"hero": {"hp": hp, "attack": atk, "armor": arm, "hasYZXZ": medal},
               "enemy": {"currHp": ehp, "attack": eatk, "armor": earm, **flags}}
        p = subprocess.run([tower, "forecast"], input=json.dumps(req), capture_output=True, text=True)
        theirs = json.loads(p.stdout)
        for k, v in mine.items():
            if theirs.get(k) != v:
                bad += 1
                print(f"mismatch {k}: {v} here, {theirs.get(k)} in the game, for {req}")
    print(f"{len(cases)} fights compared, {bad} mismatches")
    return bad


def compare_selective(first, last, hero, a):
    """The reference routes and a selective player's routes over the same floors from the same hero:
    the selective player must leave the block with at most ratio times the reference hit points,
    and without his purchases he must not beat the boss the reference route beats last. 1 when
    either fails or a route has a fault."""
    import copy
    runs = {}
    for label, routes, shops_open in (("reference", a.routes, True), ("selective", a.selective, True),
                                      ("selective, no shops", a.selective, False)):
        h, rows, faults = replay(first, last, copy.deepcopy(hero), a.content, a.tower, verbose=not a.quiet,
                                 routes=routes, shops_open=shops_open)
        runs[label] = (h, faults)
        print(f"{label}:")
        for n, arrive, leave in rows:
            print(f"| {n} | {arrive} | {leave} |")
        for f in faults:
            print(("  (expected) " if not shops_open else "FAULT: ") + f)
    (ref, ref_faults), (sel, sel_faults), (poor, _) = runs.values()
    bad = bool(ref_faults or sel_faults)
    boss = ref["beaten"][-1] if ref["beaten"] else None
    if sel["hp"] > a.ratio * ref["hp"]:
        print(f"FAULT: the selective player leaves with {sel['hp']} HP, more than {a.ratio} x {ref['hp']}")
        bad = True
    if boss and boss in poor["beaten"]:
        print(f"FAULT: without the shops the selective player still beats the boss at {boss} ({poor['hp']} HP left)")
        bad = True
    print(f"leaving: reference {ref['hp']} HP, selective {sel['hp']} HP ({sel['hp'] / max(ref['hp'], 1):.2f}x), "
          f"selective without shops {'beats' if boss in poor['beaten'] else 'does not beat'} the boss")
    return 1 if bad else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("route", nargs="?")
    ap.add_argument("--content", default=CONTENT)
    ap.add_argument("--quiet", action="store_true", help="print only faults and the end state")
    ap.add_argument("--fight")
    ap.add_argument("--floor", type=int)
    ap.add_argument("--hero", help="HP,ATK,DEF (--replay: HP,ATK,DEF,Y,B,R,COINS)")
    ap.add_argument("--medal", action="store_true")
    ap.add_argument("--selftest", action="store_true")
    ap.add_argument("--replay", help="FIRST-LAST: the routes of these floors on their plans")
    ap.add_argument("--against-walkthrough", action="store_true",
                    help="with --replay: compare the hero after every tap with the recorded walkthrough")
    ap.add_argument("--routes", default=ROUTES, help="with --replay: the folder of the route files")
    ap.add_argument("--no-shops", action="store_true", help="with --replay: leave every purchase out")
    ap.add_argument("--selective", metavar="DIR",
                    help="with --replay: the routes of DIR (a player who skips fights) against the routes")
    ap.add_argument("--ratio", type=float, default=2.0,
                    help="with --selective: the most HP the selective player may leave with, in reference HPs")
    ap.add_argument("--tower", default=os.path.join(os.path.dirname(HERE), "build", "release", "tower"))
    a = ap.parse_args()
    if a.selftest:
        return 1 if selftest(a.tower) else 0
    if a.replay:
        first, _, last = a.replay.partition("-")
        hero = {}
        if a.hero:
            hp, atk, arm, y, b, r, c = (int(v) for v in a.hero.split(","))
            hero = {"hp": hp, "attack": atk, "armor": arm, "coins": c, "keys": {"Y": y, "B": b, "R": r}}
        hero["medal"] = a.medal
        first, last = int(first), int(last or first)
        if a.selective:
            return compare_selective(first, last, hero, a)
        watch = WalkthroughWatch(a.content) if a.against_walkthrough else None
        _, rows, faults = replay(first, last, hero, a.content, a.tower, verbose=not a.quiet,
                                 watch=watch, routes=a.routes, shops_open=not a.no_shops)
        if watch:
            faults += watch.faults
        for n, arrive, leave in rows:
            print(f"| {n} | {arrive} | {leave} |")
        for f in faults:
            print("FAULT: " + f)
        return 1 if faults else 0
    if a.fight or a.floor:
        hp, atk, arm = (int(x) for x in (a.hero or "110,10,10").split(","))
        hero = {"hp": hp, "attack": atk, "armor": arm, "medal": a.medal}
        todo = floor_enemies(a.floor, a.content) if a.floor else [(None, load_kind(a.fight, a.content))]
        for cell, e in todo:
            fc = forecast(hero, e)
            where = f"{cell} " if cell else ""
            print(f"{where}{e['name']:<12s} hp {e['currHp']} atk {e['attack']} def {e['armor']}: loss {fc['attackPlayerNum']}"
                  f"  crit {fc['damageNum']}  rounds {fc['towDamageNum']}" + ("" if may_fight(hero, fc) else "  REFUSED"))
        return 0
    if not a.route:
        ap.error("a route file, --fight or --floor")
    with open(a.route, encoding="utf-8") as f:
        _, faults = run(f.readlines(), a.content, a.quiet)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
