#!/usr/bin/env python3
"""Writes the wave lists of every level: data/templates/GameLevelSetup.json, and the copy of
it that the battle scene carries (data/scenes/battle.json).

Run from anywhere: python3 tools/make_level_waves.py
Tune the tables below, run it again, then check the balance run (README, "Balance run").
"""

import json
import pathlib

LEVELS = 70
ROOT = "GameLevelSetup"
DATA = pathlib.Path(__file__).resolve().parent.parent / "data"
OUT = DATA / "templates" / (ROOT + ".json")
SCENE = DATA / "scenes" / "battle.json"

# Level at which each regular enemy first appears; that level opens with it.
INTRODUCED = [("[Enemy] E1", 1), ("[Enemy] E2", 3), ("[Enemy] E3", 6), ("[Enemy] E4", 9),
              ("[Enemy] E5", 12), ("[Enemy] E6", 16), ("[Enemy] E7", 21), ("[Enemy] E8", 25)]

# Boss levels: every tenth level, and the levels that play the second boss theme (27, 28,
# 39, 43 to 46, 48, 49, 68, 69). Bosses grow stronger with their number, so each level gets
# the boss its place in the campaign can take.
BOSSES = {10: 1, 20: 2, 27: 3, 28: 3, 30: 4, 39: 5, 40: 5, 43: 6, 44: 6, 45: 7, 46: 7,
          48: 8, 49: 8, 50: 9, 60: 9, 68: 10, 69: 11, 70: 11}

# Waves grow by one every WAVE_STEP levels, groups by one enemy every GROUP_STEP levels.
WAVE_STEP = 10
GROUP_STEP = 7
FIRST_GROUP = 2
# A second group joins a wave from this level on, a third from the second.
SECOND_GROUP_FROM = 8
THIRD_GROUP_FROM = 36
# The sturdy kinds close every wave in a tight group from HEAVY_FROM on: HEAVY_FIRST of
# them, one more every HEAVY_STEP levels, HEAVY_RATE seconds apart.
HEAVY = ["[Enemy] E4", "[Enemy] E6", "[Enemy] E7"]
HEAVY_FROM = 11
HEAVY_FIRST = 2
HEAVY_STEP = 3.5
HEAVY_RATE = 0.0
# More than this many in one tight group, with the rest of a wave about, overrun the wall
# whatever the player owns.
HEAVY_MAX = 14
# Seconds between two enemies of a group: 1 on level 1, shrinking to RATE_LAST on level 70.
RATE_LAST = 0.1
# Seconds before each wave, and before a boss.
WAVE_WAIT = 3.0
BOSS_WAIT = 2.0
# Up to this level a boss leads the last wave, BOSS_LEAD seconds ahead of it; later bosses
# close their level (behind the last world's crowds a leading boss overruns any wall).
BOSS_LEADS_UNTIL = 49
BOSS_LEAD = 10.0
# From SIEGE_FROM on a level without a boss ends with a siege: crossbowmen in one tight
# group, SIEGE_FIRST of them and one more every SIEGE_STEP levels. Nothing comes behind
# them, so the few that reach their range hurt the wall for a while and no more.
SIEGE_FROM = 41
SIEGE_KIND = "[Enemy] E6"
SIEGE_FIRST = 13
SIEGE_STEP = 1.5
# From SIEGE_LATE_FROM on, once the shop has little left to sell, it grows by SIEGE_LATE a
# level.
SIEGE_LATE_FROM = 55
SIEGE_LATE = 1.5
# Beyond this many the crossbowmen overrun the wall whatever the player owns.
SIEGE_MAX = 29
# Levels whose own waves are crossbowmen enough are besieged by bowmen instead.
SIEGE_KIND_AT = {67: "[Enemy] E2"}
# A siege marches in even ranks of at most SIEGE_RANK, one right behind the other.
SIEGE_RANK = 20
# Seconds between the last group of the level and the siege.
SIEGE_WAIT = 6.0
# From GUARD_FROM on a boss brings a guard of GUARD_KIND close behind it: BOSS_GUARD of
# them, one more every GUARD_STEP boss numbers. (Earlier bosses lead a wave, which is guard
# enough; a guard of crossbowmen would shoot the wall down behind a boss.)
GUARD_FROM = 50
GUARD_KIND = "[Enemy] E4"
BOSS_GUARD = 2
GUARD_STEP = 3
GUARD_RATE = 0.3


