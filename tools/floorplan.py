#!/usr/bin/env python3
"""Floor plans (content/Plans/LvN.txt) to Tiled maps (content/Lv/LvN.tmj): the one way floors are
authored. Writes each map and the floor's services in the scene's stairData, after checking the
plan on paper; a plan with faults writes nothing.

Usage: python3 tools/floorplan.py N [N ...]    write floor N (its map and its stairData entry)
       python3 tools/floorplan.py --all        write every plan
       python3 tools/floorplan.py --check      write nothing: report paper faults and every map
                                               or stairData entry that differs from its plan
       python3 tools/floorplan.py --new N      draft content/Plans/LvN.txt: an empty floor with its
                                               down staircase on floor N - 1's up staircase, the
                                               legend lines of floor N - 1

A plan is a text file, one statement a line; '#' starts a comment except inside the grid:
  floor N                    the floor number (roomId)
  services 商店1|买钥匙        its entry of stairData (optional; omitted = no services)
  grid                       followed by the rows of the map up to a blank line, top row
                             (y = 9) first: '#' wall, '.' floor, '~' chasm (drawn as a wall,
                             walkable only in flight); any other character is an object of the
                             legend standing on a floor cell
  legend C Class [k=v ...]   adds or replaces a letter of the default legend (below) for this
                             floor; k=v are custom properties every such object gets; a class
                             the writer does not know names its layer: Class@npcParent
  set X,Y [k=v ...]          properties of the object on cell (X, Y); rotation=DEG turns it (Tiled
                             turns clockwise about the top-left corner; the centre stays on the
                             cell), name=NAME renames it
  append X,Y [added]         the object on (X, Y) is written after the grid's objects of its layer
                             (in the order of the append lines): objects of a shipped floor keep
                             their order per layer, which saved games rely on, so an object added
                             to a shipped floor is placed in the grid and appended. `added` writes
                             it as the old single-object tool did (float position, no rotation)
  tile X,Y 1|2               the walkable tile under (X, Y): 1 ground, 2 the second ground
  texture 1|2|3              which cells get the second ground tile (default 3): 1 (x + r) % 5 =
                             (2n - 1) % 5, 2 (7x + 3y) % 11 = 0, 3 (7x + 3r + n) % 11 = 0, with r the
                             row from the top and y the cell's y
  shipped                    the floor has shipped: the writer refuses a map whose object layers do
                             not begin with the objects of the map it replaces, class by class
  style drafted              float positions, all eight object layers, "topdown" draw order (floors
                             4-10 were first written so; kept to keep their maps as they are)
Values: integers, decimals, true/false, anything else a string ("quoted" may hold spaces).
Default legend: U UpStair, D DownStair, E Entrance, A AwardStair, Y B R doors, F FalseWall,
y b r keys, a d attack and armour gems, p P small and big potions, x ItemBomb, t ItemTransfer,
T FireTurret, C FireCannon, w Bush, i IceBlock, o Rubble, f BurningGround, c Companion. A class's
layer comes from the table below, or enemyParent for a monster template.
Objects are named after their class and a count per class in writing order (UpStair, DownStair,
Entrance, AwardStair and Companion alone); ids follow the writing order: the grid in reading
order, then the appended objects.

Checks on paper: a closed border (floor 1's gate stands in it), one way down (DownStair, or the
Entrance on floor 1, the AwardStair on floor 61) and at most one UpStair, each staircase in a pocket
(walls left, right and below; the cell above free to stand on), the down staircase of floor n + 1
on the cell of the up staircase of floor n (both plans present), every floor cell reachable from
the arrival with every door open, services matching the floor's shopkeepers and traders.

The map records the FNV-1a hash of its plan's bytes (map property planHash) so that `tower check`
reports a plan edited without writing its map again.
"""
import json
import os
import re
import shlex
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PLANS = os.path.join(ROOT, "content", "Plans")
MAPS = os.path.join(ROOT, "content", "Lv")
SCENE = os.path.join(ROOT, "content", "Scenes", "Main.json")
TEMPLATES = os.path.join(ROOT, "content", "Templates")

GROUND, GROUND2, WALL, FLY = 1, 2, 3, 4
LAYERS = ["doorParent", "keyDoorParent", "itemParent", "stairParent", "enemyParent", "npcParent",
          "speStopItemParent", "speItemParent"]

