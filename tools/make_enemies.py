#!/usr/bin/env python3
"""Writes the enemy data: templates of the regular enemies and bosses, their shot and
grenade, the effects they use, their skeletons and animator controllers.

Run from anywhere: python3 tools/make_enemies.py
Tune an enemy in ENEMIES or BOSSES below and run it again.
"""

import json
import pathlib

DATA = pathlib.Path(__file__).resolve().parent.parent / "data"

# name, kind, fields of SmartEnemyGrounded, attack settings, size (box width, height)
ENEMIES = [
    ("[Enemy] E1", "melee", {"health": 100, "walkSpeed": 1.5}, {"damage": 20}, 1.0),
    ("[Enemy] E2", "range", {"health": 80, "walkSpeed": 1.4}, {"damage": 25, "multiShoot": 1}, 1.0),
    ("[Enemy] E3", "throw", {"health": 90, "walkSpeed": 1.3}, {"damage": 35}, 1.0),
    ("[Enemy] E4", "melee", {"health": 240, "walkSpeed": 1.1, "hitBehavior": "CANKNOCKBACK",
                             "killPoint": 10}, {"damage": 35}, 1.25),
    ("[Enemy] E5", "melee", {"health": 60, "walkSpeed": 3.5, "killPoint": 8}, {"damage": 15}, 0.9),
    ("[Enemy] E6", "range", {"health": 120, "walkSpeed": 1.3},
     {"damage": 20, "multiShoot": 3, "shootingRate": 2}, 1.05),
    ("[Enemy] E7", "melee", {"health": 130, "walkSpeed": 1.6, "startBehavior": "BURROWUP",
                             "spawnDelay": 1.2}, {"damage": 25}, 1.0),
    ("[Enemy] E8", "melee", {"health": 70, "walkSpeed": 2.2, "dieBehavior": "BLOWUP"},
     {"damage": 30}, 1.0),
]

BOSSES = [
    ("[BOSS] BOSS 1", "melee", {"health": 1500, "walkSpeed": 1.0}, {"damage": 60}, 1.6),
    ("[BOSS] BOSS 2", "melee", {"health": 1900, "walkSpeed": 1.0}, {"damage": 70}, 1.7),
    ("[BOSS] BOSS 3", "melee", {"health": 2300, "walkSpeed": 0.9, "hitBehavior": "CANKNOCKBACK"},
     {"damage": 80}, 1.8),
    ("[BOSS] BOSS 4", "range", {"health": 2500, "walkSpeed": 0.9},
     {"damage": 40, "multiShoot": 4, "shootingRate": 2.5}, 1.7),
    ("[BOSS] BOSS 5", "throw", {"health": 2800, "walkSpeed": 0.9}, {"damage": 60}, 1.8),
    ("[BOSS] BOSS 6", "melee", {"health": 3200, "walkSpeed": 1.0}, {"damage": 90}, 2.0),
    ("[BOSS] BOSS 7", "melee", {"health": 3600, "walkSpeed": 1.1, "dieBehavior": "BLOWUP"},
     {"damage": 100}, 1.9),
    ("[BOSS] BOSS 8", "range", {"health": 4000, "walkSpeed": 0.9},
     {"damage": 50, "multiShoot": 5, "shootingRate": 2.5}, 1.9),
    ("[BOSS] BOSS 9", "melee", {"health": 4400, "walkSpeed": 0.8}, {"damage": 90, "minion": "[Enemy] E1"}, 1.9),
    ("[BOSS] BOSS 10", "throw", {"health": 5000, "walkSpeed": 0.9}, {"damage": 80}, 2.0),
    ("[BOSS] BOSS 11", "melee", {"health": 6000, "walkSpeed": 1.0, "hitBehavior": "CANKNOCKBACK"},
     {"damage": 120}, 2.2),
]

FORTRESS = ["Fortress"]
GROUND = ["Ground"]

# Effects the enemies take from the battle scene's pool, with the number of copies.
POOLED = {"HitFX": 20, "BloodFX": 30, "ExplosionPiece": 12, "FrozenDeathFX": 6,
          "EnemyDisappearFX": 8, "ShotEndFX": 12, "GrenadeExplosionFX": 8, "MeleeDustFX": 10,
          "EnemyShot": 30}


def sprite_child(name, sprite, pos, scale, color, order=0):
    return {"name": name, "transform": {"position": pos, "scale": scale},
            "components": [{"type": "SpriteRenderer", "fields": {
                "sprite": sprite, "color": color, "sortingOrder": order}}]}


