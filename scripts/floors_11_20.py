#!/usr/bin/env python3
"""Writes the floors 11-20 (content/Lv/Lv11.tmj ... Lv20.tmj) from the plans below, and checks each
plan on paper first: a closed border, staircases in their pockets, every cell reachable from the
arrival with all doors open.

    python3 scripts/floors_11_20.py [--check]
    python3 scripts/floors_11_20.py --route HP,ATK,DEF,Y,B,R,COINS   the reference route on paper

Plans, top row (y = 9) first. Terrain: '#' wall, '.' floor. Objects (each stands on a floor cell):
  U/D up/down staircase; Y/B/R doors, F false wall; y/b/r keys; a/d attack/armour gem (+2);
  p/P small/big potion (100/400); monsters: v VampireBat, z Zombie, f BigFrog, s SkeletonSoldier,
  k SkeletonCaptain, K Knight, m Mage, h HighMage, X ShadowKnight; characters: 1 ShopKeeper1,
  2 ShopKeeper2, t KeyTrader, u KeyBuyer, g GoldenLight, w RewardSage, W Water.
Objects are written in reading order per layer, so a plan edit that keeps the reading order of a
layer keeps saved games valid; new objects of a shipped floor go to EXTRA (appended at the end).
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LV = os.path.join(ROOT, "content", "Lv")

GEM, SMALL, BIG = 2, 100, 400
WATER_DOWN_DAMAGE = 40  # the hero's attack must be above this for the sword to clear the water

OBJ = {
    "U": ("stairParent", "UpStair", {}), "D": ("stairParent", "DownStair", {}),
    "Y": ("keyDoorParent", "YellowDoor", {}), "B": ("keyDoorParent", "BlueDoor", {}),
    "R": ("keyDoorParent", "RedDoor", {}), "F": ("keyDoorParent", "FalseWall", {}),
    "y": ("itemParent", "YellowKey", {}), "b": ("itemParent", "BlueKey", {}), "r": ("itemParent", "RedKey", {}),
    "a": ("itemParent", "AttackGem", {"value": GEM}), "d": ("itemParent", "ArmorGem", {"value": GEM}),
    "p": ("itemParent", "SmallPotion", {"value": SMALL}), "P": ("itemParent", "BigPotion", {"value": BIG}),
    "v": ("enemyParent", "VampireBat", {}), "z": ("enemyParent", "Zombie", {}),
    "f": ("enemyParent", "BigFrog", {}), "s": ("enemyParent", "SkeletonSoldier", {}),
    "k": ("enemyParent", "SkeletonCaptain", {}), "K": ("enemyParent", "Knight", {}),
    "m": ("enemyParent", "Mage", {}), "h": ("enemyParent", "HighMage", {}),
    "X": ("enemyParent", "ShadowKnight", {}),
    "1": ("npcParent", "ShopKeeper1", {}), "2": ("npcParent", "ShopKeeper2", {}),
    "t": ("npcParent", "KeyTrader", {}), "u": ("npcParent", "KeyBuyer", {}),
    "g": ("npcParent", "GoldenLight", {}), "w": ("npcParent", "RewardSage", {}),
    "W": ("npcParent", "Water", {"downDamage": WATER_DOWN_DAMAGE}),
}
GROUPS = ["doorParent", "keyDoorParent", "itemParent", "stairParent", "enemyParent", "npcParent"]

FLOORS = {
    # Vampire bats, a zombie before the way up, a poison frog before the big potion.
    11: """
