#!/usr/bin/env python3
"""Writes the enemy data: templates of the regular enemies and bosses, their shot and
grenade, the effects they use, their skeletons and animator controllers.

Run from anywhere: python3 tools/make_enemies.py
Tune an enemy in ENEMIES or BOSSES below and run it again.
"""

import json
import pathlib

import enemy_art as art

DATA = pathlib.Path(__file__).resolve().parent.parent / "data"

# name, kind, fields of SmartEnemyGrounded, attack settings, size (box width, height)
ENEMIES = [
    ("[Enemy] E1", "melee", {"health": 100, "walkSpeed": 1.5}, {"damage": 20}, 1.0),
    ("[Enemy] E2", "range", {"health": 80, "walkSpeed": 1.4}, {"damage": 25, "multiShoot": 1}, 1.0),
    ("[Enemy] E3", "throw", {"health": 90, "walkSpeed": 1.3}, {"damage": 35}, 1.0),
    ("[Enemy] E4", "melee", {"health": 450, "walkSpeed": 1.1, "hitBehavior": "CANKNOCKBACK",
                             "killPoint": 10}, {"damage": 35}, 1.25),
    ("[Enemy] E5", "melee", {"health": 160, "walkSpeed": 3.5, "killPoint": 8}, {"damage": 15}, 0.9),
    ("[Enemy] E6", "range", {"health": 380, "walkSpeed": 1.3},
     {"damage": 25, "multiShoot": 3, "shootingRate": 2}, 1.05),
    ("[Enemy] E7", "melee", {"health": 420, "walkSpeed": 1.6, "startBehavior": "BURROWUP",
                             "spawnDelay": 1.2}, {"damage": 25}, 1.0),
    ("[Enemy] E8", "melee", {"health": 300, "walkSpeed": 2.2, "dieBehavior": "BLOWUP"},
     {"damage": 30}, 1.0),
]

BOSSES = [
    ("[BOSS] BOSS 1", "melee", {"health": 3000, "walkSpeed": 1.0}, {"damage": 120}, 1.6),
    ("[BOSS] BOSS 2", "melee", {"health": 7000, "walkSpeed": 1.0}, {"damage": 120}, 1.7),
    ("[BOSS] BOSS 3", "melee", {"health": 7500, "walkSpeed": 0.9, "hitBehavior": "CANKNOCKBACK"},
     {"damage": 120}, 1.8),
    ("[BOSS] BOSS 4", "range", {"health": 9000, "walkSpeed": 0.9},
     {"damage": 55, "multiShoot": 4, "shootingRate": 2.5}, 1.7),
    ("[BOSS] BOSS 5", "throw", {"health": 10000, "walkSpeed": 0.9}, {"damage": 60}, 1.8),
    ("[BOSS] BOSS 6", "melee", {"health": 10500, "walkSpeed": 1.0}, {"damage": 130}, 2.0),
    ("[BOSS] BOSS 7", "melee", {"health": 11000, "walkSpeed": 1.1, "dieBehavior": "BLOWUP"},
     {"damage": 120}, 1.9),
    ("[BOSS] BOSS 8", "range", {"health": 12000, "walkSpeed": 0.9},
     {"damage": 50, "multiShoot": 5, "shootingRate": 2.5}, 1.9),
    ("[BOSS] BOSS 9", "melee", {"health": 35000, "walkSpeed": 1.3}, {"damage": 200, "minion": "[Enemy] E1"}, 1.9),
    ("[BOSS] BOSS 10", "throw", {"health": 45000, "walkSpeed": 1.4}, {"damage": 80}, 2.0),
    ("[BOSS] BOSS 11", "melee", {"health": 55000, "walkSpeed": 1.5, "hitBehavior": "CANKNOCKBACK"},
     {"damage": 300}, 2.2),
]

