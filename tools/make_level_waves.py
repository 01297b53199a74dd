#!/usr/bin/env python3
"""Writes the wave lists of every level: data/templates/GameLevelSetup.json, and the copy of
it that the battle scene carries (data/scenes/battle.json).

Run from anywhere: python3 tools/make_level_waves.py
Waits and rates are left out, so the component defaults apply. Tune the tables below.
"""

import json
import pathlib

LEVELS = 70
ROOT = "GameLevelSetup"
DATA = pathlib.Path(__file__).resolve().parent.parent / "data"
OUT = DATA / "templates" / (ROOT + ".json")
SCENE = DATA / "scenes" / "battle.json"

# Level at which each regular enemy first appears.
INTRODUCED = [("[Enemy] E1", 1), ("[Enemy] E2", 3), ("[Enemy] E3", 6), ("[Enemy] E4", 9),
              ("[Enemy] E5", 13), ("[Enemy] E6", 17), ("[Enemy] E7", 22), ("[Enemy] E8", 27)]
# A boss closes every tenth level; the last bosses come in the final levels.
BOSSES = {10 * n: "[BOSS] BOSS %d" % n for n in range(1, 8)}
BOSSES.update({64: "[BOSS] BOSS 8", 66: "[BOSS] BOSS 9", 68: "[BOSS] BOSS 10",
               69: "[BOSS] BOSS 11"})


def template(name):
    return {"template": name}


def level_waves(level):
    """Gently growing: one more wave every ten levels, bigger groups every twenty; the
    newest enemy leads the first wave of the level that introduces it."""
    known = [name for name, first in INTRODUCED if first <= level]
    newest = [name for name, first in INTRODUCED if first == level]
    waves = []
    for w in range(1 + level // 10):
        entries = 2 if (level + w) % 3 == 0 else 1
        spawns = []
        for e in range(entries):
            count = 2 + min(3, (level - 1) // 20 + (w + e) % 2)
            if w == 0 and e == 0 and newest:
                enemy = newest[0]
            else:
                enemy = known[(level + 3 * w + e) % len(known)]
            spawns.append({"enemy": template(enemy), "numberEnemy": count})
        waves.append({"enemySpawns": spawns})
    if level in BOSSES:
        waves[-1]["enemySpawns"].append({"enemy": template(BOSSES[level]), "numberEnemy": 1})
    return waves


def level_object(level):
    return {
        "name": "Level %d" % level,
        "components": [
            {"type": "LevelWave", "fields": {"level": level, "Waves": level_waves(level)}}
        ],
    }


def lines(indent):
    """The GameLevelSetup object, one level per line, so that a change reads well in a diff."""
    levels = range(1, LEVELS + 1)
    refs = ["%s/Level %d" % (ROOT, n) for n in levels]
    component = {"type": "GameLevelSetup", "fields": {"levelWaves": refs}}
    out = [indent + '{"name": %s,' % json.dumps(ROOT),
           indent + ' "components": [%s],' % json.dumps(component),
           indent + ' "children": [']
    out.append(",\n".join(indent + "  " + json.dumps(level_object(n)) for n in levels))
    out.append(indent + " ]}")
    return out


def main():
    OUT.write_text("\n".join(lines("")) + "\n", encoding="utf-8")
    # The scene loader has no template instances, so the scene holds the same object.
    scene = SCENE.read_text(encoding="utf-8").split("\n")
    start = next(i for i, l in enumerate(scene) if l.startswith('  {"name": "%s"' % ROOT))
    end = next(i for i in range(start, len(scene)) if scene[i] == "  ]},")
    block = "\n".join(lines("  ")).split("\n")
    block[-1] += ","
    scene[start:end + 1] = block
    SCENE.write_text("\n".join(scene), encoding="utf-8")


if __name__ == "__main__":
    main()