############
#a.d#.fP.z.#
#.v.#.####U#
##Y##.#p..##
#.....v...y#
#.###Y###.##
#.#y..#.v..#
#.#.a.#.##B#
#D#b.p#p#d.#
############""",
    # Skeleton soldiers ignore armour: attack is what makes them cheap. The first shop.
    12: """
############
#d.s.Y.....#
#a.#.#.#1#D#
#..#s#.#####
##Y#.#.z...#
#..v.....#p#
#p.#####s#y#
#.s.b#y..#.#
#U####da.Y.#
############""",
    # The key trader; a captain in the hub; the zombie guards the way up.
    13: """
############
#P.B..z....#
#d.#.##t##U#
#..#.#y.####
##Y#.#..#yp#
#...k..s.Y.#
#.###.####.#
#.#a.v..f..#
#D#p.#.b.#d#
############""",
    # Captains in the hub; the reward sage waits by the way up.
    14: """
############
#P..k.B....#
#y##.##.##D#
#a#d.#y.z###
#.######.#p#
#..v...s...#
#Y##.###.#.#
#.w#f..#k#b#
#U##.p.Y.#.#
############""",
    # Knights; the water shuts a gem pocket that only the magic sword opens.
    15: """
############
#aW.k..Y...#
#d#.#z####U#
####....#.##
#p.Y..#.#..#
#.#.K...s.P#
#.#.#####..#
#.v...f.#Y##
#D#yy#.d#.y#
############""",
    # The second shop by the arrival; knights and captains below.
    16: """
############
#P.k.Y.....#
#a.#.#.#2#D#
##.#.#K#####
#...B#.....#
#.##.z.#.d##
#.k..#.##Y.#
#.#..#.K.#p#
#U#yp#.#..y#
############""",
    # The key buyer; the golden light below two potions: drink first, then double.
    17: """
############
#p.K..Y....#
#P##K#####U#
#g#.....kp##
#.##.###.#.#
#..Y.s...B.#
#.##.#.###.#
#..f.#.K.#a#
#D#u.#yby#d#
############""",
    # Mages strike first: armour makes them cheap, and this floor pays in armour.
    18: """
############
#d.m.Y.....#
#P.#.#.#m#D#
#..#m#.#.###
##Y#.m.#.d.#
#....#.K...#
#.h.##m###Y#
#.#..d.p#..#
#U#yy#m..#a#
############""",
    # High mages and a knight before the last stair of the block.
    19: """
############
#a.h..Y.K..#
#d#.######U#
#.#.k..#.p##
#.#B##.#.#.#
#...k...m..#
#.####.##Y.#
#..h.#.P.#.#
#D#ya#yd.#r#
############""",
    # The shadow knight guards the way up.
    20: """
############
#P.h..Y....#
#p#.####.#D#
#.#.####.###
#.#..K...a.#
#.######.d.#
#X#.....m..#
#.#.d.#p.###
#U#.a.#.RaP#
############""",
}

EXTRA = {}


def cells(plan):
    rows = [r for r in plan.strip("\n").split("\n")]
    return rows


def at(rows, x, y):
    return rows[9 - y][x]


def validate(n, plan):
    rows = cells(plan)
    faults = []
    if len(rows) != 10 or any(len(r) != 12 for r in rows):
        return [f"size {[len(r) for r in rows]}"]
    for y in range(10):
        for x in range(12):
            c = at(rows, x, y)
            if c not in OBJ and c not in "#.":
                faults.append(f"unknown {c!r} at {(x, y)}")
            if (x in (0, 11) or y in (0, 9)) and c != "#":
                faults.append(f"border open at {(x, y)}")
    for s in "UD":
        found = [(x, y) for y in range(10) for x in range(12) if at(rows, x, y) == s]
        if n == 20 and s == "U" and not found:
            continue
        if len(found) != 1:
            faults.append(f"{len(found)} {s}")
            continue
        x, y = found[0]
        for dx, dy in ((-1, 0), (1, 0), (0, -1)):
            if at(rows, x + dx, y + dy) != "#":
                faults.append(f"{s} at {(x, y)} not in a pocket: {(x + dx, y + dy)}")
        if at(rows, x, y + 1) == "#":
            faults.append(f"{s} at {(x, y)}: the cell above is a wall")
    d = [(x, y) for y in range(10) for x in range(12) if at(rows, x, y) == "D"]
    if d:
        start = (d[0][0], d[0][1] + 1)
        seen, todo = {start}, [start]
        while todo:
            x, y = todo.pop()
            for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if (nx, ny) not in seen and at(rows, nx, ny) != "#":
                    seen.add((nx, ny))
                    if at(rows, nx, ny) not in "UD":
                        todo.append((nx, ny))
        lost = [(x, y) for y in range(10) for x in range(12) if at(rows, x, y) != "#" and (x, y) not in seen]
        if lost:
            faults.append(f"unreachable {lost}")
    return faults


def tile_layer(lid, name, data, visible=True):
    return {"id": lid, "name": name, "type": "tilelayer", "width": 12, "height": 10, "x": 0, "y": 0,
            "opacity": 1, "visible": visible, "data": data}


