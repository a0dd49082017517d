#!/usr/bin/env python3
"""Tests of the monster template writer: python3 tools/test_make_monsters.py"""
import json
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_monsters as mm  # noqa: E402


def enemy(root, kind):
    with open(os.path.join(root, kind + ".json"), encoding="utf-8") as f:
        return mm.enemy_component(json.load(f))


class StatsStayInTheTemplates(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        for kind in mm.ROSTER:
            shutil.copy(os.path.join(mm.ROOT, kind[0] + ".json"), self.root)

    def tearDown(self):
        shutil.rmtree(self.root)

    def edit(self, kind, change):
        path = os.path.join(self.root, kind + ".json")
        with open(path, encoding="utf-8") as f:
            t = json.load(f)
        change(t)
        with open(path, "w", encoding="utf-8") as f:
            json.dump(t, f, ensure_ascii=False, indent=1)

    def test_a_run_keeps_every_stat_and_carries_the_pattern_structure(self):
        balanced = {"data.currHp": 777, "data.maxHp": 777, "data.attack": 55, "data.armor": 44, "data.dropCoin": 3}
        self.edit("Zombie", lambda t: mm.enemy_component(t).update(balanced))
        # A structural change of the pattern: its overlay child gets one more member.
        self.edit(mm.PATTERN, lambda t: mm.child(t, "Info").update({"active": False, "tag": "overlay"}))
        os.remove(os.path.join(self.root, "Knight.json"))
        self.assertEqual(mm.main([], self.root), 0)
        self.assertEqual({k: enemy(self.root, "Zombie")[k] for k in mm.STATS}, balanced)
        with open(os.path.join(self.root, "Zombie.json"), encoding="utf-8") as f:
            self.assertEqual(mm.child(json.load(f), "Info").get("tag"), "overlay")
        # A new kind starts with the pattern's stats, its own name and flags.
        pattern, knight = enemy(self.root, mm.PATTERN), enemy(self.root, "Knight")
        self.assertEqual({k: knight[k] for k in mm.STATS}, {k: pattern[k] for k in mm.STATS})
        self.assertEqual(knight["data.myName"], "骑士")
        # Nothing is left to write, and the check agrees.
        self.assertEqual(mm.main(["--check"], self.root), 0)

    def test_the_check_names_a_template_that_left_the_pattern(self):
        self.edit("Mage", lambda t: mm.child(t, "Check").update({"active": True}))
        self.assertEqual(mm.main(["--check"], self.root), 1)
        with open(os.path.join(self.root, "Mage.json"), encoding="utf-8") as f:
            self.assertIs(mm.child(json.load(f), "Check")["active"], True, "--check writes nothing")
        self.assertEqual(mm.main([], self.root), 0)
        self.assertEqual(mm.main(["--check"], self.root), 0)


if __name__ == "__main__":
    unittest.main()