def effect(name, sprite, color, scale=(0.6, 0.6)):
    """A pooled effect that hides itself once its clip has played."""
    return {"name": name, "layer": 14, "components": [
        {"type": "SpriteRenderer", "fields": {"sprite": sprite, "color": color, "sortingOrder": 30}},
        {"type": "Animator", "fields": {"runtimeAnimatorController": "hit_fx"}},
        {"type": "AnimDisableAuto", "fields": {"minScale": list(scale), "maxScale": list(scale)}},
    ]}


def enemy(name, kind, fields, attack, size):
    path = lambda child: name + "/" + child
    # Sizes and places are multiplied by `size` rather than scaling the object, so every
    # collider, sprite and bone of an enemy keeps a scale of one.
    k = size
    s = lambda *v: [x * k for x in v]
    w, h = 0.8 * k, 1.6 * k
    boss = name.startswith("[BOSS]")
    tint = [0.55, 0.2, 0.6, 1] if boss else [0.35, 0.45, 0.3, 1]
    body = {
        "health": 100, "attackType": {"melee": "MELEE", "range": "RANGE", "throw": "THROW"}[kind],
        "skeleton": name, "anim": name, "controller": name, "toNameEnemy": name,
        "checkTarget": path("Detector"), "spawnDisableFX": path("Feet"),
        "hitFX": {"template": "HitFX"}, "bloodPuddleFX": {"template": "BloodFX"},
        "explosionFX": [{"template": "ExplosionPiece"}],
        "dieFrozenFX": {"template": "FrozenDeathFX"},
        "objFXEnemyDie": {"template": "EnemyDisappearFX"},
        "healthBarOffset": [0, h * 0.5 + 0.3 * k],  # above the head, not the box
        "soundHit": ["enemy_hit"], "soundDie": ["enemy_die"], "soundDieBlow": ["enemy_die_blow"],
        "soundSpawn": ["enemy_spawn"],
        "killPoint": 50 if boss else 5, "killHeadShoot": 100 if boss else 20,
    }
    body.update(fields)
    components = [
        # The mover's box reaches above the head, so that its side rays pass over the body
        # parts of the enemies standing beside it rather than through them.
        {"type": "BoxCollider2D", "fields": {"size": [w, h + 0.4 * k], "offset": s(0, 0.2), "isTrigger": True}},
        {"type": "Controller2D", "fields": {
            "collisionMask": GROUND, "disableBoxColliderOnStart": True,
            # Flat ground: the two rays at the box edges see all there is.
            "horizontalRayCount": 2, "verticalRayCount": 2}},
        {"type": "Animator", "fields": {"runtimeAnimatorController": "enemy_" + kind + ("_minions" if "minion" in attack else "")}},
        {"type": "SkeletonAnimation", "fields": {"skeletonDataAsset": "enemy", "AnimationName": "walk", "loop": True}},
    ]
    front = -w * 0.5 - 0.05 * k
    children = [
        {"name": "Feet", "transform": {"position": [0, -h * 0.5]}},
        {"name": "Front", "transform": {"position": [front, 0]}},
        {"name": "Detector", "transform": {"position": [front, 0]}, "components": [
            {"type": "CheckTargetHelper", "fields": {
                "checkPoint": path("Detector"), "targetLayer": FORTRESS, "width": h,
                "numberLineCheck": 3,
                "detectDistance": {"melee": 0.9, "range": 5.0, "throw": 4.0}[kind]}}]},
        # Body parts are found by casts; solid rather than triggers, they cost nothing in the
        # search for trigger overlaps, and their layer meets nothing but the catcher below.
        {"name": "body", "layer": 10, "components": [
            {"type": "BoxCollider2D", "fields": {"size": s(0.7, 0.9), "offset": s(0, -0.2)}},
            {"type": "CharacterBodyPart", "fields": {"owner": name, "_bodyPart": "BODY"}}],
         "children": [sprite_child("Sprite", "white_square", s(0, -0.2), s(0.7, 0.9) + [1], tint, 10)]},
        {"name": "head", "layer": 10, "transform": {"position": s(0, 0.55)}, "components": [
            {"type": "CircleCollider2D", "fields": {"radius": 0.25 * k}},
            {"type": "CharacterBodyPart", "fields": {"owner": name, "_bodyPart": "HEAD", "multipleDamageX": 2}}],
         "children": [sprite_child("Sprite", "white_circle", [0, 0], s(0.5, 0.5) + [1], [0.85, 0.7, 0.55, 1], 11)]},
    ]
    if kind == "melee":
        components.append({"type": "EnemyMeleeAttack", "fields": {
            "targetPlayer": FORTRESS, "checkPoint": path("Front"), "detectDistance": 1.0,
            "meleeDamageObj": path("MeleeDamage"), "MeleeObj": path("Weapon"),
            "soundAttacks": ["enemy_blow"], "DestroyEffect": {"template": "MeleeDustFX"}}})
        reach = 1.2 * k
        children.append({"name": "MeleeDamage", "active": False, "layer": 12, "transform": {"position": [front - reach * 0.5, 0]},
                         "components": [
                             {"type": "BoxCollider2D", "fields": {"size": [reach, h * 0.6], "isTrigger": True}},
                             {"type": "GiveDamageToTarget", "fields": {"Damage": attack["damage"], "targetLayer": FORTRESS}}]})
        children.append(sprite_child("Weapon", "white_square", [front - 0.1 * k, 0.1 * k], s(0.5, 0.1) + [1], [0.6, 0.6, 0.65, 1], 12))
    elif kind == "range":
        components.append({"type": "EnemyRangeAttack", "fields": {
            "enemyLayer": FORTRESS, "checkPoint": path("Front"), "shootingPoint": path("Muzzle"),
            "detectDistance": 5.5, "bullet": {"template": "EnemyShot"}, "GunObj": path("Gun"),
            "skeletonAnimation": name, "soundShoot": "enemy_shoot", "damage": attack["damage"],
            "multiShoot": attack.get("multiShoot", 1), "shootingRate": attack.get("shootingRate", 1)}})
        children.append({"name": "Muzzle", "transform": {"position": [front - 0.2 * k, 0.15 * k]}})
        children.append(sprite_child("Gun", "white_square", [front - 0.05 * k, 0.15 * k], s(0.45, 0.12) + [1], [0.3, 0.3, 0.3, 1], 12))
    else:
        components.append({"type": "EnemyThrowAttack", "fields": {
            "targetPlayer": FORTRESS, "checkPoint": path("Front"), "radiusDetectPlayer": 4.5,
            "throwPosition": path("Hand"), "_Grenade": {"template": "Grenade"},
            "soundAttack": "enemy_throw", "throwRate": 1.5}})
        children.append({"name": "Hand", "transform": {"position": [front, 0.4 * k]}})
    if "minion" in attack:
        components.append({"type": "EnemyCallMinion", "fields": {
            "minion": {"template": attack["minion"]}, "layerAsGround": GROUND,
            "delayCallMin": 4, "delayCallMax": 7, "numberMinionMax": 3}})
    components.append({"type": "SmartEnemyGrounded", "fields": body})
    return {"name": name, "layer": 9, "components": components, "children": children}