# How each enemy looks: head, headgear, torso, back item, weapon and colours (names of the
# palette in docs/art.md), and how far its body leans forward (degrees).
LOOKS = {
    # A goblin grunt with a club.
    "[Enemy] E1": dict(head="goblin", skin="moss", torso="tunic", cloth="blood", trim="wood-dark",
                       sleeve="moss", legs="wood-dark", weapon="club", lean=4),
    # A hooded goblin archer with a quiver.
    "[Enemy] E2": dict(head="goblin", skin="moss", hat="bandana", bandana="plum", torso="tunic",
                       cloth="plum", trim="ink-soft", sleeve="plum", legs="plum-dark", weapon="bow",
                       back="quiver", lean=0),
    # A robed bomb thrower.
    "[Enemy] E3": dict(head="hood", skin="moss", hood="plum", eyes="spark", torso="robe", cloth="plum",
                       trim="blood", sleeve="plum", legs="plum-dark", hands="moss", weapon="bomb",
                       lean=0),
    # A heavy orc in a helmet with a hammer.
    "[Enemy] E4": dict(head="orc", skin="moss-dark", hat="helmet", torso="armour", cloth="blood",
                       trim="ink-soft", sleeve="blood-dark", legs="ink-soft", hands="moss-dark",
                       weapon="hammer", build=1.25, lean=7),
    # A quick red imp with a dagger, bent low.
    "[Enemy] E5": dict(head="imp", skin="blood", torso="tunic", cloth="blood-dark", trim="ink-soft",
                       sleeve="blood", legs="blood", feet="blood-dark", weapon="dagger", claws=True,
                       build=0.85, lean=16),
    # An armoured orc crossbowman.
    "[Enemy] E6": dict(head="orc", skin="moss", hat="helmet", torso="armour", cloth="plum",
                       trim="ink-soft", sleeve="plum-dark", legs="ink-soft", weapon="crossbow", lean=2),
    # A skeleton that climbs out of the ground with a rusty sword.
    "[Enemy] E7": dict(head="skull", skin="bone", torso="ribs", cloth="bone", sleeve="bone",
                       legs="bone", feet="bone-dark", hands="bone", weapon="sword", metal="steel",
                       eyes="venom", lean=6),
    # A goblin with a powder keg on its back and a torch.
    "[Enemy] E8": dict(head="goblin", skin="moss", hat="bandana", bandana="blood", torso="tunic",
                       cloth="wood-dark", trim="blood", sleeve="moss", legs="wood-dark",
                       weapon="torch", back="keg", lean=10),
    # An ogre chieftain with a spiked club as big as himself.
    "[BOSS] BOSS 1": dict(head="orc", skin="moss", hat="spiked", torso="belly", cloth="blood",
                          trim="wood-dark", sleeve="moss", legs="moss-dark", weapon="giantclub",
                          weaponSize=1.2, build=1.35, lean=6),
    # A purple troll with great horns and an axe.
    "[BOSS] BOSS 2": dict(head="troll", skin="plum", hat="horns", hornSize=1.1, torso="belly",
                          cloth="blood-dark", trim="bone", sleeve="plum", legs="plum-dark",
                          weapon="greataxe", build=1.3, lean=8),
    # A dark knight with a plumed helmet, a cape and a greatsword.
    "[BOSS] BOSS 3": dict(head="orc", skin="moss-dark", hat="plume", torso="armour", cloth="ink-soft",
                          plate="steel", trim="blood", sleeve="steel-dark", legs="ink-soft",
                          hands="steel-dark", weapon="greatsword", back="cape", cape="blood",
                          build=1.2, lean=3),
    # A shaman with a skull staff and glowing eyes.
    "[BOSS] BOSS 4": dict(head="hood", skin="plum", hood="plum-dark", eyes="venom", torso="robe",
                          cloth="plum", trim="venom", sleeve="plum", legs="plum-dark", hands="moss",
                          weapon="staff", weaponSize=1.3, back="cape", cape="plum-dark", lean=0),
    # A bombardier with a sack of bombs.
    "[BOSS] BOSS 5": dict(head="orc", skin="moss", hat="bandana", bandana="plum", torso="belly",
                          cloth="plum", trim="wood-dark", sleeve="moss", legs="plum-dark",
                          weapon="bomb", back="sack", build=1.35, lean=4),
    # A red demon with huge horns and burning eyes.
    "[BOSS] BOSS 6": dict(head="demon", skin="blood", eyes="fire", hat="horns", hornSize=1.45,
                          horn="ink-soft", torso="belly", cloth="ink-soft", trim="bone",
                          sleeve="blood", legs="blood-dark", weapon="greataxe", metal="steel",
                          claws=True, build=1.3, lean=6),
    # An iron golem with a fire in its chest (it bursts when it dies).
    "[BOSS] BOSS 7": dict(head="golem", skin="steel", torso="stone", cloth="steel", sleeve="steel",
                          legs="steel-dark", feet="ink-soft", hands="steel-dark", weapon="hammer",
                          build=1.4, lean=2),
    # A giant orc with a ballista.
    "[BOSS] BOSS 8": dict(head="orc", skin="moss-dark", hat="spiked", torso="armour", cloth="blood",
                          trim="wood-dark", sleeve="blood-dark", legs="ink-soft", hands="moss-dark",
                          weapon="ballista", build=1.3, lean=2),
    # The goblin king: a crown, a cape and a sceptre; he calls his grunts.
    "[BOSS] BOSS 9": dict(head="goblin", skin="moss", hat="crown", torso="robe", cloth="blood",
                          trim="bone", sleeve="blood", legs="blood-dark", hands="moss", weapon="staff",
                          staffTop="orb", weaponSize=1.2, back="cape", cape="plum", build=1.2, lean=0),
    # A war troll in a horned helmet with bombs.
    "[BOSS] BOSS 10": dict(head="troll", skin="plum", hat="horns", horn="steel", hornSize=1.2,
                           torso="armour", cloth="blood-dark", plate="steel", trim="ink-soft",
                           sleeve="plum", legs="plum-dark", weapon="bomb", back="sack", build=1.35,
                           lean=5),
    # The dark lord: a crowned skull with burning eyes, a cape and a great hammer.
    "[BOSS] BOSS 11": dict(head="skull", skin="bone", eyes="fire", hat="crown", crownColor="steel",
                           torso="armour", cloth="plum-dark", plate="ink-soft", trim="blood",
                           sleeve="plum-dark", legs="ink-soft", hands="bone", weapon="greathammer",
                           weaponGlow="fire", back="cape", cape="blood", build=1.3, lean=4),
}

