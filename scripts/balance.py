#!/usr/bin/env python3
"""Plans a route through the tower on paper: replays a list of events (fights, gems, potions,
keys, doors) against the game's own damage forecast and prints the hero after each one.

Usage:
  scripts/balance.py ROUTE.txt [--content DIR] [--quiet]
  scripts/balance.py --fight KIND --hero HP,ATK,DEF [--medal]   one forecast
  scripts/balance.py --floor N --hero HP,ATK,DEF [--medal]      every monster of a floor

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


# Stats of the kinds whose template is not written yet (the roster of the block plans).
ROSTER = {
    "GreenSlime": (35, 18, 1, 1, {}), "RedSlime": (45, 20, 2, 2, {}), "SmallBat": (35, 38, 3, 3, {}),
    "BlackSlime": (130, 60, 3, 5, {}), "Skeleton": (50, 42, 6, 6, {}),
    "Frog": (60, 30, 5, 4, {"isBomb": True, "bombHp": 0.1}), "Wizard": (60, 32, 8, 5, {}),
    "CoinImp": (40, 25, 5, 8, {"isMagic": True}), "StoneMan": (50, 35, 25, 7, {}), "Orc": (100, 55, 12, 8, {}),
    "Ghost": (120, 65, 15, 9, {}), "DemonKing1": (1, 0, 0, 0, {"isOneMK": True}),
    "BatKing": (800, 90, 30, 50, {"isBossFly": True}),
    "SkeletonSoldier": (150, 55, 20, 10, {"isNoArmor": True}), "SkeletonCaptain": (220, 70, 28, 14, {"isNoArmor": True}),
    "VampireBat": (180, 95, 25, 12, {}), "Zombie": (300, 90, 35, 14, {}),
    "BigFrog": (200, 80, 30, 12, {"isBomb": True, "bombHp": 0.2}), "Mage": (160, 120, 25, 16, {"isForAttack": True}),
    "HighMage": (240, 150, 35, 20, {"isForAttack": True}), "Knight": (350, 130, 60, 20, {}),
    "ShadowKnight": (2000, 200, 80, 100, {}),
}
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
    if kind not in ROSTER:
        raise SystemExit(f"no template Templates/{kind}.json and no planned stats for {kind}")
    hp, atk, arm, coin, flags = ROSTER[kind]
    e = {"name": kind, "currHp": hp, "attack": atk, "armor": arm, "coin": coin, "bombHp": 0.1}
    for fl in FLAGS:
        e[fl] = False
    e.update(flags)
    return e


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


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("route", nargs="?")
    ap.add_argument("--content", default=CONTENT)
    ap.add_argument("--quiet", action="store_true", help="print only faults and the end state")
    ap.add_argument("--fight")
    ap.add_argument("--floor", type=int)
    ap.add_argument("--hero", help="HP,ATK,DEF")
    ap.add_argument("--medal", action="store_true")
    a = ap.parse_args()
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