# The layer of every class that is not a monster (monsters, recognised by their template's
# BaseEnemy, go to enemyParent).
LAYER_OF = {}
for _layer, _classes in {
    "keyDoorParent": "YellowDoor BlueDoor RedDoor FalseWall",
    "itemParent": "YellowKey BlueKey RedKey AttackGem ArmorGem SmallPotion BigPotion Coin ItemBomb ItemTransfer "
                  "ItemMonster ItemStair ItemFly ItemMaxSpeed ItemDoubleCoin ItemYZXZ ItemMagicSword "
                  "ItemMagicShield ItemBollte",
    "stairParent": "UpStair DownStair Entrance AwardStair",
    "npcParent": "Companion ShopKeeper1 ShopKeeper2 KeyTrader KeyBuyer RewardSage GoldenLight Princess Water",
    "speStopItemParent": "FireTurret FireCannon Bush IceBlock Rubble",
    "speItemParent": "BurningGround",
}.items():
    for _c in _classes.split():
        LAYER_OF[_c] = _layer

DEFAULT_LEGEND = {
    "U": "UpStair", "D": "DownStair", "E": "Entrance", "A": "AwardStair",
    "Y": "YellowDoor", "B": "BlueDoor", "R": "RedDoor", "F": "FalseWall",
    "y": "YellowKey", "b": "BlueKey", "r": "RedKey", "a": "AttackGem", "d": "ArmorGem",
    "p": "SmallPotion", "P": "BigPotion", "x": "ItemBomb", "t": "ItemTransfer",
    "T": "FireTurret", "C": "FireCannon", "w": "Bush", "i": "IceBlock", "o": "Rubble", "f": "BurningGround",
    "c": "Companion",
}
ALONE = {"UpStair", "DownStair", "Entrance", "AwardStair", "Companion"}
STAIRS = {"UpStair", "DownStair", "Entrance", "AwardStair"}
# Services of the stairs panel and the class that must stand on the floor for each.
SERVICE_CLASS = {"商店1": "ShopKeeper1", "商店2": "ShopKeeper2", "买钥匙": "KeyTrader", "卖钥匙": "KeyBuyer"}
SERVICES = ("商店1", "商店2", "买钥匙", "卖钥匙", "盾商", "剑商")


