#!/usr/bin/env python3
"""Checks that the source folders form layers: a file may include headers of its own folder and of
the folders below it, never of a folder above it. Prints every include that goes upward and exits 1
when there is one.

Order, bottom to top:
  core      pure logic and the basic system helpers that need nothing of ours
  platform  our small Windows layers (application, forms, timers, menus, browser host, HTTP, shell)
  ui        skin, layered painting and the skinned elements
  browser   browser pages, the tab set and its tab bar
  services  work beside the windows (update check, mute, tip thread)
  forms     one unit per window
  (top)     the program start beside the entry point: main.cpp, Program.cpp
"""
import pathlib
import re
import sys

ORDER = ["core", "platform", "ui", "browser", "services", "forms"]
TOP = len(ORDER)  # files at the top of the tree

def level(path: pathlib.PurePosixPath) -> int:
    if len(path.parts) == 1:
        return TOP
    return ORDER.index(path.parts[0]) if path.parts[0] in ORDER else -1

def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
    faults = []
    checked = 0
    for file in sorted(root.rglob("*")):
        if file.suffix not in (".h", ".cpp", ".in") or not file.is_file():
            continue
        rel = pathlib.PurePosixPath(file.relative_to(root).as_posix())
        own = level(rel)
        if own < 0:
            continue  # tests, tools and build folders may include anything
        checked += 1
        for target in include.findall(file.read_text(encoding="utf-8", errors="replace")):
            t = pathlib.PurePosixPath(target)
            if len(t.parts) < 2 or t.parts[0] not in ORDER:
                continue  # same-folder or generated headers
            if ORDER.index(t.parts[0]) > own:
                faults.append(f"{rel}: includes {target} (a folder above {rel.parts[0] if own < TOP else 'the top'})")
    for f in faults:
        print(f)
    print(f"{checked} files checked, {len(faults)} upward includes")
    return 1 if faults else 0

if __name__ == "__main__":
    sys.exit(main())
