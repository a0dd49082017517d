#!/usr/bin/env python3
"""Which folder of src/ may include which: reads every `#include "..."` line, prints the include
cycles between folders and fails on an include the layer table forbids, unless it is an accepted
exception below (with its reason). The same table is in docs/architecture.md."""

import argparse
import fnmatch
import pathlib
import re
import sys

# The folders from the bottom up: each may include the folders below it, none above. The runtime
# knows no game file; core (bus, pools, panels, audio, notices) knows only the runtime; the records
# and their storage come first among the game folders, the game manager last, then the interface
# shell and the executable's own folder.
ORDER = ["platform", "core", "save", "floors", "hero", "npcs", "combat", "items", "flow", "ui", "app"]
ALLOWED = {folder: set(ORDER[:i]) for i, folder in enumerate(ORDER)}

# Headers of the pure rules may be included from any game folder whatever folder they sit in (the
# rules are a library below the scene), and so may the value headers the rules compute on. The
# rules' sources are the library tower_rules of CMakeLists.txt (read from there, with the header of
# each source); they know no scene, only each other, those value headers and the runtime's.
RULES_VALUE_HEADERS = {
    "platform/Math.h", "platform/Saturating.h", "platform/FieldVisitor.h",
    "items/UIItemType.h", "items/ItemType.h", "save/BaseData.h", "flow/GameMsgs.h",
    "floors/AStarNode.h", "floors/AStarType.h",
}
GAME = set(ORDER[ORDER.index("save"):])


def rules_sources(cmake):
    """The sources of `set(TOWER_RULES_SOURCES ...)` and their headers, relative to src/."""
    m = re.search(r"set\(TOWER_RULES_SOURCES\s+([^)]*)\)", cmake.read_text(encoding="utf-8"))
    if not m:
        sys.exit(f"{cmake}: no set(TOWER_RULES_SOURCES ...)")
    rules = set()
    for word in m.group(1).split():
        rel = word.split("/src/", 1)[1]
        rules.add(rel)
        rules.add(rel[: -len(".cpp")] + ".h")
    return rules


# (including file, included header; shell patterns): why it stays. What the lower folders take
# from the game manager is the game itself (its records, the hero, the map block, the save point,
# the take-back ring and the effect templates), reached as GameManager::Instance, which creates the
# manager on demand; the manager in turn builds floors, moves the hero and opens dialogues.
CENTRAL = ("the game manager owns the game in progress: the records, the hero, the map block, the save "
           "point, the take-back ring and the effect templates")
EXCEPTIONS = {
    ("save/GameSavePanel.cpp", "flow/GameManager.h"):
        "the slot panel enters, loads and saves the chosen game and blocks the map while open",
    ("floors/*", "flow/GameManager.h"): CENTRAL,
    ("hero/*", "flow/GameManager.h"): CENTRAL,
    ("npcs/*", "flow/GameManager.h"): CENTRAL,
    ("combat/*", "flow/GameManager.h"): CENTRAL,
    ("items/*", "flow/GameManager.h"): CENTRAL,
    ("hero/BaseCheck.h", "npcs/SayData.h"):
        "every check carries its authored dialogue record; the NPCs are checks",
    ("hero/BaseCheck.cpp", "npcs/SayPanel.h"):
        "a check's default OpenSay shows its dialogue",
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


def violation(src_file, header, rules):
    """Why this include breaks the table, or None."""
    a, b = folder(src_file), folder(header)
    if a not in ALLOWED:
        return f"folder {a} is not in the layer table"
    if src_file in rules and header not in rules and header not in RULES_VALUE_HEADERS:
        return "the pure rules include a header outside the rules"
    if a in GAME and (header in rules or header in RULES_VALUE_HEADERS):
        return None
    if a != b and b not in ALLOWED[a]:
        return f"{a} may not include {b}"
    return None


def exception(src_file, header):
    """The accepted exception this include is, or None."""
    for key in EXCEPTIONS:
        if fnmatch.fnmatchcase(src_file, key[0]) and fnmatch.fnmatchcase(header, key[1]):
            return key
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
    root = pathlib.Path(__file__).resolve().parent.parent
    parser.add_argument("--src", default=str(root / "src"))
    parser.add_argument("--cmake", default=str(root / "CMakeLists.txt"), help="where the rules' library is listed")
    parser.add_argument("--all-cycles", action="store_true", help="list every folder cycle, not only the count")
    args = parser.parse_args()
    src = pathlib.Path(args.src)
    pairs = scan(src)
    rules = rules_sources(pathlib.Path(args.cmake))

    # The folders' graph is the scene's: an include of a pure rule or of a value header it computes
    # on reaches the rules' library below the scene, wherever the header happens to sit.
    graph, example = {}, {}
    for a_file, header in pairs:
        a, b = folder(a_file), folder(header)
        if header in rules or header in RULES_VALUE_HEADERS:
            continue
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

    failures, accepted = [], {}
    for a_file, header in pairs:
        why = violation(a_file, header, rules)
        if why is None:
            continue
        key = exception(a_file, header)
        if key:
            accepted.setdefault(key, []).append(a_file)
            continue
        failures.append(f"  {a_file} includes {header}: {why}")

    print(f"accepted exceptions: {len(accepted)} ({sum(len(v) for v in accepted.values())} includes)")
    for key in sorted(accepted):
        print(f"  {key[0]} includes {key[1]} ({len(accepted[key])}): {EXCEPTIONS[key]}")
    for key in sorted(set(EXCEPTIONS) - set(accepted)):
        print(f"  note: the exception {key[0]} -> {key[1]} is no longer needed; drop it from the list")
    if failures:
        print(f"layer violations: {len(failures)}")
        print("\n".join(failures))
        return 1
    print("layer violations: 0")
    return 0


if __name__ == "__main__":
    sys.exit(main())