WHITE = [1, 1, 1, 1]
FORTRESS = ["Fortress"]
GROUND = ["Ground"]
# Volume of every enemy sound: the player's own weapons must stay louder.
ENEMY_VOLUME = 0.25

# Effects the enemies take from the battle scene's pool, with the number of copies.
POOLED = {"HitFX": 20, "BloodFX": 30, "ExplosionPiece": 12, "FrozenDeathFX": 6,
          "EnemyDisappearFX": 8, "ShotEndFX": 12, "GrenadeExplosionFX": 8, "MeleeDustFX": 10,
          "EnemyShot": 30}


def sprite_child(name, sprite, pos, scale, color, order=0):
    return {"name": name, "transform": {"position": pos, "scale": scale},
            "components": [{"type": "SpriteRenderer", "fields": {
                "sprite": sprite, "color": color, "sortingOrder": order}}]}


def effect(name, sprites, scale, alpha=1.0):
    """A pooled effect that hides itself once its clip has played; one of `sprites` at random."""
    sprites = [sprites] if isinstance(sprites, str) else sprites
    look = {"minScale": [scale[0]] * 2, "maxScale": [scale[1]] * 2}
    if len(sprites) > 1:
        look.update({"RandomSprite": sprites, "SpriteRandom": name})
    return {"name": name, "layer": 14, "components": [
        {"type": "SpriteRenderer", "fields": {"sprite": sprites[0], "color": [1, 1, 1, alpha], "sortingOrder": 30}},
        {"type": "Animator", "fields": {"runtimeAnimatorController": "hit_fx"}},
        {"type": "AnimDisableAuto", "fields": look},
    ]}


