#!/usr/bin/env python3
"""Tests of the include check by layer over small planted trees: python3 tools/test_check_layers.py"""
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parent / "check_layers.py"

CMAKE = """set(TOWER_RULES_SOURCES
    ${CMAKE_SOURCE_DIR}/src/combat/DamageForecast.cpp
    ${CMAKE_SOURCE_DIR}/src/flow/HeroLedger.cpp)
add_library(tower_rules OBJECT ${TOWER_RULES_SOURCES})
"""


class LayerCheck(unittest.TestCase):
    def run_check(self, files, cmake=CMAKE):
        """Runs the script over a tree of `files` (path under src/ -> included headers)."""
        with tempfile.TemporaryDirectory() as root:
            src = pathlib.Path(root) / "src"
            for rel, includes in files.items():
                path = src / rel
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text("".join(f'#include "{h}"\n' for h in includes), encoding="utf-8")
            (pathlib.Path(root) / "CMakeLists.txt").write_text(cmake, encoding="utf-8")
            done = subprocess.run([sys.executable, str(SCRIPT), "--src", str(src), "--cmake", str(pathlib.Path(root) / "CMakeLists.txt")],
                                  capture_output=True, text=True)
        return done.returncode, done.stdout

    def test_includes_against_the_order(self):
        # (including file, included header, passes, what the failure says)
        cases = [
            ("ui/MainPanel.cpp", "flow/GameManager.h", True, None),
            ("flow/GameManager.cpp", "ui/GamePanel.h", False, "flow may not include ui"),
            ("floors/StairPanel.cpp", "items/BaseItem.h", False, "floors may not include items"),
            ("combat/BaseEnemy.cpp", "items/DropCoin.h", False, "combat may not include items"),
            ("core/PanelManager.cpp", "flow/GameManager.h", False, "core may not include flow"),
            ("platform/World.cpp", "core/EventManager.h", False, "platform may not include core"),
            ("save/SaveManager.cpp", "app/Options.h", False, "save may not include app"),
            ("extra/Thing.cpp", "platform/Math.h", False, "folder extra is not in the layer table"),
            # A listed exception by pattern, and one that only names one file.
            ("npcs/ShopPanel.cpp", "flow/GameManager.h", True, None),
            ("hero/BaseCheck.cpp", "npcs/SayPanel.h", True, None),
            ("hero/Player.cpp", "npcs/SayPanel.h", False, "hero may not include npcs"),
            # The rules and their value headers, from any game folder.
            ("floors/SceneManager.cpp", "flow/HeroLedger.h", True, None),
            ("save/MainData.cpp", "items/UIItemType.h", True, None),
        ]
        for src_file, header, passes, why in cases:
            with self.subTest(src_file=src_file, header=header):
                rc, out = self.run_check({src_file: [header]})
                self.assertEqual(rc == 0, passes, out)
                if why:
                    self.assertIn(f"{src_file} includes {header}: {why}", out)

    def test_the_rules_are_the_libraries_list(self):
        # A rule reaching into the scene fails, whichever folder allows it; the rules are whatever
        # CMakeLists.txt lists, with their headers.
        rc, out = self.run_check({"flow/HeroLedger.h": ["core/EventManager.h"]})
        self.assertEqual(rc, 1, out)
        self.assertIn("flow/HeroLedger.h includes core/EventManager.h: the pure rules include a header outside the rules", out)
        rc, out = self.run_check({"flow/HeroLedger.h": ["combat/DamageForecast.h", "platform/Saturating.h"]})
        self.assertEqual(rc, 0, out)
        listed = CMAKE.replace("flow/HeroLedger.cpp", "flow/UndoRing.cpp")
        rc, out = self.run_check({"flow/UndoRing.cpp": ["core/EventManager.h"], "flow/HeroLedger.h": ["core/EventManager.h"]}, listed)
        self.assertEqual(rc, 1, out)
        self.assertIn("flow/UndoRing.cpp includes core/EventManager.h", out)
        self.assertNotIn("flow/HeroLedger.h includes", out)
        # Not a rule any more, the ledger is an ordinary flow header: out of reach of the floors.
        rc, out = self.run_check({"floors/SceneManager.cpp": ["flow/HeroLedger.h"]}, listed)
        self.assertIn("floors may not include flow", out)
        rc, out = self.run_check({}, "add_library(tower_rules OBJECT)\n")
        self.assertNotEqual(rc, 0)

    def test_cycles_are_counted(self):
        rc, out = self.run_check({"npcs/A.cpp": ["hero/B.h"], "hero/B.cpp": ["npcs/C.h"]})
        self.assertIn("folder include cycles: 1 (1 between two folders)", out)
        self.assertIn("hero <-> npcs", out)
        rc, out = self.run_check({"npcs/A.cpp": ["hero/B.h"], "hero/B.cpp": ["floors/C.h"], "floors/C.cpp": ["npcs/D.h"]})
        self.assertIn("folder include cycles: 1 (0 between two folders)", out)
        self.assertEqual(rc, 1, out)
        rc, out = self.run_check({"npcs/A.cpp": ["hero/B.h"]})
        self.assertIn("folder include cycles: 0 (0 between two folders)", out)
        self.assertEqual(rc, 0, out)
        # The rules' library is below the scene: a rule's or value header's place makes no cycle.
        rc, out = self.run_check({"save/MainData.h": ["items/UIItemType.h"], "items/A.cpp": ["save/MainData.h"],
                                  "floors/B.cpp": ["flow/HeroLedger.h"], "flow/C.cpp": ["floors/D.h"]})
        self.assertIn("folder include cycles: 0 (0 between two folders)", out)
        self.assertEqual(rc, 0, out)


if __name__ == "__main__":
    unittest.main()