def fnv1a64(data):
    h = 0xcbf29ce484222325
    for b in data:
        h = ((h ^ b) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return f"{h:016x}"


class PlanError(Exception):
    pass


def value_of(text):
    if text in ("true", "false"):
        return text == "true"
    if re.fullmatch(r"-?\d+", text):
        return int(text)
    if re.fullmatch(r"-?\d+\.\d*", text):
        return float(text)
    return text


def pairs(words, where):
    out = {}
    for w in words:
        k, eq, v = w.partition("=")
        if not eq or not k:
            raise PlanError(f"{where}: expected key=value, got {w!r}")
        out[k] = value_of(v)
    return out


def cell_of(text, where):
    m = re.fullmatch(r"(\d+),(\d+)", text)
    if not m:
        raise PlanError(f"{where}: expected a cell X,Y, got {text!r}")
    return int(m.group(1)), int(m.group(2))


class Plan:
    """One plan file, parsed."""

    def __init__(self, path):
        self.path = path
        with open(path, "rb") as f:
            self.data = f.read()
        self.hash = fnv1a64(self.data)
        self.floor = None
        self.services = ""
        self.rows = []
        self.legend = {c: (cls, {}) for c, cls in DEFAULT_LEGEND.items()}
        self.sets = {}
        self.appends = []  # (cell, added)
        self.tiles = {}
        self.texture = 3
        self.drafted = False
        self.layers = {}  # class -> layer, for a class the writer does not know
        self.shipped = False
        lines = self.data.decode("utf-8").split("\n")
        i = 0
        while i < len(lines):
            where = f"{os.path.relpath(path, ROOT)}:{i + 1}"
            line = lines[i].split("#", 1)[0].strip()
            i += 1
            if not line:
                continue
            if line == "grid":
                while i < len(lines) and lines[i].strip():
                    self.rows.append(lines[i].strip())
                    i += 1
                continue
            try:
                self.statement(shlex.split(line), where)
            except (ValueError, IndexError) as e:
                raise PlanError(f"{where}: cannot read {line!r} ({e})")
        if self.floor is None:
            raise PlanError(f"{os.path.relpath(path, ROOT)}: no 'floor N' line")
        if not self.rows:
            raise PlanError(f"{os.path.relpath(path, ROOT)}: no grid")

    def statement(self, words, where):
        """One line of the plan but the grid's."""
        kw, args = words[0], words[1:]
        if kw == "floor":
            self.floor = int(args[0])
        elif kw == "services":
            self.services = " ".join(args)
        elif kw == "legend":
            if len(args) < 2 or len(args[0]) != 1:
                raise PlanError(f"{where}: legend C Class [k=v ...]")
            cls, _, layer = args[1].partition("@")
            if layer and layer not in LAYERS:
                raise PlanError(f"{where}: no object layer {layer!r}")
            if layer:
                self.layers[cls] = layer
            self.legend[args[0]] = (cls, pairs(args[2:], where))
        elif kw == "set":
            c = cell_of(args[0], where)
            self.sets.setdefault(c, {}).update(pairs(args[1:], where))
        elif kw == "append":
            self.appends.append((cell_of(args[0], where), args[1:] == ["added"]))
        elif kw == "tile":
            if args[1] not in ("1", "2"):
                raise PlanError(f"{where}: tile X,Y 1|2")
            self.tiles[cell_of(args[0], where)] = int(args[1])
        elif kw == "texture":
            if args[0] not in ("1", "2", "3"):
                raise PlanError(f"{where}: texture 1|2|3")
            self.texture = int(args[0])
        elif kw == "shipped":
            self.shipped = True
        elif kw == "style":
            if args != ["drafted"]:
                raise PlanError(f"{where}: the only style is 'drafted'")
            self.drafted = True
        else:
            raise PlanError(f"{where}: unknown statement {kw!r}")

    @property
    def height(self):
        return len(self.rows)

    @property
    def width(self):
        return len(self.rows[0])

    def at(self, x, y):
        if 0 <= x < self.width and 0 <= y < self.height:
            return self.rows[self.height - 1 - y][x]
        return "#"

    def cls_at(self, x, y):
        c = self.at(x, y)
        return None if c in "#.~" else self.legend.get(c, (None,))[0]

    def cells_of(self, cls):
        return [(x, y) for y in range(self.height) for x in range(self.width) if self.cls_at(x, y) == cls]

    def objects(self):
        """(cell, class, props, added) in writing order: the grid in reading order, then the
        appended cells."""
        appended = [c for c, _ in self.appends]
        out = []
        for r in range(self.height):
            y = self.height - 1 - r
            for x in range(self.width):
                if self.at(x, y) not in "#.~" and (x, y) not in appended:
                    out.append(((x, y), False))
        out += [(c, added) for c, added in self.appends]
        res = []
        for (x, y), added in out:
            cls, props = self.legend[self.at(x, y)]
            merged = dict(props)
            merged.update(self.sets.get((x, y), {}))
            res.append(((x, y), cls, merged, added))
        return res


def layer_of(cls, plan=None):
    if plan is not None and cls in plan.layers:
        return plan.layers[cls]
    if cls in LAYER_OF:
        return LAYER_OF[cls]
    path = os.path.join(TEMPLATES, cls + ".json")
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            t = json.load(f)
        if any(c.get("type") == "BaseEnemy" for c in t.get("components", [])):
            return "enemyParent"
    raise PlanError(f"no layer known for the class {cls} (not a monster template, not in the writer's table: "
                    f"give it in the legend, e.g. 'legend q {cls}@npcParent')")


def faults_of(plan, plans):
    """What is wrong with a plan on paper, as text lines."""
    p, n, out = plan, plan.floor, []
    if any(len(r) != p.width for r in p.rows):
        return [f"rows of unequal length {[len(r) for r in p.rows]}"]
    for y in range(p.height):
        for x in range(p.width):
            c = p.at(x, y)
            if c not in "#.~" and c not in p.legend:
                out.append(f"({x}, {y}): no legend for {c!r}")
            elif (x in (0, p.width - 1) or y in (0, p.height - 1)) and c != "#" and p.cls_at(x, y) != "Entrance":
                out.append(f"({x}, {y}): the border is open")
    if out:
        return out
    for c in list(p.sets) + [c for c, _ in p.appends] + list(p.tiles):
        if p.at(*c) in "#~" or (c not in p.tiles and p.at(*c) == "."):
            out.append(f"{c}: set, append or tile on a cell without {'an object' if c not in p.tiles else 'floor'}")
    appended = [c for c, _ in p.appends]
    if len(set(appended)) != len(appended):
        out.append("a cell appended twice")
    for (x, y), cls, _, _ in p.objects():
        try:
            layer_of(cls, p)
        except PlanError as e:
            out.append(f"({x}, {y}): {e}")
    ups, downs = p.cells_of("UpStair"), p.cells_of("DownStair") + p.cells_of("Entrance") + p.cells_of("AwardStair")
    if len(ups) > 1:
        out.append(f"{len(ups)} up staircases")
    if len(downs) != 1:
        out.append(f"{len(downs)} ways down (DownStair, Entrance or AwardStair): one wanted")
    blocking = {"keyDoorParent", "enemyParent", "npcParent", "speStopItemParent", "stairParent"}
    for (x, y) in ups + downs:
        cls = p.cls_at(x, y)
        if cls != "Entrance":
            for dx, dy, side in ((-1, 0, "left"), (1, 0, "right"), (0, -1, "below")):
                if p.at(x + dx, y + dy) != "#":
                    out.append(f"{cls} at ({x}, {y}) is not in a pocket: ({x + dx}, {y + dy}) {side} is not a wall")
        above = p.at(x, y + 1)
        try:
            stand = not (p.cls_at(x, y + 1) and layer_of(p.cls_at(x, y + 1), p) in blocking)
        except PlanError:
            stand = True  # reported above
        if above in "#~" or not stand:
            out.append(f"{cls} at ({x}, {y}): the arrival cell ({x}, {y + 1}) above is not free to stand on")
    below, above = plans.get(n - 1), plans.get(n + 1)
    if n <= 60 and below is not None and p.cells_of("DownStair"):
        bu = below.cells_of("UpStair")
        if bu and bu != p.cells_of("DownStair"):
            out.append(f"the down staircase {p.cells_of('DownStair')[0]} is not where floor {n - 1}'s up staircase {bu[0]} "
                       "stands")
    if n < 60 and above is not None and ups:
        ad = above.cells_of("DownStair")
        if ad and ad != ups:
            out.append(f"the up staircase {ups[0]} is not where floor {n + 1}'s down staircase {ad[0]} stands")
    if len(downs) == 1:
        start = (downs[0][0], downs[0][1] + 1)
        seen, todo = {start}, [start]
        while todo:
            x, y = todo.pop()
            for c in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if c not in seen and p.at(*c) not in "#~":
                    seen.add(c)
                    if p.cls_at(*c) not in STAIRS:
                        todo.append(c)
        lost = [(x, y) for y in range(p.height) for x in range(p.width) if p.at(x, y) not in "#~" and (x, y) not in seen]
        if lost:
            out.append(f"not reachable from the arrival {start} with every door open: {lost}")
    names = [s for s in p.services.split("|") if s]
    for s in names:
        if s not in SERVICES:
            out.append(f"unknown service {s!r} (known: {', '.join(SERVICES)})")
    for s, cls in SERVICE_CLASS.items():
        here = bool(p.cells_of(cls))
        if here != (s in names):
            out.append(f"service {s}: {'listed without a ' + cls if not here else cls + ' stands here but is not listed'}")
    if n > 60 and names:
        out.append("floor 61 has no stairData entry")
    return out


def order_faults(plan, old_map):
    """For a shipped floor: every layer of the new map must begin with the objects of the old one,
    class by class (saved games keep one record per object and layer, by position)."""
    if not plan.shipped or old_map is None:
        return []
    new = {l["name"]: [o["class"] for o in l.get("objects", [])] for l in build(plan)["layers"]}
    out = []
    for layer in old_map.get("layers", []):
        if layer.get("type") != "objectgroup":
            continue
        was, now = [o.get("class") for o in layer.get("objects", [])], new.get(layer["name"], [])
        for i, cls in enumerate(was):
            if i >= len(now) or now[i] != cls:
                out.append(f"{layer['name']}: object {i + 1} was a {cls}, the plan writes "
                           f"{'nothing' if i >= len(now) else 'a ' + now[i]} there: a shipped floor keeps the order of "
                           "its objects per layer (saved games rely on it); append new objects")
                break
    return out


def prop_list(d):
    out = []
    for k, v in d.items():
        t = "bool" if isinstance(v, bool) else "int" if isinstance(v, int) else "float" if isinstance(v, float) else "string"
        out.append({"name": k, "type": t, "value": v})
    return out


def tiled_object(oid, name, cls, x, y, height, props, turn, floats, added):
    import math
    cx, cy = x * 64 + 32, (height - 1 - y) * 64 + 32
    if floats or added or turn:
        # Tiled turns a rectangle about its top-left corner; place that corner so the centre
        # stays on the cell's centre.
        r = math.radians(turn)
        px = round(cx - (32 * math.cos(r) - 32 * math.sin(r)), 3)
        py = round(cy - (32 * math.sin(r) + 32 * math.cos(r)), 3)
    else:
        px, py = cx - 32, cy - 32
    o = {"id": oid, "name": name, "class": cls, "x": px, "y": py, "width": 64, "height": 64}
    if not added:
        o["rotation"] = turn
    o["visible"] = True
    if props:
        o["properties"] = prop_list(props)
    return o


def build(p):
    """The map of a plan, as the JSON value the file holds."""
    h, w, n = p.height, p.width, p.floor
    ground, walk, fly = [], [], []
    for r, line in enumerate(p.rows):
        y = h - 1 - r
        for x, c in enumerate(line):
            ground.append(WALL if c == "#" else FLY if c == "~" else 0)
            fly.append(FLY if c == "~" else 0)
            if c in "#~":
                walk.append(0)
                continue
            second = {1: (x + r) % 5 == (2 * n - 1) % 5, 2: (x * 7 + y * 3) % 11 == 0,
                      3: (x * 7 + r * 3 + n) % 11 == 0}[p.texture]
            walk.append(p.tiles.get((x, y), GROUND2 if second else GROUND))
    used = [l for l in LAYERS[:6]] if not p.drafted else list(LAYERS)
    groups = {l: [] for l in LAYERS}
    counts = {}
    for oid, ((x, y), cls, props, added) in enumerate(p.objects(), 1):
        props = dict(props)
        turn = props.pop("rotation", 0)
        name = props.pop("name", None)
        counts[cls] = counts.get(cls, 0) + 1
        if name is None:
            name = cls if cls in ALONE else f"{cls}{counts[cls]}"
        layer = layer_of(cls, p)
        groups[layer].append(tiled_object(oid, name, cls, x, y, h, props, turn, p.drafted, added))
    for l in LAYERS[6:]:
        if groups[l] and l not in used:
            used.append(l)
    oid = sum(len(v) for v in groups.values()) + 1
    props = [{"name": "roomId", "type": "int", "value": n}]
    if p.cells_of("UpStair"):
        props.append({"name": "upDoor", "type": "string", "value": "stairParent/UpStair"})
    down = next(c for c in ("DownStair", "Entrance", "AwardStair") if p.cells_of(c))
    props.append({"name": "downDoor", "type": "string", "value": "stairParent/" + down})
    props.append({"name": "planHash", "type": "string", "value": p.hash})

    def tiles(lid, name, data):
        return {"id": lid, "name": name, "type": "tilelayer", "width": w, "height": h, "x": 0, "y": 0, "opacity": 1,
                "visible": name != "flyTile", "data": data}

    layers = [tiles(1, "groundTile", ground), tiles(2, "wallTile", walk), tiles(3, "flyTile", fly)]
    for i, l in enumerate(used):
        if p.drafted:
            layers.append({"id": 4 + i, "name": l, "type": "objectgroup", "draworder": "topdown", "opacity": 1,
                           "visible": True, "x": 0, "y": 0, "objects": groups[l]})
        else:
            layers.append({"id": 4 + i, "name": l, "type": "objectgroup", "visible": True, "opacity": 1, "x": 0,
                           "y": 0, "draworder": "index", "objects": groups[l]})
    return {"type": "map", "version": "1.10", "tiledversion": "1.10.2", "orientation": "orthogonal",
            "renderorder": "right-down", "width": w, "height": h, "tilewidth": 64, "tileheight": 64,
            "infinite": False, "nextlayerid": 4 + len(used), "nextobjectid": oid, "properties": props,
            "tilesets": [{"firstgid": 1, "source": "floors.tsj"}], "layers": layers}


def map_text(p):
    return json.dumps(build(p), ensure_ascii=False, indent=1) + "\n"


STAIR_LINE = re.compile(r'^(\s*"stairData": )(\[.*\])(,?)$', re.M)


def scene_with(scene_text, entries):
    """The scene's text with stairData entries {floor: services} replaced, nothing else touched."""
    m = STAIR_LINE.search(scene_text)
    if not m:
        raise PlanError("Scenes/Main.json: no one-line \"stairData\" list")
    data = json.loads(m.group(2))
    for n, s in entries.items():
        if n > len(data):
            data += [""] * (n - len(data))
        data[n - 1] = s
    return scene_text[:m.start(2)] + json.dumps(data, ensure_ascii=False) + scene_text[m.end(2):]


def load_plans():
    plans = {}
    for name in sorted(os.listdir(PLANS)) if os.path.isdir(PLANS) else []:
        m = re.fullmatch(r"Lv(\d+)\.txt", name)
        if m:
            p = Plan(os.path.join(PLANS, name))
            if p.floor != int(m.group(1)):
                raise PlanError(f"Plans/{name}: says floor {p.floor}")
            plans[p.floor] = p
    return plans


def draft(n, plans):
    """The text of a new plan for floor n that passes the paper checks."""
    below = plans.get(n - 1)
    x, y = (below.cells_of("UpStair") or [(1, 1)])[0] if below else (1, 1)
    w, h = (below.width, below.height) if below else (12, 10)
    rows = [["#"] * w] + [["#"] + ["."] * (w - 2) + ["#"] for _ in range(h - 2)] + [["#"] * w]
    r = h - 1 - y
    rows[r][x] = "D"
    for dx, dy in ((-1, 0), (1, 0), (0, -1)):
        rows[h - 1 - (y + dy)][x + dx] = "#"
    legend = []
    if below:
        legend = [line for line in below.data.decode("utf-8").split("\n") if line.startswith("legend ")]
    return "\n".join([f"floor {n}", "grid"] + ["".join(row) for row in rows] + [""] + legend) + "\n"


def main(argv):
    if not argv or argv[0] in ("-h", "--help"):
        print(__doc__)
        return 0 if argv else 2
    try:
        plans = load_plans()
    except PlanError as e:
        print(e)
        return 1
    if argv[:1] == ["--new"] and len(argv) == 2:
        n = int(argv[1])
        path = os.path.join(PLANS, f"Lv{n}.txt")
        if os.path.exists(path):
            print(f"content/Plans/Lv{n}.txt exists")
            return 1
        with open(path, "w", encoding="utf-8") as f:
            f.write(draft(n, plans))
        print(f"drafted content/Plans/Lv{n}.txt: draw the floor, then run python3 tools/floorplan.py {n}")
        return 0
    check = argv == ["--check"]
    if argv in (["--all"], ["--check"]):
        todo = sorted(plans)
    else:
        if not all(a.isdigit() for a in argv):
            print(__doc__)
            return 2
        todo = [int(a) for a in argv]
        missing = [n for n in todo if n not in plans]
        if missing:
            print(f"no plan content/Plans/Lv{missing[0]}.txt")
            return 1
    bad = False
    for n in todo:
        old = None
        if os.path.exists(os.path.join(MAPS, f"Lv{n}.tmj")):
            with open(os.path.join(MAPS, f"Lv{n}.tmj"), encoding="utf-8") as f:
                old = json.load(f)
        for f in faults_of(plans[n], plans) or order_faults(plans[n], old):
            print(f"Plans/Lv{n}.txt: {f}")
            bad = True
    if bad:
        return 1
    with open(SCENE, encoding="utf-8") as f:
        scene = f.read()
    entries = {n: plans[n].services for n in todo if n <= 60}
    new_scene = scene_with(scene, entries)
    for n in todo:
        text, path = map_text(plans[n]), os.path.join(MAPS, f"Lv{n}.tmj")
        if check:
            old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
            if old != text:
                print(f"Lv/Lv{n}.tmj: not what Plans/Lv{n}.txt writes (run python3 tools/floorplan.py {n})")
                bad = True
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            print(f"wrote content/Lv/Lv{n}.tmj")
    if check:
        for name in sorted(os.listdir(MAPS)):
            m = re.fullmatch(r"Lv(\d+)\.tmj", name)
            if m and int(m.group(1)) not in plans:
                print(f"Lv/{name}: no plan Plans/Lv{m.group(1)}.txt (every floor is written from its plan)")
                bad = True
        if new_scene != scene:
            print("Scenes/Main.json: stairData differs from the plans' services")
            bad = True
    elif new_scene != scene:
        with open(SCENE, "w", encoding="utf-8") as f:
            f.write(new_scene)
        print("wrote stairData of content/Scenes/Main.json")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