def enemy(name, kind, fields, attack, size):
    path = lambda child: name + "/" + child
    # Sizes and places are multiplied by `size` rather than scaling the object, so every
    # collider, sprite and bone of an enemy keeps a scale of one.
    k = size
    s = lambda *v: [x * k for x in v]
    w, h = 0.8 * k, 1.6 * k
    boss = name.startswith("[BOSS]")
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
        "soundHitVol": ENEMY_VOLUME, "soundDieVol": ENEMY_VOLUME, "soundDieBlowVol": ENEMY_VOLUME,
        "soundSpawnVol": ENEMY_VOLUME,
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
        # The animator's states play the skeleton's clips of the same names.
        {"type": "SkeletonAnimation", "fields": {"skeletonDataAsset": skeleton_name(name)}},
        # A soft shadow at the feet; as a renderer of the root it also tells the window that
        # the colliders below have art.
        {"type": "SpriteRenderer", "fields": {"sprite": skeleton_name(name) + "_shadow",
                                              "color": art.rgba("ink-soft", 0.4), "sortingOrder": 8}},
        {"type": "EnemyLook", "fields": {
            "enemy": name, "skeletonAnimation": name, "art": name,
            "poisonFX": path("PoisonFX"), "freezeFX": path("FreezeFX"), "burnFX": path("BurnFX"),
            "shockFX": path("ShockFX"),
            # Climbing out of the ground, it draws with the backdrop, under the ground strip,
            # and throws up a puff of dirt.
            "burrowLayer": "Background", "burrowFX": {"template": "MeleeDustFX"},
            "burrowPoint": path("Feet")}},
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
            {"type": "CharacterBodyPart", "fields": {"owner": name, "_bodyPart": "BODY"}}]},
        {"name": "head", "layer": 10, "transform": {"position": s(0, 0.55)}, "components": [
            {"type": "CircleCollider2D", "fields": {"radius": 0.25 * k}},
            {"type": "CharacterBodyPart", "fields": {"owner": name, "_bodyPart": "HEAD", "multipleDamageX": 2}}]},
        art_tree(name, k),
    ] + status_effects(name, k)
    if kind == "melee":
        components.append({"type": "EnemyMeleeAttack", "fields": {
            "targetPlayer": FORTRESS, "checkPoint": path("Front"), "detectDistance": 1.0,
            "meleeDamageObj": path("MeleeDamage"), "MeleeObj": path("Art/Weapon"),
            "soundAttacks": ["enemy_blow"], "soundAttacksVol": ENEMY_VOLUME,
            "DestroyEffect": {"template": "MeleeDustFX"}}})
        reach = 1.2 * k
        children.append({"name": "MeleeDamage", "active": False, "layer": 12, "transform": {"position": [front - reach * 0.5, 0]},
                         "components": [
                             {"type": "BoxCollider2D", "fields": {"size": [reach, h * 0.6], "isTrigger": True}},
                             {"type": "GiveDamageToTarget", "fields": {"Damage": attack["damage"], "targetLayer": FORTRESS}}]})
    elif kind == "range":
        components.append({"type": "EnemyRangeAttack", "fields": {
            "enemyLayer": FORTRESS, "checkPoint": path("Front"), "shootingPoint": path("Muzzle"),
            "detectDistance": 5.5, "bullet": {"template": "EnemyShot"}, "GunObj": path("Art/Weapon"),
            "skeletonAnimation": name, "soundShoot": "enemy_shoot",
            "soundShootVolume": ENEMY_VOLUME, "damage": attack["damage"],
            "multiShoot": attack.get("multiShoot", 1), "shootingRate": attack.get("shootingRate", 1)}})
        children.append({"name": "Muzzle", "transform": {"position": [front - 0.2 * k, 0.15 * k]}})
    else:
        components.append({"type": "EnemyThrowAttack", "fields": {
            "targetPlayer": FORTRESS, "checkPoint": path("Front"), "radiusDetectPlayer": 4.5,
            "throwPosition": path("Hand"), "_Grenade": {"template": "Grenade"},
            "soundAttack": "enemy_throw", "soundAttacksVol": ENEMY_VOLUME,
            "throwRate": 1.5}})
        children.append({"name": "Hand", "transform": {"position": [front, 0.4 * k]}})
    if "minion" in attack:
        components.append({"type": "EnemyCallMinion", "fields": {
            "minion": {"template": attack["minion"]}, "layerAsGround": GROUND,
            "delayCallMin": 4, "delayCallMax": 7, "numberMinionMax": 3}})
    components.append({"type": "SmartEnemyGrounded", "fields": body})
    return {"name": name, "layer": 9, "components": components, "children": children}