def shot():
    return {"name": "EnemyShot", "layer": 12, "components": [
        {"type": "BoxCollider2D", "fields": {"size": [0.3, 0.12], "isTrigger": True}},
        {"type": "SimpleProjectile", "fields": {
            "LayerCollision": FORTRESS + ["Arrow"], "Speed": 6, "Damage": 25,
            "DestroyEffect": {"template": "ShotEndFX"}, "NormalFX": "EnemyShot/Normal",
            "DartFX": "EnemyShot/Dart", "soundHitEnemy": "shot_hit", "soundHitNothing": "shot_miss"}}],
        "children": [
            sprite_child("Normal", "white_square", [0, 0], [0.3, 0.08, 1], [0.95, 0.8, 0.3, 1], 25),
            sprite_child("Dart", "white_square", [0, 0], [0.35, 0.1, 1], [0.95, 0.3, 0.2, 1], 25)]}


def grenade():
    return {"name": "Grenade", "layer": 12, "components": [
        {"type": "CircleCollider2D", "fields": {"radius": 0.15}},
        {"type": "Rigidbody2D", "fields": {"mass": 1, "gravityScale": 1}},
        {"type": "EnemyGrenade", "fields": {
            "fuseTime": 1.6, "radius": 1.8, "damage": 40, "targetLayer": FORTRESS,
            "explosionFX": {"template": "GrenadeExplosionFX"}, "soundExplosion": "grenade_explosion"}}],
        "children": [sprite_child("Sprite", "white_circle", [0, 0], [0.3, 0.3, 1], [0.2, 0.25, 0.2, 1], 26)]}


