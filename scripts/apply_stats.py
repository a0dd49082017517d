#!/usr/bin/env python3
"""Writes monster stats into their templates: scripts/apply_stats.py STATS.json, where the file maps
a class to [hp, attack, armour, coins]. Hit points set both data.currHp and data.maxHp; nothing
else of the template changes."""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
for path in sys.argv[1:]:
    with open(path, encoding="utf-8") as f:
        table = json.load(f)
    for kind, (hp, atk, arm, coin) in table.items():
        tp = os.path.join(ROOT, "content", "Templates", kind + ".json")
        with open(tp, encoding="utf-8") as f:
            t = json.load(f)
        comp = next(c for c in t["components"] if c.get("type") == "BaseEnemy")
        comp.update({"data.currHp": hp, "data.maxHp": hp, "data.attack": atk, "data.armor": arm, "data.dropCoin": coin})
        with open(tp, "w", encoding="utf-8") as f:
            json.dump(t, f, ensure_ascii=False, indent=1)
            f.write("\n")
        print(f"{kind}: {hp}/{atk}/{arm}/{coin}")