def skeleton_name(name):
    """"[Enemy] E1" -> "enemy_e1", "[BOSS] BOSS 11" -> "boss_11": names of its skeleton and sprites."""
    return name.split("] ")[1].replace("BOSS ", "boss_").replace("E", "enemy_e")


def art_tree(name, k):
    """The enemy's picture: one sprite per part, each kept on its bone."""
    children = []
    for part, bone, order, _ in art.parts(LOOKS[name]):
        children.append({"name": part.title().replace("_", "") if part != "weapon" else "Weapon",
                         "components": [
                             {"type": "SpriteRenderer", "fields": {
                                 "sprite": skeleton_name(name) + "_" + part, "sortingOrder": order}},
                             {"type": "BoneFollower", "fields": {"skeletonAnimation": name, "boneName": bone}}]})
    return {"name": "Art", "children": children}


def status_fx(owner, name, pos, k, sprite, animation):
    """Four small sprites that rise, twinkle or jump around the enemy while an effect lasts."""
    spots = [{"name": "Spot%d" % i, "components": [
        {"type": "SpriteRenderer", "fields": {"sprite": sprite, "sortingOrder": 16}},
        {"type": "BoneFollower", "fields": {"skeletonAnimation": owner + "/" + name, "boneName": "p%d" % i,
                                            "followRotation": False}}]} for i in range(1, 5)]
    return {"name": name, "active": False, "transform": {"position": pos, "scale": [k, k, 1]},
            "components": [{"type": "SkeletonAnimation", "fields": {
                "skeletonDataAsset": "enemy_status", "AnimationName": animation, "loop": True}}],
            "children": spots}


def status_effects(owner, k):
    """Shown while a status effect lasts: poison bubbles, frost, flames, sparks."""
    return [
        status_fx(owner, "PoisonFX", [0, 0.3 * k], k, "fx_bubble", "Bubbles"),
        status_fx(owner, "FreezeFX", [0, 0.05 * k], k, "fx_frost", "Frost"),
        status_fx(owner, "BurnFX", [0, 0.0], k, "fx_flame", "Flames"),
        status_fx(owner, "ShockFX", [0, 0.2 * k], k, "fx_spark", "Sparks"),
    ]


def shot():
    return {"name": "EnemyShot", "layer": 12, "components": [
        {"type": "BoxCollider2D", "fields": {"size": [0.3, 0.12], "isTrigger": True}},
        {"type": "SimpleProjectile", "fields": {
            "LayerCollision": FORTRESS + ["Arrow"], "Speed": 6, "Damage": 25,
            "DestroyEffect": {"template": "ShotEndFX"}, "NormalFX": "EnemyShot/Normal",
            "DartFX": "EnemyShot/Dart", "soundHitEnemy": "shot_hit", "soundHitNothing": "shot_miss",
            "soundHitEnemyVolume": ENEMY_VOLUME, "soundHitNothingVolume": ENEMY_VOLUME}}],
        "children": [
            sprite_child("Normal", "enemy_shot", [0, 0], [1, 1, 1], WHITE, 25),
            sprite_child("Dart", "enemy_shot_fire", [0, 0], [1, 1, 1], WHITE, 25)]}


def grenade():
    return {"name": "Grenade", "layer": 12, "components": [
        {"type": "CircleCollider2D", "fields": {"radius": 0.15}},
        {"type": "Rigidbody2D", "fields": {"mass": 1, "gravityScale": 1}},
        {"type": "EnemyGrenade", "fields": {
            "fuseTime": 1.6, "radius": 1.8, "damage": 40, "targetLayer": FORTRESS,
            "explosionFX": {"template": "GrenadeExplosionFX"}, "soundExplosion": "grenade_explosion",
            "soundExplosionVolume": ENEMY_VOLUME}}],
        "children": [sprite_child("Sprite", "enemy_grenade", [0, 0], [1, 1, 1], WHITE, 26)]}