def effects():
    return [
        effect("HitFX", "spark", [1, 0.9, 0.5, 1], (0.5, 0.8)),
        effect("BloodFX", "white_circle", [0.6, 0.05, 0.05, 0.9], (0.2, 0.45)),
        effect("ExplosionPiece", "white_square", [0.4, 0.3, 0.25, 1], (0.2, 0.35)),
        effect("FrozenDeathFX", "spark", [0.6, 0.85, 1, 1], (1.2, 1.6)),
        effect("EnemyDisappearFX", "white_circle", [0.9, 0.9, 0.9, 0.6], (0.8, 1.0)),
        effect("ShotEndFX", "spark", [1, 0.7, 0.3, 1], (0.3, 0.5)),
        effect("GrenadeExplosionFX", "spark", [1, 0.5, 0.1, 1], (1.5, 2.0)),
        effect("MeleeDustFX", "white_circle", [0.75, 0.7, 0.6, 0.7], (0.3, 0.5)),
    ]


def skeleton():
    rot = lambda t, a: {"time": t, "angle": a}
    return {
        "bones": [
            {"name": "hip", "y": -0.1},
            {"name": "body", "parent": "hip", "y": 0.1},
            {"name": "head", "parent": "body", "y": 0.55},
            {"name": "arm", "parent": "body", "x": -0.3, "y": 0.15},
        ],
        "animations": {
            "walk": {"duration": 0.8, "bones": {"body": {"rotate": [rot(0, -4), rot(0.4, 4), rot(0.8, -4)]}}},
            "attack": {"duration": 0.6, "bones": {"arm": {"rotate": [rot(0, 0), rot(0.3, -80), rot(0.6, 0)]}}},
            "die": {"duration": 1.0, "bones": {"body": {"rotate": [rot(0, 0), rot(1.0, 85)]}}},
        },
    }


def controller(kind, minions=False):
    params = [{"name": n, "type": "trigger"} for n in
              ("shoot", "throw", "melee", "callMinion", "stun", "hit", "spawn", "die2")]
    params += [{"name": n, "type": "bool"} for n in
               ("isRunning", "isStunning", "isDead", "isFreezing", "isPoisoning", "hit")]
    params.append({"name": "speed", "type": "float"})
    back = [{"to": "Walk", "exitTime": 1}]
    walk_events = [{"time": 1.0, "op": "TryCallMinion", "arg": False}] if minions else []
    states = [
        {"name": "Walk", "loop": True, "length": 2.0, "events": walk_events},
        {"name": "Spawn", "length": 1.0, "transitions": back},
        {"name": "Hit", "length": 0.25, "transitions": back},
        {"name": "Stun", "length": 0.5, "transitions": back},
        {"name": "Die", "clip": "Die", "length": 1.0},
    ]
    attack = {"melee": ("Melee", "melee", [
                  {"time": 0.3, "op": "AnimMeleeAttackStart"}, {"time": 0.5, "op": "AnimMeleeAttackEnd"}], 0.8),
              "range": ("Shoot", "shoot", [{"time": 0.2, "op": "AnimShoot"}], 0.5),
              "throw": ("Throw", "throw", [{"time": 0.3, "op": "AnimThrow"}], 0.6)}[kind]
    states.append({"name": attack[0], "length": attack[3], "events": attack[2], "transitions": back})
    if minions:
        states.append({"name": "CallMinion", "length": 1.0, "events": [
            {"time": 0.9, "op": "AllowCheckAttack"}], "transitions": back})
    trig = lambda p: [{"param": p, "mode": "trigger"}]
    any_state = [
        {"to": "Die", "conditions": [{"param": "isDead", "mode": "true"}]},
        {"to": attack[0], "conditions": trig(attack[1])},
        {"to": "Hit", "conditions": trig("hit")},
        {"to": "Stun", "conditions": trig("stun")},
        {"to": "Spawn", "conditions": trig("spawn")},
    ]
    if minions:
        any_state.append({"to": "CallMinion", "conditions": trig("callMinion")})
    return {"parameters": params, "states": states, "anyState": any_state, "defaultState": "Walk"}


def write(path, value):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(value, indent=1) + "\n", encoding="utf-8")


def main():
    for entry in ENEMIES + BOSSES:
        write(DATA / "templates" / (entry[0] + ".json"), enemy(*entry))
    write(DATA / "templates" / "EnemyShot.json", shot())
    write(DATA / "templates" / "Grenade.json", grenade())
    for fx in effects():
        write(DATA / "templates" / (fx["name"] + ".json"), fx)
    write(DATA / "skeletons" / "enemy.json", skeleton())
    for kind in ("melee", "range", "throw"):
        write(DATA / "animators" / ("enemy_" + kind + ".json"), controller(kind))
    write(DATA / "animators" / "enemy_melee_minions.json", controller("melee", True))


if __name__ == "__main__":
    main()
