#!/usr/bin/env python3
"""Which folder of src/ may include which: reads every `#include "..."` line, prints the include
cycles between folders and fails on an include the layer table forbids, unless it is an accepted
exception below (with its reason). The same table is in docs/architecture.md."""

import argparse
import pathlib
import re
import sys

# The runtime knows no game file; core (bus, pools, panels, audio, notices) knows only the runtime;
# the game folders build on both and on each other, but only the HUD folder and the executable's
# own folder may include a HUD panel; nothing includes the executable's folder.
GAME = {"combat", "floors", "flow", "hero", "items", "npcs", "save"}
ALLOWED = {
    "platform": set(),
    "core": {"platform"},
    **{folder: {"platform", "core"} | GAME for folder in GAME},
    "ui": {"platform", "core", "ui"} | GAME,
    "app": {"platform", "core", "ui", "app"} | GAME,
}

# The pure rules (forecast, prices, ledger, path search, coin scatter, cell maths; the library
# tower_rules of CMakeLists.txt, with the hero record they compute on): they know no
# scene, only each other, the record, item and message types they compute on and the runtime's value
# headers.
RULES = {
    "combat/DamageForecast.h", "combat/DamageForecast.cpp",
    "npcs/ShopPrices.h", "npcs/ShopPrices.cpp",
    "flow/HeroLedger.h", "flow/HeroLedger.cpp",
    "floors/AStarGrid.h", "floors/AStarGrid.cpp", "floors/AStarNode.h", "floors/AStarType.h",
    "items/CoinScatter.h", "items/CoinScatter.cpp",
    "items/GreenCells.h", "items/GreenCells.cpp",
    "hero/WalkMath.h", "hero/WalkMath.cpp",
    "save/MainData.h", "save/MainData.cpp",
}
RULES_MAY_INCLUDE = {
    "platform/Math.h", "platform/Saturating.h", "platform/FieldVisitor.h",
    "items/UIItemType.h", "items/ItemType.h", "save/MainData.h", "save/BaseData.h", "flow/GameMsgs.h",
}

# (including file, included header): why it stays for now.
EXCEPTIONS = {
    ("flow/GameManager.cpp", "ui/EndingPanel.h"):
        "the game's end opens the ending panel from the game manager's routine",
    ("flow/GameManager.cpp", "ui/GamePanel.h"):
        "the game entry opens and closes the HUD itself and the undo key asks whether it is open; its figures come by the bus",
    ("flow/GameManager.cpp", "ui/MainPanel.h"):
        "returning to the menu opens the main panel from the game manager's routine",
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def scan(src):
    """Every (including file, included header) pair, both relative to src/."""
    pairs = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        rel = path.relative_to(src).as_posix()
        for line in path.read_text(encoding="utf-8").splitlines():
            m = INCLUDE.match(line)
            if m and "/" in m.group(1):
                pairs.append((rel, m.group(1)))
    return pairs


def folder(rel):
    return rel.split("/", 1)[0]


def violation(src_file, header):
    """Why this include breaks the table, or None."""
    a, b = folder(src_file), folder(header)
    if a not in ALLOWED:
        return f"folder {a} is not in the layer table"
    if a != b and b not in ALLOWED[a]:
        return f"{a} may not include {b}"
    if src_file in RULES and header not in RULES and header not in RULES_MAY_INCLUDE:
        return "the pure rules include a header outside the rules"
    return None


def cycles(graph):
    """The elementary cycles of the folder graph: a
    depth-first search from each folder through larger-named folders only finds each cycle once."""
    found = []
    nodes = sorted(graph)

    def walk(start, node, path, seen):
        for nxt in sorted(graph.get(node, ())):
            if nxt == start:
                found.append(path[:])
            elif nxt > start and nxt not in seen:
                seen.add(nxt)
                path.append(nxt)
                walk(start, nxt, path, seen)
                path.pop()
                seen.discard(nxt)

    for start in nodes:
        walk(start, start, [start], {start})
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--src", default=str(pathlib.Path(__file__).resolve().parent.parent / "src"))
    parser.add_argument("--all-cycles", action="store_true", help="list every folder cycle, not only the count")
    args = parser.parse_args()
    src = pathlib.Path(args.src)
    pairs = scan(src)

    graph, example = {}, {}
    for a_file, header in pairs:
        a, b = folder(a_file), folder(header)
        if a != b:
            graph.setdefault(a, set()).add(b)
            example.setdefault((a, b), (a_file, header))

    mutual = sorted((a, b) for a in graph for b in graph[a] if a < b and a in graph.get(b, ()))
    found = cycles(graph)
    print(f"folder include cycles: {len(found)} ({len(mutual)} between two folders)")
    for a, b in mutual:
        print(f"  {a} <-> {b}: {' includes '.join(example[(a, b)])}; {' includes '.join(example[(b, a)])}")
    if args.all_cycles:
        for c in found:
            print("  " + " -> ".join(c + [c[0]]))

    failures, accepted = [], set()
    for a_file, header in pairs:
        why = violation(a_file, header)
        if why is None:
            continue
        if (a_file, header) in EXCEPTIONS:
            accepted.add((a_file, header))
            continue
        failures.append(f"  {a_file} includes {header}: {why}")

    print(f"accepted exceptions: {len(accepted)}")
    for key in sorted(accepted):
        print(f"  {key[0]} includes {key[1]}: {EXCEPTIONS[key]}")
    for key in sorted(set(EXCEPTIONS) - accepted):
        print(f"  note: the exception {key[0]} -> {key[1]} is no longer needed; drop it from the list")
    if failures:
        print(f"layer violations: {len(failures)}")
        print("\n".join(failures))
        return 1
    print("layer violations: 0")
    return 0


if __name__ == "__main__":
    sys.exit(main())