def template(name):
    return {"template": name}


def known_kinds(level):
    return [name for name, first in INTRODUCED if first <= level]


def rate(level):
    return round(1.0 - (1.0 - RATE_LAST) * (level - 1) / (LEVELS - 1), 2)


def spawn(enemy, count, level, wait=None):
    entry = {"enemy": template(enemy), "numberEnemy": count}
    r = rate(level)
    if r != 1.0:
        entry["rate"] = r
    if wait is not None:
        entry["wait"] = wait
    return entry


def groups_in_wave(level, wave):
    groups = 1
    if level >= SECOND_GROUP_FROM:
        groups += 1
    if level >= THIRD_GROUP_FROM and wave % 2 == 1:
        groups += 1
    return groups


def level_waves(level):
    """Waves of growing groups; the kinds rotate through those known by then, the newest
    leading the level that introduces it."""
    known = known_kinds(level)
    newest = [name for name, first in INTRODUCED if first == level]
    waves = []
    for w in range(1 + level // WAVE_STEP):
        spawns = []
        for g in range(groups_in_wave(level, w)):
            count = FIRST_GROUP + level // GROUP_STEP + (w + g) % 2
            if w == 0 and g == 0 and newest:
                enemy = newest[0]
            else:
                enemy = known[(level * 3 + w * 2 + g) % len(known)]
            # The groups of a wave follow each other closely.
            spawns.append(spawn(enemy, count, level, None if g == 0 else 1.0))
        heavy = [name for name in HEAVY if name in known]
        if level >= HEAVY_FROM and heavy:
            count = min(HEAVY_MAX, HEAVY_FIRST + int((level - HEAVY_FROM) / HEAVY_STEP))
            entry = spawn(heavy[(level + w) % len(heavy)], count, level, 1.0)
            entry["rate"] = HEAVY_RATE
            spawns.append(entry)
        wave = {"enemySpawns": spawns}
        if w > 0 and WAVE_WAIT != 3.0:
            wave["wait"] = WAVE_WAIT
        waves.append(wave)
    if level in BOSSES:
        # The boss leads the last wave: while the archers are busy with it, the wave behind
        # it reaches the wall.
        number = BOSSES[level]
        bosses = [spawn("[BOSS] BOSS %d" % number, 1, level, BOSS_WAIT)]
        guard = BOSS_GUARD + number // GUARD_STEP if level >= GUARD_FROM else 0
        if guard:
            entry = spawn(GUARD_KIND, guard, level, 0.5)
            entry["rate"] = GUARD_RATE
            bosses.append(entry)
        last = waves[-1]["enemySpawns"]
        if level <= BOSS_LEADS_UNTIL:
            last[0]["wait"] = BOSS_LEAD
            last[:0] = bosses
        else:
            last.extend(bosses)
    if level >= SIEGE_FROM and level not in BOSSES:
        early = min(level, SIEGE_LATE_FROM) - SIEGE_FROM
        late = max(0, level - SIEGE_LATE_FROM)
        count = min(SIEGE_MAX, SIEGE_FIRST + int(early / SIEGE_STEP + late * SIEGE_LATE))
        kind = SIEGE_KIND_AT.get(level, SIEGE_KIND)
        last = waves[-1]["enemySpawns"]
        ranks = -(-count // SIEGE_RANK)
        for r in range(ranks):
            entry = spawn(kind, count // ranks + (r < count % ranks), level,
                          SIEGE_WAIT if r == 0 else 0.0)
            entry["rate"] = 0.0
            last.append(entry)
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
    end = next(i for i in range(start, len(scene)) if scene[i] == "   ]},")
    block = "\n".join(lines("  ")).split("\n")
    block[-1] += ","
    scene[start:end + 1] = block
    SCENE.write_text("\n".join(scene), encoding="utf-8")


if __name__ == "__main__":
    main()
