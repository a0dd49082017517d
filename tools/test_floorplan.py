#!/usr/bin/env python3
"""Tests of the floor writer's paper checks and output: python3 tools/test_floorplan.py"""
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import floorplan as fp  # noqa: E402

# A sound floor 5 between two sound neighbours: up at (10, 7), down at (1, 1).
GOOD = """floor 5
services 商店1
grid
############
#.z..Y....b#
#.####.###U#
#....y.#..##
#.######.#.#
#a.d.B...1.#
#.####.#####
#..........#
#D##########
############

legend z Zombie
legend 1 ShopKeeper1
legend a AttackGem value=2
set 10,8 value=3
"""
BELOW = "floor 4\ngrid\n############\n" + "#..........#\n" * 7 + "#U########D#\n############\n"


def above(down_row, under_row):
    """Floor 6 with its down staircase in the given row (y = 7) and the row under it."""
    return ("floor 6\ngrid\n############\n#..........#\n" + down_row + "\n" + under_row + "\n"
            + "#..........#\n" * 4 + "#U##########\n############\n")


ABOVE = above("#.########D#", "#.........##")


def plan_of(text, name="Lv5.txt"):
    d = tempfile.mkdtemp()
    path = os.path.join(d, name)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return fp.Plan(path)


def faults(text, neighbours=()):
    p = plan_of(text)
    plans = {p.floor: p}
    for t in neighbours:
        q = plan_of(t, "n.txt")
        plans[q.floor] = q
    return fp.faults_of(p, plans)


class PaperChecks(unittest.TestCase):
    def test_the_sound_plan_passes_between_its_neighbours(self):
        self.assertEqual(faults(GOOD, [BELOW, ABOVE]), [])
        self.assertEqual(faults(BELOW, []), [])

    def test_each_fault_is_named(self):
        # (what is changed in the sound plan, the fault expected among the report)
        cases = [
            (("#.z..Y....b#", "..z..Y....b#"), "(0, 8): the border is open"),
            (("#..........#", "#.........Q#"), "no legend for 'Q'"),
            (("#.####.###U#", "#.####.##.U#"), "UpStair at (10, 7) is not in a pocket: (9, 7) left is not a wall"),
            (("#D##########", "#D.#########"), "DownStair at (1, 1) is not in a pocket: (2, 1) right is not a wall"),
            (("#.z..Y....b#", "#.z..Y....z#"), "UpStair at (10, 7): the arrival cell (10, 8) above is not free"),
            (("#..........#\n#D#", "#z.........#\n#D#"), "DownStair at (1, 1): the arrival cell (1, 2) above"),
            (("#....y.#..##", "#....y.#.U##"), "2 up staircases"),
            (("#a.d.B...1.#", "#a.d.B...1##"), "not reachable from the arrival (1, 2) with every door open: [(10, 5)]"),
            (("services 商店1", "services 商店2"), "service 商店2: listed without a ShopKeeper2"),
            (("services 商店1", "services"), "service 商店1: ShopKeeper1 stands here but is not listed"),
            (("services 商店1", "services 商店1|马车"), "unknown service '马车'"),
            (("set 10,8 value=3", "set 10,6 value=3"), "(10, 6): set, append or tile on a cell without an object"),
            (("legend z Zombie", "legend z NoSuchKind"), "no layer known for the class NoSuchKind"),
        ]
        for (old, new), want in cases:
            with self.subTest(want=want):
                self.assertIn(old, GOOD)
                got = faults(GOOD.replace(old, new, 1))
                self.assertTrue(any(want in f for f in got), f"{want!r} not in {got}")

    def test_an_unreadable_line_is_named_with_its_place(self):
        cases = [("legend z Zombie", "legend zz Zombie", "Lv5.txt:15: legend C Class"),
                 ("set 10,8 value=3", "set 10;8 value=3", "Lv5.txt:18: expected a cell X,Y"),
                 ("set 10,8 value=3", "set 10,8 value", "Lv5.txt:18: expected key=value"),
                 ("set 10,8 value=3", "append", "Lv5.txt:18: cannot read 'append'"),
                 ("set 10,8 value=3", "texture 4", "Lv5.txt:18: texture 1|2|3"),
                 ("set 10,8 value=3", "turn 10,8 90", "Lv5.txt:18: unknown statement 'turn'"),
                 ("floor 5\n", "", "no 'floor N' line"),
                 ("legend z Zombie", "legend z Zombie@hallParent", "no object layer 'hallParent'")]
        for old, new, want in cases:
            with self.subTest(want=want):
                self.assertIn(old, GOOD)
                with self.assertRaises(fp.PlanError) as e:
                    plan_of(GOOD.replace(old, new, 1))
                self.assertIn(want, str(e.exception))

    def test_a_class_unknown_to_the_writer_takes_the_layer_its_legend_names(self):
        text = GOOD.replace("legend 1 ShopKeeper1", "legend 1 ShopKeeper1\nlegend q ShieldSeller@npcParent")
        text = text.replace("#a.d.B...1.#", "#a.dqB...1.#")
        self.assertEqual(faults(text), [])
        npcs = next(l for l in fp.build(plan_of(text))["layers"] if l["name"] == "npcParent")["objects"]
        self.assertEqual([o["class"] for o in npcs], ["ShieldSeller", "ShopKeeper1"])

    def test_staircases_must_continue_between_floors(self):
        shifted = BELOW.replace("#U########D#", "#.U#######D#")
        got = faults(GOOD, [shifted])
        self.assertTrue(any("not where floor 4's up staircase (2, 1) stands" in f for f in got), got)
        got = faults(GOOD, [above("#.#######D##", "#........###")])
        self.assertTrue(any("is not where floor 6's down staircase (9, 7) stands" in f for f in got), got)


