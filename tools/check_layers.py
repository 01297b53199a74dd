#!/usr/bin/env python3
"""Fails, naming file and line, on an include that breaks the one-way layering.

Usage: check_layers.py [SOURCE_ROOT]   (default: the folder above this script)

platform <- core <- {enemies, weapons, battle_ui, meta}, and enemies <- weapons: a game
folder includes the platform headers, its own folder and the folders below it, never the
runtime or a third-party library the runtime wraps. core/combat is a leaf of core: the contracts it holds need nothing else of
core. The runtime and the platform headers never include game code, and neither do the
runtime's tests.
"""

import os
import re
import sys

GAME_FOLDERS = ["core", "enemies", "weapons", "battle_ui", "meta"]

# Folder (longest prefix wins) -> project folders its files may include.
MAY_INCLUDE = {
    "core/combat": ["platform", "core/combat"],
    "core": ["platform", "core"],
    "enemies": ["platform", "core", "enemies"],
    # An archer aims at a ground enemy, so weapons see enemies (never the other way round).
    "weapons": ["platform", "core", "enemies", "weapons"],
    "battle_ui": ["platform", "core", "battle_ui"],
    "meta": ["platform", "core", "meta"],
    "platform": ["platform"],
}
# Folders whose files may include any project folder except the game's.
NO_GAME_CODE = ["runtime", "tests/runtime", "tests/support/runtime_fixture.h"]

# Libraries the runtime wraps; game code reaches them only through the platform headers.
THIRD_PARTY = [
    (re.compile(r"^SDL2?/|^SDL[_.]|^SDL$"), "SDL"),
    (re.compile(r"^box2d/"), "Box2D"),
    (re.compile(r"^nlohmann/"), "nlohmann/json"),
]
THIRD_PARTY_FREE = GAME_FOLDERS + ["platform"]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
PROJECT_FOLDERS = ["app", "platform", "runtime", "tests", "bench", "tools"] + GAME_FOLDERS


def folder_of(path, folders):
    """The longest of `folders` that `path` (root-relative, with /) lies in, or None."""
    best = None
    for f in folders:
        if (path == f or path.startswith(f + "/")) and (best is None or len(f) > len(best)):
            best = f
    return best


def resolve(root, including, target, quoted):
    """The root-relative path a project include names, or None for a system header."""
    if quoted:
        beside = os.path.normpath(os.path.join(os.path.dirname(including), target))
        if os.path.isfile(os.path.join(root, beside)) or target.startswith("."):
            return beside.replace(os.sep, "/")
    target = os.path.normpath(target).replace(os.sep, "/")
    if folder_of(target, PROJECT_FOLDERS):
        return target
    return None


def check_file(root, path):
    """Yields (line number, message) for each include `path` may not have."""
    own = folder_of(path, list(MAY_INCLUDE) + NO_GAME_CODE)
    if own is None:
        return
    where = own if own.endswith(SOURCE_SUFFIXES) else own + "/"
    third_party_free = folder_of(path, THIRD_PARTY_FREE) is not None
    try:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            lines = f.readlines()
    except OSError as e:
        yield 0, "cannot be read: %s" % e.strerror
        return
    for number, line in enumerate(lines, 1):
        m = INCLUDE.match(line)
        if not m:
            continue
        quoted, target = m.group(1) == '"', m.group(2).strip()
        if third_party_free:
            library = next((name for rx, name in THIRD_PARTY if rx.search(target)), None)
            if library:
                yield number, "includes %s (%s); %s reaches it only through platform/" % (
                    target, library, where)
                continue
        project = resolve(root, path, target, quoted)
        if project is None:
            continue
        if own in NO_GAME_CODE:
            game = folder_of(project, GAME_FOLDERS)
            if game:
                yield number, "includes %s; %s never includes game code (%s/)" % (
                    project, where, game)
            continue
        allowed = MAY_INCLUDE[own]
        if folder_of(project, allowed) is None:
            yield number, "includes %s; %s may include only %s" % (
                project, where, ", ".join(a + "/" for a in allowed))


def main(argv):
    root = os.path.abspath(argv[1] if len(argv) > 1 else
                           os.path.join(os.path.dirname(__file__), ".."))
    if not os.path.isdir(root):
        print("check_layers: %s is not a folder" % root, file=sys.stderr)
        return 2
    problems = 0
    for top in ["platform", "runtime", "tests/runtime", "tests/support"] + GAME_FOLDERS:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")
                for number, message in check_file(root, path):
                    print("%s:%d: %s" % (path, number, message))
                    problems += 1
    if problems:
        print("check_layers: %d include(s) break the layering" % problems, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
