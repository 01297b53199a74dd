#!/usr/bin/env python3
"""Writes data/templates/GameLevelSetup.json: the wave lists of every level.

Run from anywhere: python3 tools/make_level_waves.py
Waits and rates are left out, so the component defaults apply.
"""

import json
import pathlib

LEVELS = 70
ROOT = "GameLevelSetup"
ENEMY = {"template": "StandInEnemy"}
OUT = pathlib.Path(__file__).resolve().parent.parent / "data" / "templates" / (ROOT + ".json")


def level_waves(level):
    """Gently growing: one more wave every ten levels, bigger groups every twenty."""
    waves = []
    for w in range(1 + level // 10):
        entries = 2 if (level + w) % 3 == 0 else 1
        spawns = []
        for e in range(entries):
            count = 2 + min(3, (level - 1) // 20 + (w + e) % 2)
            spawns.append({"enemy": ENEMY, "numberEnemy": count})
        waves.append({"enemySpawns": spawns})
    return waves


def level_object(level):
    return {
        "name": "Level %d" % level,
        "components": [
            {"type": "LevelWave", "fields": {"level": level, "Waves": level_waves(level)}}
        ],
    }


def main():
    levels = range(1, LEVELS + 1)
    refs = ["%s/Level %d" % (ROOT, n) for n in levels]
    component = {"type": "GameLevelSetup", "fields": {"levelWaves": refs}}
    # One level per line, so that a change to the levels reads well in a diff.
    lines = ['{"name": %s,' % json.dumps(ROOT), ' "components": [%s],' % json.dumps(component)]
    lines.append(' "children": [')
    lines.append(",\n".join("  " + json.dumps(level_object(n)) for n in levels))
    lines.append(" ]}")
    OUT.write_text("\n".join(lines) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