class Writing(unittest.TestCase):
    def test_objects_keep_their_layer_order_names_ids_and_properties(self):
        text = GOOD.replace("legend z Zombie", "legend z Zombie\nappend 2,8\nappend 10,8 added")
        m = fp.build(plan_of(text))
        layers = {l["name"]: l for l in m["layers"]}
        items = [(o["name"], o["id"]) for o in layers["itemParent"]["objects"]]
        # The key (10, 8) is appended after the grid's items, and its id after every grid object.
        self.assertEqual([n for n, _ in items], ["YellowKey1", "AttackGem1", "ArmorGem1", "BlueKey1"])
        self.assertEqual(items[-1][1], m["nextobjectid"] - 1)
        key = layers["itemParent"]["objects"][-1]
        self.assertNotIn("rotation", key)
        self.assertEqual((key["x"], key["y"]), (640.0, 64.0))  # the cell (10, 8), top row under the border
        self.assertEqual(key["properties"], [{"name": "value", "type": "int", "value": 3}])
        gem = layers["itemParent"]["objects"][1]
        self.assertEqual(gem["properties"], [{"name": "value", "type": "int", "value": 2}])
        self.assertEqual(layers["enemyParent"]["objects"][0]["name"], "Zombie1")
        self.assertEqual(layers["enemyParent"]["objects"][0]["id"], m["nextobjectid"] - 2)
        self.assertEqual([o["name"] for o in layers["stairParent"]["objects"]], ["UpStair", "DownStair"])
        props = {p["name"]: p["value"] for p in m["properties"]}
        self.assertEqual(props["upDoor"], "stairParent/UpStair")
        self.assertEqual(props["downDoor"], "stairParent/DownStair")
        self.assertEqual(props["planHash"], fp.fnv1a64(text.encode("utf-8")))

    def test_rotation_keeps_the_centre_on_its_cell(self):
        m = fp.build(plan_of(GOOD.replace("set 10,8 value=3", "set 10,8 rotation=90")))
        key = next(o for l in m["layers"] for o in l.get("objects", []) if o["name"] == "BlueKey1")
        # Turned 90 degrees clockwise about its top-left corner, that corner sits at the cell's
        # top-right: the rectangle covers the same cell (10, 8).
        self.assertEqual((key["x"], key["y"], key["rotation"]), (704.0, 64.0, 90))

    def test_the_hash_is_fnv1a_of_the_bytes(self):
        # Known values of 64-bit FNV-1a; `tower check` computes the same.
        self.assertEqual(fp.fnv1a64(b""), "cbf29ce484222325")
        self.assertEqual(fp.fnv1a64(b"a"), "af63dc4c8601ec8c")
        self.assertEqual(fp.fnv1a64("楼".encode("utf-8")), fp.fnv1a64(b"\xe6\xa5\xbc"))

    def test_services_replace_only_their_entry(self):
        scene = '{\n "x": 1,\n     "stairData": ["", "商店1", ""],\n "y": 2\n}\n'
        self.assertEqual(fp.scene_with(scene, {3: "买钥匙|卖钥匙", 1: ""}),
                         '{\n "x": 1,\n     "stairData": ["", "商店1", "买钥匙|卖钥匙"],\n "y": 2\n}\n')