def build(n, plan):
    rows = cells(plan)
    ground, walk, fly = [], [], []
    for r, row in enumerate(rows):
        for x, c in enumerate(row):
            ground.append(3 if c == "#" else 0)
            # Some floor cells use the second ground tile, in a fixed pattern, for texture.
            walk.append(0 if c == "#" else (2 if (x * 7 + r * 3 + n) % 11 == 0 else 1))
            fly.append(0)
    objs = {g: [] for g in GROUPS}
    counts = {}
    oid = 1
    for r, row in enumerate(rows):
        for x, c in enumerate(row):
            if c not in OBJ:
                continue
            group, cls, props = OBJ[c]
            counts[cls] = counts.get(cls, 0) + 1
            name = cls if cls in ("UpStair", "DownStair") else f"{cls}{counts[cls]}"
            o = {"id": oid, "name": name, "class": cls, "x": x * 64, "y": r * 64, "width": 64, "height": 64,
                 "rotation": 0, "visible": True}
            if props:
                o["properties"] = [{"name": k, "type": "int" if isinstance(v, int) else "string", "value": v}
                                   for k, v in props.items()]
            objs[group].append(o)
            oid += 1
    layers = [tile_layer(1, "groundTile", ground), tile_layer(2, "wallTile", walk),
              tile_layer(3, "flyTile", fly, visible=False)]
    for i, g in enumerate(GROUPS):
        layers.append({"id": 4 + i, "name": g, "type": "objectgroup", "visible": True, "opacity": 1, "x": 0,
                       "y": 0, "draworder": "index", "objects": objs[g]})
    props = [{"name": "roomId", "type": "int", "value": n},
             {"name": "downDoor", "type": "string", "value": "stairParent/DownStair"}]
    if objs["stairParent"] and any(o["class"] == "UpStair" for o in objs["stairParent"]):
        props.insert(1, {"name": "upDoor", "type": "string", "value": "stairParent/UpStair"})
    return {"type": "map", "version": "1.10", "tiledversion": "1.10.2", "orientation": "orthogonal",
            "renderorder": "right-down", "width": 12, "height": 10, "tilewidth": 64, "tileheight": 64,
            "infinite": False, "nextlayerid": 10, "nextobjectid": oid, "properties": props,
            "tilesets": [{"firstgid": 1, "source": "floors.tsj"}], "layers": layers}


def main():
    bad = False
    for n, plan in FLOORS.items():
        faults = validate(n, plan)
        for f in faults:
            print(f"floor {n}: {f}")
        bad = bad or bool(faults)
    if bad or "--check" in sys.argv:
        return 1 if bad else 0
    for n, plan in FLOORS.items():
        with open(os.path.join(LV, f"Lv{n}.tmj"), "w", encoding="utf-8") as f:
            json.dump(build(n, plan), f, ensure_ascii=False, indent=1)
            f.write("\n")
    return 0


# ---- the reference route on paper -------------------------------------------------------------
# Replays scripts/routes/11-floor11.json ... 20-floor20.json against the plans with the forecast of
# scripts/balance.py: a tap on a cell takes what stands there, panel clicks buy or trade.
ROUTES = os.path.join(ROOT, "scripts", "routes")
GAINS = {"AttackGem": "attack", "ArmorGem": "armor", "SmallPotion": "hp", "BigPotion": "hp"}
KEYS = {"YellowKey": "Y", "BlueKey": "B", "RedKey": "R", "YellowDoor": "Y", "BlueDoor": "B", "RedDoor": "R"}


