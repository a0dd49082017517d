#!/usr/bin/env python3
"""Writes a floor (content/Lv/LvN.tmj) from a text plan, so a floor can be drafted and changed
as a picture and still open in Tiled.

Usage: scripts/make_floor.py scripts/floors/LvN.json [...]
       scripts/make_floor.py --add N LAYER CLASS X Y [FIELD=VALUE ...]
         adds one object at the end of a layer of a shipped floor (its order stays as it was)

A plan file is JSON: {"roomId": N, "plan": [10 rows of 12 characters, top row (y = 9) first],
"legend": {"char": "TemplateClass", ...}  (added to the common legend below),
"props": {"x,y": {"field": value, ...}}   (custom properties of the object on that cell),
"rotation": {"x,y": degrees}              (Tiled's clockwise turn, e.g. a cannon firing down)}.

Common legend: '#' wall, '.' floor, '~' chasm (wall drawn, fly-only), 'U' UpStair, 'D'
DownStair, 'E' Entrance, 'Y' 'B' 'R' doors, 'F' FalseWall, 'y' 'b' 'r' keys, 'a' 'd' gems,
'p' 'P' potions, 'x' ItemBomb, 't' ItemTransfer, 'T' FireTurret, 'f' BurningGround,
'C' FireCannon, 'w' Bush, 'i' IceBlock, 'o' Rubble. A monster standing on a chasm cell (the
wings of a boss flier) is written as '~'. Objects of each layer are written in reading order; once
a floor has shipped its object order is fixed (saved games rely on it): edit such a floor in
Tiled, or add objects at the end of their layer.
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GROUND, GROUND2, WALL, FLY = 1, 2, 3, 4
COMMON = {
    "U": ("stairParent", "UpStair"), "D": ("stairParent", "DownStair"), "E": ("stairParent", "Entrance"),
    "Y": ("keyDoorParent", "YellowDoor"), "B": ("keyDoorParent", "BlueDoor"), "R": ("keyDoorParent", "RedDoor"),
    "F": ("keyDoorParent", "FalseWall"),
    "y": ("itemParent", "YellowKey"), "b": ("itemParent", "BlueKey"), "r": ("itemParent", "RedKey"),
    "a": ("itemParent", "AttackGem"), "d": ("itemParent", "ArmorGem"), "p": ("itemParent", "SmallPotion"),
    "P": ("itemParent", "BigPotion"), "x": ("itemParent", "ItemBomb"), "t": ("itemParent", "ItemTransfer"),
    "T": ("speStopItemParent", "FireTurret"), "C": ("speStopItemParent", "FireCannon"),
    "w": ("speStopItemParent", "Bush"), "i": ("speStopItemParent", "IceBlock"), "o": ("speStopItemParent", "Rubble"),
    "f": ("speItemParent", "BurningGround"),
}
LAYERS = ["doorParent", "keyDoorParent", "itemParent", "stairParent", "enemyParent", "npcParent",
          "speStopItemParent", "speItemParent"]
NPC_CLASSES = {"Companion", "ShopKeeper1", "ShopKeeper2", "KeyTrader", "KeyBuyer", "RewardSage", "GoldenLight",
               "Princess", "Water"}


def prop_list(d):
    out = []
    for k, v in d.items():
        t = "bool" if isinstance(v, bool) else "int" if isinstance(v, int) else "float" if isinstance(v, float) else "string"
        out.append({"name": k, "type": t, "value": v})
    return out


def tiled_object(oid, name, cls, x, y, height, turn=0, props=None):
    import math
    # Tiled turns a rectangle about its top-left corner; place that corner so the centre stays
    # on the cell's centre.
    cx, cy = x * 64 + 32, (height - 1 - y) * 64 + 32
    r = math.radians(turn)
    px = cx - (32 * math.cos(r) - 32 * math.sin(r))
    py = cy - (32 * math.sin(r) + 32 * math.cos(r))
    o = {"id": oid, "name": name, "class": cls, "x": round(px, 3), "y": round(py, 3), "width": 64, "height": 64,
         "rotation": turn, "visible": True}
    if props:
        o["properties"] = prop_list(props)
    return o


def build(desc):
    plan = desc["plan"]
    h, w = len(plan), len(plan[0])
    assert all(len(r) == w for r in plan), "rows of unequal length"
    legend = dict(COMMON)
    for ch, cls in desc.get("legend", {}).items():
        layer = "npcParent" if cls in NPC_CLASSES else "enemyParent"
        legend[ch] = (layer, cls)
    ground, walk, fly = [], [], []
    objects = {l: [] for l in LAYERS}
    counts = {}
    oid = 1
    for row, line in enumerate(plan):
        y = h - 1 - row
        for x, ch in enumerate(line):
            g = wl = f = 0
            if ch == "#":
                g = WALL
            elif ch == "~":
                g, f = FLY, FLY
            else:
                wl = GROUND2 if (x * 7 + y * 3) % 11 == 0 else GROUND
            ground.append(g)
            walk.append(wl)
            fly.append(f)
            key = f"{x},{y}"
            if ch in "#.~":
                continue
            if ch not in legend:
                raise SystemExit(f"no legend for {ch!r} at ({x}, {y})")
            layer, cls = legend[ch]
            counts[cls] = counts.get(cls, 0) + 1
            name = cls if cls in ("UpStair", "DownStair", "Entrance") else f"{cls}{counts[cls]}"
            objects[layer].append(tiled_object(oid, name, cls, x, y, h, desc.get("rotation", {}).get(key, 0),
                                               desc.get("props", {}).get(key)))
            oid += 1
    props = [{"name": "roomId", "type": "int", "value": desc["roomId"]}]
    if any(o["class"] == "UpStair" for o in objects["stairParent"]):
        props.append({"name": "upDoor", "type": "string", "value": "stairParent/UpStair"})
    down = "DownStair" if any(o["class"] == "DownStair" for o in objects["stairParent"]) else "Entrance"
    props.append({"name": "downDoor", "type": "string", "value": "stairParent/" + down})

    def tiles(lid, name, data):
        return {"id": lid, "name": name, "type": "tilelayer", "width": w, "height": h, "x": 0, "y": 0, "opacity": 1,
                "visible": name != "flyTile", "data": data}

    layers = [tiles(1, "groundTile", ground), tiles(2, "wallTile", walk), tiles(3, "flyTile", fly)]
    for i, l in enumerate(LAYERS):
        layers.append({"id": 4 + i, "name": l, "type": "objectgroup", "draworder": "topdown", "opacity": 1,
                       "visible": True, "x": 0, "y": 0, "objects": objects[l]})
    return {"type": "map", "version": "1.10", "tiledversion": "1.10.2", "orientation": "orthogonal",
            "renderorder": "right-down", "width": w, "height": h, "tilewidth": 64, "tileheight": 64,
            "infinite": False, "nextlayerid": 4 + len(LAYERS), "nextobjectid": oid, "properties": props,
            "tilesets": [{"firstgid": 1, "source": "floors.tsj"}], "layers": layers}


def add(args):
    n, layer, cls, x, y = int(args[0]), args[1], args[2], int(args[3]), int(args[4])
    props = {}
    for pair in args[5:]:
        k, _, v = pair.partition("=")
        props[k] = json.loads(v) if v[:1] in "-0123456789tf[{\"" else v
    path = os.path.join(ROOT, "content", "Lv", f"Lv{n}.tmj")
    with open(path, encoding="utf-8") as f:
        m = json.load(f)
    group = next((l for l in m["layers"] if l.get("name") == layer), None)
    if group is None:
        group = {"id": m["nextlayerid"], "name": layer, "type": "objectgroup", "draworder": "topdown", "opacity": 1,
                 "visible": True, "x": 0, "y": 0, "objects": []}
        m["nextlayerid"] += 1
        m["layers"].append(group)
    same = sum(1 for l in m["layers"] if l["type"] == "objectgroup" for o in l["objects"] if o.get("class") == cls)
    o = tiled_object(m["nextobjectid"], f"{cls}{same + 1}", cls, x, y, m["height"], 0, props)
    del o["rotation"]
    m["nextobjectid"] += 1
    group["objects"].append(o)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(m, f, ensure_ascii=False, indent=1)
        f.write("\n")
    print(f"added {cls} at ({x}, {y}) to {layer} of Lv{n}")


def main():
    if sys.argv[1:2] == ["--add"]:
        add(sys.argv[2:])
        return
    for path in sys.argv[1:]:
        with open(path, encoding="utf-8") as f:
            desc = json.load(f)
        out = os.path.join(ROOT, "content", "Lv", f"Lv{desc['roomId']}.tmj")
        with open(out, "w", encoding="utf-8") as f:
            json.dump(build(desc), f, ensure_ascii=False, indent=1)
            f.write("\n")
        print("wrote", os.path.relpath(out, ROOT))


if __name__ == "__main__":
    main()