def effects():
    return [
        effect("HitFX", "fx_hit", (0.45, 0.6)),
        effect("BloodFX", ["fx_blood_1", "fx_blood_2", "fx_blood_3"], (0.35, 0.55)),
        effect("ExplosionPiece", ["fx_piece_1", "fx_piece_2", "fx_piece_3"], (0.7, 1.0)),
        effect("FrozenDeathFX", "fx_frozen", (1.6, 2.0)),
        effect("EnemyDisappearFX", "fx_disappear", (0.8, 1.0), alpha=0.75),
        effect("ShotEndFX", "fx_shot_end", (0.45, 0.6)),
        effect("GrenadeExplosionFX", "fx_explosion", (2.2, 2.6)),
        effect("MeleeDustFX", "fx_dust", (0.6, 0.8), alpha=0.85),
    ]


def write_art(name, kind, fields, size):
    """The enemy's part sprites (SVG and pivot) and its skeleton."""
    look = LOOKS[name]
    base = skeleton_name(name)
    for part, _, _, shapes in art.parts(look):
        text, pivot = art.svg(shapes, size)
        (DATA / "sprites" / (base + "_" + part + ".svg")).write_text(text, encoding="utf-8")
        write(DATA / "sprites" / (base + "_" + part + ".json"), {"image": base + "_" + part + ".svg", "pivot": pivot})
    text, pivot = art.svg(art.shadow(look), size)
    (DATA / "sprites" / (base + "_shadow.svg")).write_text(text, encoding="utf-8")
    write(DATA / "sprites" / (base + "_shadow.json"), {"image": base + "_shadow.svg", "pivot": pivot})
    write(DATA / "skeletons" / (base + ".json"),
          art.skeleton(size, look.get("lean", 0), fields.get("walkSpeed", 3), kind))


def controller(kind, minions=False):
    params = [{"name": n, "type": "trigger"} for n in
              ("shoot", "throw", "melee", "callMinion", "stun", "hit", "spawn", "die2")]
    params += [{"name": n, "type": "bool"} for n in
               ("isRunning", "isStunning", "isDead", "isFreezing", "isPoisoning", "hit")]
    params.append({"name": "speed", "type": "float"})
    back = [{"to": "Walk", "exitTime": 1}]
    walk_events = [{"time": 1.0, "op": "TryCallMinion", "arg": False}] if minions else []
    # An enemy that stands (waiting to strike again, or held by the slow booster) idles
    # rather than walking on the spot; both call minions alike.
    moving = lambda mode: [{"param": "speed", "mode": mode, "value": 0.15}]
    states = [
        {"name": "Walk", "loop": True, "length": 2.0, "events": walk_events,
         "transitions": [{"to": "Idle", "conditions": moving("less")}]},
        {"name": "Idle", "loop": True, "length": 2.0, "events": walk_events,
         "transitions": [{"to": "Walk", "conditions": moving("greater")}]},
        {"name": "Spawn", "length": 1.0, "transitions": back},
        {"name": "Hit", "length": 0.25, "transitions": back},
        {"name": "Stun", "length": 0.5, "transitions": back},
        {"name": "Die", "length": 1.0},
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
    # Each state plays the skeleton's animation of its own name.
    for state in states:
        state["clip"] = state["name"]
    return {"parameters": params, "states": states, "anyState": any_state, "defaultState": "Walk"}


def write(path, value):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(value, indent=1) + "\n", encoding="utf-8")


def main():
    for entry in ENEMIES + BOSSES:
        write(DATA / "templates" / (entry[0] + ".json"), enemy(*entry))
        write_art(entry[0], entry[1], entry[2], entry[4])
    write(DATA / "templates" / "EnemyShot.json", shot())
    write(DATA / "templates" / "Grenade.json", grenade())
    for fx in effects():
        write(DATA / "templates" / (fx["name"] + ".json"), fx)
    write(DATA / "skeletons" / "enemy_status.json", art.status_skeleton())
    for sprite, shapes in art.effect_sprites().items():
        (DATA / "sprites" / (sprite + ".svg")).write_text(art.svg(shapes, 1.0)[0], encoding="utf-8")
    for sprite, shapes in art.status_sprites().items():
        (DATA / "sprites" / (sprite + ".svg")).write_text(art.svg(shapes, 1.0, 0.5)[0], encoding="utf-8")
    for kind in ("melee", "range", "throw"):
        write(DATA / "animators" / ("enemy_" + kind + ".json"), controller(kind))
    write(DATA / "animators" / "enemy_melee_minions.json", controller("melee", True))


if __name__ == "__main__":
    main()