class ShippedOrder(unittest.TestCase):
    def test_a_shipped_floor_only_grows_its_layers(self):
        # The items of the sound plan, in order: BlueKey (10, 8), YellowKey, AttackGem, ArmorGem.
        shipped = GOOD.replace("services 商店1", "services 商店1\nshipped").replace("set 10,8 value=3\n", "")
        old = fp.build(plan_of(shipped))
        cases = [  # (edit of the shipped plan, the fault expected; None: the order holds)
            (("#a.d.B...1.#", "#d.a.B...1.#"), "itemParent: object 3 was a AttackGem, the plan writes a ArmorGem"),
            (("#a.d.B...1.#", "#a...B...1.#"), "itemParent: object 4 was a ArmorGem, the plan writes nothing"),
            (("#a.d.B...1.#", "#apd.B...1.#"), "itemParent: object 4 was a ArmorGem, the plan writes a SmallPotion"),
            (("#a.d.B...1.#", "#apd.B...1.#\n"), None),  # the same potion, appended (below)
            (("#a.d.B...1.#", "#a.d.B..p1.#"), None),  # read after every shipped item of its layer
            (("#.z..Y....b#", "#.z..Yb....#"), None),  # moved, still first of its layer
        ]
        for (a, b), want in cases:
            with self.subTest(edit=b):
                text = shipped.replace(a, b)
                if b.endswith("\n"):
                    text = text.replace(b, b[:-1]) + "append 2,4\n"
                got = fp.order_faults(plan_of(text), old)
                if want is None:
                    self.assertEqual(got, [])
                else:
                    self.assertEqual(len(got), 1, got)
                    self.assertIn(want, got[0])
        self.assertEqual(fp.order_faults(plan_of(GOOD.replace("#a.d.B...1.#", "#d.a.B...1.#")), old), [],
                         "a floor not yet shipped may change its order")


class Drafting(unittest.TestCase):
    def test_a_draft_passes_the_checks_and_continues_the_floor_below(self):
        below = plan_of(GOOD)
        for plans, down in (({5: below}, (10, 7)), ({}, (1, 1))):
            with self.subTest(below=bool(plans)):
                p = plan_of(fp.draft(6, plans), "Lv6.txt")
                self.assertEqual(fp.faults_of(p, {**plans, 6: p}), [])
                self.assertEqual(p.cells_of("DownStair"), [down])
                if plans:
                    self.assertEqual(p.legend["z"][0], "Zombie")
                    self.assertEqual(p.legend["a"], ("AttackGem", {"value": 2}))


class ShippedPlans(unittest.TestCase):
    def test_every_shipped_plan_writes_its_map_and_services(self):
        plans = fp.load_plans()
        self.assertTrue({*range(1, 21), 61} <= set(plans))
        maps = {int(f[2:-4]) for f in os.listdir(fp.MAPS) if f.startswith("Lv") and f.endswith(".tmj")}
        self.assertEqual(maps - set(plans), set(), "maps without a plan")
        with open(fp.SCENE, encoding="utf-8") as f:
            scene = f.read()
        stair = json.loads(fp.STAIR_LINE.search(scene).group(2))
        for n, p in sorted(plans.items()):
            with self.subTest(floor=n):
                self.assertEqual(fp.faults_of(p, plans), [])
                with open(os.path.join(fp.MAPS, f"Lv{n}.tmj"), encoding="utf-8") as f:
                    self.assertEqual(f.read(), fp.map_text(p), f"Lv{n}.tmj is stale: run python3 tools/floorplan.py {n}")
                if n <= 60:
                    self.assertEqual(stair[n - 1], p.services)


if __name__ == "__main__":
    unittest.main()