def simulate(start, verbose=True):
    sys.path.insert(0, os.path.join(ROOT, "scripts"))
    import balance
    content = os.path.join(ROOT, "content")
    h = dict(start)
    h["keys"] = dict(start["keys"])
    h.setdefault("medal", False)
    floor, shop, shops = 11, 0, {1: 0, 2: 0}
    gone = {n: set() for n in FLOORS}
    rows = {n: cells(p) for n, p in FLOORS.items()}
    table, faults = [], []
    arrive = None

    def snap():
        k = h["keys"]
        return f"{h['hp']} / {h['attack']} / {h['armor']} / {k['Y']}-{k['B']}-{k['R']} / {h['coins']}"

    arrive = snap()
    for n in sorted(FLOORS):
        with open(os.path.join(ROUTES, f"{n:02d}-floor{n}.json"), encoding="utf-8") as f:
            route = json.load(f)
        for a in route:
            msg = ""
            if "tap" in a:
                x, y = a["tap"]
                if floor == 61:
                    if (x, y) == (2, 4):
                        h["sword"] = True
                        msg = "magic sword"
                    elif (x, y) == (5, 1):
                        floor = 14
                        msg = "back to floor 14"
                    if verbose:
                        print(f"  {msg:<40s} {snap()}")
                    continue
                c = rows[floor][9 - y][x]
                if (x, y) in gone[floor] or c not in OBJ:
                    msg = f"nothing at {(x, y)}"
                else:
                    group, cls, props = OBJ[c]
                    if group == "enemyParent":
                        e = balance.load_kind(cls, content)
                        fc = balance.forecast(h, e)
                        if not balance.may_fight(h, fc):
                            faults.append(f"floor {floor}: {cls} at {(x, y)} refused ({fc['attackPlayerNum']})")
                            msg = "REFUSED " + cls
                        else:
                            loss = int(fc["attackPlayerNum"])
                            h["hp"] -= loss
                            h["coins"] += e["coin"]
                            crit = fc["damageNum"]
                            msg = f"{cls} -{loss} crit {crit if crit > 0 else 'max'} +{e['coin']}c"
                            gone[floor].add((x, y))
                    elif cls in GAINS:
                        h[GAINS[cls]] += props["value"]
                        msg = f"{cls} +{props['value']}"
                        gone[floor].add((x, y))
                    elif cls in KEYS and group == "itemParent":
                        h["keys"][KEYS[cls]] += 1
                        msg = cls
                        gone[floor].add((x, y))
                    elif cls in KEYS:
                        if h["keys"][KEYS[cls]] <= 0:
                            faults.append(f"floor {floor}: no key for {cls} at {(x, y)}")
                        h["keys"][KEYS[cls]] -= 1
                        msg = cls
                        gone[floor].add((x, y))
                    elif cls == "UpStair":
                        table.append((floor, arrive, snap()))
                        if floor == 20:
                            msg = "up staircase (floor 21 refused)"
                        else:
                            floor += 1
                            arrive = snap()
                            msg = f"up to {floor}"
                    elif cls == "DownStair":
                        floor -= 1
                        msg = f"down to {floor}"
                    elif cls in ("ShopKeeper1", "ShopKeeper2"):
                        shop = 1 if cls == "ShopKeeper1" else 2
                        msg = cls
                    elif cls == "Water":
                        if not h.get("sword") or h["attack"] <= props["downDamage"]:
                            faults.append(f"floor {floor}: the water stays")
                        else:
                            gone[floor].add((x, y))
                        msg = "water"
                    else:
                        msg = cls
            elif "click" in a:
                what = a["click"]
                if what.startswith("ShopPanel/"):
                    step = shops[shop] + 1
                    price = step
                    gain = step if shop == 1 else 3 * step
                    h["coins"] -= price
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
                    msg = f"shop {shop} #{step}: {kind} +{gain} for {price}c"
                elif what.startswith("KeyShopPanel/Bg/Slot"):
                    slot = int(what.split("Slot")[1][0])
                    price = (10 if slot == 1 else 5) * h.setdefault("buyKeyNum", 1)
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
                    msg = "golden light: HP doubled"
                elif what == "AwardTip/Ok":
                    floor = 61
                    msg = "to the hidden room"
                else:
                    continue
            else:
                continue
            if verbose:
                print(f"  {floor:2d} {msg:<40s} {snap()}")
    return h, table, faults


if __name__ == "__main__" and "--route" in sys.argv:
    i = sys.argv.index("--route")
    hp, atk, arm, y, b, r, c = (int(v) for v in sys.argv[i + 1].split(","))
    h, table, faults = simulate({"hp": hp, "attack": atk, "armor": arm, "coins": c,
                                 "keys": {"Y": y, "B": b, "R": r}})
    for n, a, l in table:
        print(f"| {n} | {a} | {l} |")
    for f in faults:
        print("FAULT: " + f)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    sys.exit(main())
