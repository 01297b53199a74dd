#!/usr/bin/env python3
"""Writes the player's weapons: the arrow, cannon ball and potion shot templates, the archer's
skeleton and animator, the cannons' animator, and in the battle scene (battle.json) the backdrop, the ground, the
fortress, the archer command with its five archer slots, five cannon slots, four special
weapons, the big ball, the fire area, the booster effects, the booster buttons, the battle-item
panel and level 4's booster tutorial.

Run from anywhere: python3 tools/make_weapons.py, then python3 tools/make_meta_scenes.py (the
tutorial scene is made from the battle scene). Only the objects named in ROOTS are replaced in
battle.json, each where it stands (new ones go at the end); the rest of the file is left as it
is.
"""

import json
import pathlib

DATA = pathlib.Path(__file__).resolve().parent.parent / "data"
BATTLE = DATA / "scenes" / "battle.json"
UI = 5

ROOTS = ["Background", "Ground", "Fortress", "ArcherManager", "Archers", "Cannons", "SpecialWeapons", "BigBallCannon",
         "FireArea", "BoosterEffects", "BoosterCanvas"]

# Fortress: centre (-7, -1.5), 2 x 3, top at y = 0; the ground's top is at y = -3.
ARCHER_X = [-7.7, -7.35, -7.0, -6.65, -6.3]
CANNON_X = [-7.7, -7.35, -7.0, -6.65, -6.3]
SPECIAL_X = [-7.6, -7.2, -6.8, -6.4]


def art(name, picture, order, position=(0, 0), rotation=None, active=True):
    """A drawn sprite (tools/draw_fortress.py) at its own size."""
    o = {"name": name, "transform": {"position": list(position)},
         "components": [{"type": "SpriteRenderer",
                         "fields": {"sprite": picture, "sortingOrder": order}}]}
    if rotation is not None:
        o["transform"]["rotation"] = list(rotation)
    if not active:
        o["active"] = False
    return o


# Draw order on the Default layer: keep, special weapons, archers, wall, ground, cannons, shots;
# enemies draw from 10 up.
KEEP_ORDER, SPECIAL_ORDER, ARCHER_ORDER, WALL_ORDER = -5, -2, 1, 5
GROUND_ORDER, CANNON_ORDER, SHOT_ORDER, FLAME_ORDER = 6, 7, 8, 9


def shot(name, picture, size, extra=None):
    """A projectile template: a body, a small trigger so enemy shots can hit it, the head at the
    front of its picture."""
    fields = {"LayerCollision": ["Ground", "EnemyBodyPart", "EnemyProjectile"],
              "rig": name, "arrowImage": name + "/Sprite", "soundHitEnemy": "arrow_hit",
              "soundHitEnemyVolume": 0.4, "soundHitNothing": "arrow_miss"}
    fields.update(extra or {})
    return {"name": name, "layer": 13, "components": [
        {"type": "Rigidbody2D", "fields": {"mass": 0.1, "freezeRotation": True}},
        {"type": "BoxCollider2D", "fields": {"size": [size[0], max(size[1], 0.1)],
                                             "isTrigger": True}},
        {"type": "ArrowProjectile", "fields": fields}],
        "children": [art("Sprite", picture, SHOT_ORDER),
                     {"name": "head", "transform": {"position": [size[0] / 2, 0]}}]}


TEMPLATES = {
    "Arrow": shot("Arrow", "arrow", (0.6, 0.06)),
    "CannonBall": shot("CannonBall", "cannon_ball", (0.3, 0.3),
                       extra={"soundHitEnemy": "cannonball_hit"}),
    "Potion1": shot("Potion1", "potion_arrow_1", (0.25, 0.25), extra={"soundHitEnemy": "potion_hit"}),
    "Potion2": shot("Potion2", "potion_arrow_2", (0.25, 0.25), extra={"soundHitEnemy": "potion_hit"}),
    "Potion3": shot("Potion3", "potion_arrow_3", (0.25, 0.25), extra={"soundHitEnemy": "potion_hit"}),
    "Potion4": shot("Potion4", "potion_arrow_4", (0.25, 0.25), extra={"soundHitEnemy": "potion_hit"}),
}


# The archer's skeleton, in its own space: feet at y = -0.45 under the object. "aim" is a free
# bone that PlayerSetIKPosition places on the point aimed at; the arm turns towards it and the
# arrows leave from "bow", on the grip.
ARCHER_SKELETON = {
    "bones": [
        {"name": "aim", "x": -10},
        {"name": "root", "y": -0.45},
        {"name": "body", "parent": "root"},
        {"name": "head", "parent": "body", "x": 0.01, "y": 0.49},
        {"name": "arm", "parent": "body", "x": -0.04, "y": 0.35, "aim": "aim"},
        {"name": "bow", "parent": "arm", "x": 0.26},
    ],
    "animations": {
        # Breathing, and a nod.
        "idle": {"duration": 1.6, "bones": {
            "body": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.8, "x": 1.02, "y": 1.04},
                               {"time": 1.6, "x": 1, "y": 1}]},
            "head": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.8, "angle": -4},
                                {"time": 1.6, "angle": 0}]}}},
        # The release: the bow kicks back along the arm and the body leans away.
        "shoot": {"duration": 0.3, "bones": {
            "bow": {"translate": [{"time": 0, "x": -0.08, "y": 0}, {"time": 0.3, "x": 0, "y": 0}],
                    "scale": [{"time": 0, "x": 0.8, "y": 1.1}, {"time": 0.15, "x": 1.05, "y": 1},
                              {"time": 0.3, "x": 1, "y": 1}]},
            "body": {"rotate": [{"time": 0, "angle": -6}, {"time": 0.3, "angle": 0}]}}},
        # Hops for joy.
        "victory": {"duration": 0.5, "bones": {
            "root": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.25, "x": 0, "y": 0.12},
                                   {"time": 0.5, "x": 0, "y": 0}]},
            "head": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.25, "angle": 8},
                                {"time": 0.5, "angle": 0}]}}},
    },
}


def pose_state(name, length, pose, loop, transitions=()):
    """A state whose clip is the skeleton's animation of that name."""
    return {"name": name, "clip": pose, "loop": loop, "length": length,
            "transitions": list(transitions)}


# What Player_Archer asks of its animator: "shoot" at each release, "victory" at the end.
ARCHER_ANIMATOR = {
    "parameters": [{"name": "shoot", "type": "trigger"}, {"name": "isLoading", "type": "bool"},
                   {"name": "victory", "type": "bool"}],
    "states": [
        pose_state("Idle", 1.6, "idle", True),
        pose_state("Shoot", 0.3, "shoot", False, [{"to": "Idle", "exitTime": 1}]),
        pose_state("Victory", 0.5, "victory", True),
    ],
    "anyState": [
        {"to": "Victory", "conditions": [{"param": "victory", "mode": "true"}]},
        {"to": "Shoot", "canTransitionToSelf": True,
         "conditions": [{"param": "shoot", "mode": "trigger"}]},
    ],
    "defaultState": "Idle",
}


# What Player_Cannon asks of its animator: "fire" at each shot, "idle" once reloaded. The
# Fire state kicks the barrel back.
CANNON_ANIMATOR = {
    "parameters": [{"name": "fire", "type": "trigger"}, {"name": "idle", "type": "trigger"}],
    "states": [
        {"name": "Idle", "length": 1, "loop": True},
        {"name": "Fire", "length": 0.3, "events": [{"time": 0, "op": "Kick"}],
         "transitions": [{"to": "Idle", "exitTime": 1}]},
    ],
    "anyState": [{"to": "Fire", "canTransitionToSelf": True,
                  "conditions": [{"param": "fire", "mode": "trigger"}]}],
    "defaultState": "Idle",
}


def bone_part(name, picture, order, path, bone):
    part = art(name, picture, order)
    part["components"].append({"type": "BoneFollower", "fields": {
        "skeletonAnimation": path, "boneName": bone}})
    return part


def archer(i):
    name = "Archer %d" % (i + 1)
    path = "Archers/" + name
    # Mirrored about the vertical axis: the archers face the enemies on the right. Drawn
    # facing left, feet on the wall's walk; the aim starts straight ahead, at the enemies.
    return {"name": name, "transform": {"position": [ARCHER_X[i], 0.45], "rotation": [0, 180, 0]},
            "components": [
                {"type": "SkeletonAnimation", "fields": {
                    "skeletonDataAsset": "archer", "AnimationName": "idle", "loop": True}},
                {"type": "Animator", "fields": {"runtimeAnimatorController": "archer"}},
                {"type": "PlayerSetIKPosition", "fields": {
                    "boneName": "aim", "skeletonAnimation": path, "targetPosition": [-10, 0, 0]}},
                {"type": "Player_Archer", "fields": {
                    "arrow": {"template": "Arrow"}, "soundShoot": ["arrow_shoot"],
                    "soundShootVolume": 0.3, "playerSetIKPosition": path, "fireBone": "bow",
                    "skeleton": path, "anim": path,
                    "weaponEffect": {"normalDamageMin": 30, "normalDamageMax": 50}}}],
            "children": [bone_part("Body", "archer_body", ARCHER_ORDER, path, "body"),
                         bone_part("Head", "archer_head", ARCHER_ORDER + 1, path, "head"),
                         bone_part("Bow", "archer_bow", ARCHER_ORDER + 2, path, "arm")]}


def cannon(prefix, i, x, y, projectile, damage, active=True):
    name = "%s %d" % (prefix, i + 1)
    special = prefix != "Cannon"
    path = "%s/%s" % ("SpecialWeapons" if special else "Cannons", name)
    base = art("Sprite", "special_stand" if special else "cannon_carriage",
               SPECIAL_ORDER if special else CANNON_ORDER + 1)
    barrel = art("BarrelSprite", "special_tube_%d" % (i + 1) if special else "cannon_barrel",
                 SPECIAL_ORDER - 1 if special else CANNON_ORDER)
    o = {"name": name, "transform": {"position": [x, y]},
         "components": [{"type": "Player_Cannon", "fields": {
             "arrow": {"template": projectile}, "shootRate": 1.5, "soundShoot": ["cannon_shoot"],
             "soundShootVolume": 0.3, "cannonBody": path + "/Barrel",
             "firePoint": path + "/Barrel/FirePoint", "headPos": path + "/Barrel/FirePoint",
             "anim": path,
             "weaponEffect": {"normalDamageMin": damage[0], "normalDamageMax": damage[1]}}},
             {"type": "Animator", "fields": {"runtimeAnimatorController": "cannon"}},
             {"type": "CannonRecoil", "fields": {
                 "body": path + "/Barrel/BarrelSprite", "distance": 0.05 if special else 0.08}}],
         "children": [base, {"name": "Barrel", "children": [
             barrel, {"name": "FirePoint", "transform": {"position": [0.45, 0]}}]}]}
    if not active:
        o["active"] = False
    return o


def rect(pos, size, anchor=(1, 0)):
    return {"type": "RectTransform", "fields": {
        "anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": list(pos),
        "sizeDelta": list(size)}}


def ui_image(sprite, sliced=False, **extra):
    f = {"color": [1, 1, 1, 1], "sprite": sprite, "raycastTarget": False}
    f["type" if sliced else "preserveAspect"] = "Sliced" if sliced else True
    f.update(extra)
    return {"type": "Image", "fields": f}


def ui_label(text, size, color=(1, 0.973, 0.906, 1)):
    return [{"type": "Text", "fields": {"text": text, "fontSize": size, "color": list(color),
                                        "font": "DejaVuSans-Bold"}},
            {"type": "Outline", "fields": {"effectColor": [0.118, 0.106, 0.141, 1],
                                           "effectDistance": 2}}]


def ready_glow(path, gauge=True):
    """The ready look (interface art): a pulsing gold halo, and for items the ready sound
    once (a booster's gauge already sounds when full)."""
    f = {"button": path, "glow": path + "/Glow"}
    if gauge:
        f["gauge"] = path + "/Gauge"
    return {"type": "BoosterGlow", "fields": f}


def booster_button(kind, label, pos, glyph, path):
    """A booster button: its gauge image fills from empty; its animator runs while full. All
    but the big ball's are bound again at battle start, to the same operation."""
    button = {"interactable": False,
              "onClick": [{"target": "ArcherManager", "component": "ArcherManager",
                           "op": "UseBooster" + kind}]}
    return {"name": "ButtonBooster" + kind, "layer": UI, "components": [
        rect(pos, (150, 150)),
        {"type": "Image", "fields": {"color": [1, 1, 1, 1], "sprite": "ui_button_royal",
                                     "type": "Sliced"}},
        {"type": "Button", "fields": button},
        {"type": "Animator", "fields": {"enabled": False}}, ready_glow(path)],
        "children": [
            {"name": "Art", "layer": UI, "components": [
                rect((0, 16), (96, 96), (0.5, 0.5)), ui_image(glyph)]},
            {"name": "Trough", "layer": UI, "components": [
                rect((0, -46), (124, 30), (0.5, 0.5)), ui_image("ui_gauge", True)]},
            {"name": "Gauge", "layer": UI, "components": [
                rect((0, -46), (112, 18), (0.5, 0.5)),
                {"type": "Image", "fields": {"color": [1, 1, 1, 1], "sprite": "ui_bar_gold",
                                             "type": "Filled", "fillAmount": 0,
                                             "raycastTarget": False}}]},
            {"name": "Label", "layer": UI, "components": [
                rect((0, -46), (150, 30), (0.5, 0.5))] + ui_label(label, 18)},
            {"name": "Glow", "layer": UI, "active": False, "components": [
                rect((0, 0), (200, 200), (0.5, 0.5)), ui_image("ui_glow")]}]}


def group(name, child):
    # Stretched over the canvas, so the button inside is placed from the canvas's corner.
    stretched = {"type": "RectTransform", "fields": {
        "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}}
    return {"name": name, "layer": UI, "active": False, "components": [stretched],
            "children": [child]}


def item_button(prefix, op, label, x, glyph):
    """One battle item: its button with the count, the timer and the in-force icon."""
    path = "BoosterCanvas/BoostItemPanel/Items/" + prefix + "_Button"
    return {"name": prefix + "_Button", "layer": UI, "components": [
        rect((x, 100), (130, 130), (0, 0)),
        {"type": "Image", "fields": {"color": [1, 1, 1, 1], "sprite": "ui_button_royal",
                                     "type": "Sliced"}},
        {"type": "Button", "fields": {"onClick": [{
            "target": "BoosterCanvas/BoostItemPanel", "component": "BoostItemUI", "op": op}]}},
        ready_glow(path, gauge=False)],
        "children": [
            {"name": "Art", "layer": UI, "components": [
                rect((0, 10), (84, 84), (0.5, 0.5)), ui_image(glyph)]},
            {"name": "Label", "layer": UI, "components": [
                rect((0, -42), (130, 30), (0.5, 0.5))] + ui_label(label, 20)},
            {"name": "Badge", "layer": UI, "components": [
                rect((46, 46), (52, 52), (0.5, 0.5)), ui_image("ui_badge")]},
            {"name": "Remain", "layer": UI, "components": [
                rect((46, 48), (52, 40), (0.5, 0.5))] + ui_label("0", 26)},
            {"name": "Icon", "layer": UI, "active": False, "components": [
                rect((0, 96), (120, 48), (0.5, 0.5)), ui_image("ui_gauge", True)],
             "children": [{"name": "Timer", "layer": UI, "components": [
                 rect((0, 0), (110, 44), (0.5, 0.5))] + ui_label("", 28)}]},
            {"name": "Glow", "layer": UI, "active": False, "components": [
                rect((0, 0), (172, 172), (0.5, 0.5)), ui_image("ui_glow")]}]}


ITEMS = [("DA", "ActiveDoubleArror", "x2", "ui_arrow2"), ("TA", "ActiveTripleArrow", "x3", "ui_arrow3"),
         ("PA", "ActivePoisonArrow", "POISON", "ui_poison"),
         ("FA", "ActiveFrezzeArrow", "FREEZE", "ui_freeze")]


# The item buttons slide in from the left edge: this far left they are off the screen.
ITEMS_HIDDEN_X = -900


def item_panel():
    """The toggle stays put; the row of items ("Items") slides in and out on the panel
    animator's "show" (data/animators/boost_panel.json, which hides it at -900)."""
    panel = "BoosterCanvas/BoostItemPanel/"
    items = panel + "Items"
    fields = {"boostItemAnim": items, "boostButtonAnim": items,
              "activeIcons": panel + "ActiveIcons", "objMenuPause": "Canvas/PauseUI",
              "objMenuPotions": "Canvas/PotionsPanel", "objMenuExtra": "Canvas/ExtraPanel",
              "objMenuLegendary": "Canvas/LegendaryPanel"}
    for prefix, _, _, _ in ITEMS:
        button = items + "/" + prefix + "_Button"
        fields[prefix + "_Button"] = button
        fields[prefix + "_remainTxt"] = button + "/Remain"
        fields[prefix + "_Icon"] = button + "/Icon"
        fields[prefix + "_timerTxt"] = button + "/Icon/Timer"
    toggle = {"name": "ButtonItems", "layer": UI, "components": [
        rect((100, 100), (130, 130), (0, 0)),
        {"type": "Image", "fields": {"color": [1, 1, 1, 1], "sprite": "ui_button_gold",
                                     "type": "Sliced"}},
        {"type": "Button", "fields": {"onClick": [{
            "target": "BoosterCanvas/BoostItemPanel", "component": "BoostItemUI",
            "op": "BoostItem"}]}}],
        "children": [
            {"name": "Art", "layer": UI, "components": [
                rect((0, 12), (84, 84), (0.5, 0.5)), ui_image("ui_pouch")]},
            {"name": "Label", "layer": UI, "components": [
                rect((0, -42), (130, 30), (0.5, 0.5))] + ui_label("ITEMS", 20)}]}
    # A mark on the toggle while an item is in force, seen also with the row slid out.
    in_force = {"name": "ActiveIcons", "layer": UI, "active": False,
                "components": [rect((0, 0), (0, 0), (0, 0))],
                "children": [{"name": "Mark", "layer": UI, "components": [
                    rect((158, 158), (40, 40), (0, 0)),
                    {"type": "Image", "fields": {"sprite": "ui_pip_on",
                                                 "color": [1, 1, 1, 1], "preserveAspect": True,
                                                 "raycastTarget": False}}]}]}
    # Beside the toggle once slid in.
    row = {"name": "Items", "layer": UI, "components": [
        rect((ITEMS_HIDDEN_X, 0), (0, 0), (0, 0)),
        {"type": "Animator", "fields": {"runtimeAnimatorController": "boost_panel"}}],
        "children": [item_button(p, op, label, 250 + 150 * i, glyph)
                     for i, (p, op, label, glyph) in enumerate(ITEMS)]}
    return {"name": "BoostItemPanel", "layer": UI, "components": [
        rect((0, 0), (0, 0), (0, 0)),
        {"type": "BoostItemUI", "fields": fields}],
        "children": [toggle, in_force, row]}


def booster_tutorial():
    """Level 4's booster tutorial: while the big-ball gauge charges, a hint of how it charges
    (by taps in "50% idle", by itself otherwise); once full, an arrow at the button while the
    game waits for its press. Over the buttons, so nothing in it takes presses."""
    def label(name, pos, size, words, font, active=True):
        o = {"name": name, "layer": UI, "components": [
            rect(pos, size, (1, 0)), {"type": "Text", "fields": {"text": words, "fontSize": font}}]}
        if not active:
            o["active"] = False
        return o
    # Groups fill the canvas, so their children anchor to its corners.
    whole = {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                 "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}}
    charging = {"name": "Charging", "layer": UI, "components": [whole],
                "children": [
                    label("TextTaps", (-520, 235), (640, 60), "Tap anywhere to charge the big ball",
                          34),
                    label("TextIdle", (-520, 235), (640, 60), "The big ball charges by itself", 34,
                          active=False)]}
    press = {"name": "PressBall", "layer": UI, "active": False, "components": [whole],
             "children": [
                 {"name": "Arrow", "layer": UI, "components": [
                     rect((-100, 232), (80, 100)),
                     {"type": "Image", "fields": {"sprite": "tutorial_arrow",
                                                  "color": [1, 0.84, 0.1, 1],
                                                  "raycastTarget": False}}]},
                 label("Text", (-480, 235), (560, 70), "Press the big ball!", 48)]}
    return {"name": "BoosterTutorial", "layer": UI, "components": [
        {"type": "LevelOnly", "fields": {"levels": [4]}}, whole],
        "children": [charging, press]}


def booster_canvas():
    # Below the battle menus (sorting order -1): panels shown over the battle cover it.
    return {"name": "BoosterCanvas", "layer": UI, "components": [
        {"type": "Canvas", "fields": {"referenceResolution": [1920, 1080], "sortingOrder": -1}}],
        "children": [
            booster_button("Skill", "BALL", (-100, 100), "ui_ball",
                           "BoosterCanvas/ButtonBoosterSkill"),
            booster_button("Archer", "RAPID", (-270, 100), "ui_rapid",
                           "BoosterCanvas/ButtonBoosterArcher"),
            group("SpecialShield", booster_button(
                "Shield", "SHIELD", (-440, 100), "ui_shield",
                "BoosterCanvas/SpecialShield/ButtonBoosterShield")),
            group("SpecialSlow", booster_button(
                "Slow", "SLOW", (-610, 100), "ui_slow", "BoosterCanvas/SpecialSlow/ButtonBoosterSlow")),
            group("SpecialDamage", booster_button(
                "Damage", "DAMAGE", (-780, 100), "ui_damage",
                "BoosterCanvas/SpecialDamage/ButtonBoosterDamage")),
            item_panel(), booster_tutorial()]}


def effect(name, position, seconds, looks, animation=None):
    fields = {"disableTime": seconds}
    components = []
    if animation:
        # The effect plays its skeleton clip from the start each time it is shown.
        fields["animationName"] = animation
        components.append({"type": "SkeletonAnimation",
                           "fields": {"skeletonDataAsset": "booster_effects"}})
    components.append({"type": "SkeletonEffect", "fields": fields})
    return {"name": name, "active": False, "transform": {"position": list(position)},
            "components": components, "children": looks}


# The slow and damage boosters' pictures cover the field right of the wall (x -5.6 .. 9): a
# back half behind the enemies, a front half over them (tools/draw_fortress.py).
FIELD_SHIFT = (0.7, 0)
BEHIND_ENEMIES, OVER_ENEMIES = 8, 20


def moving_art(name, picture, order, bone, effect_path):
    """A drawn sprite that rides a bone of the booster effects' skeleton."""
    o = art(name, picture, order, FIELD_SHIFT)
    o["components"].append({"type": "BoneFollower", "fields": {
        "skeletonAnimation": effect_path, "boneName": bone, "followRotation": False}})
    return o


def keys(*points):
    return [{"time": t, "x": x, "y": y} for t, x, y in points]


# The slow booster's crystals sink and sway through its 3.5 s; the damage booster's shafts come
# down on the field in a tenth of a second, with a small jolt as they land.
BOOSTER_EFFECTS_SKELETON = {
    "bones": [
        {"name": "root"},
        {"name": "crystals", "parent": "root", "x": FIELD_SHIFT[0], "y": FIELD_SHIFT[1]},
        {"name": "strikes", "parent": "root", "x": FIELD_SHIFT[0], "y": FIELD_SHIFT[1]},
    ],
    "animations": {
        "Slow": {"duration": 3.5, "bones": {"crystals": {"translate": keys(
            (0, 0, 0.35), (0.9, 0.12, 0.15), (1.8, -0.05, -0.05), (2.7, 0.1, -0.25),
            (3.5, 0, -0.4))}}},
        "Damage": {"duration": 1.0, "bones": {"strikes": {"translate": keys(
            (0, -1.6, 1.2), (0.1, 0, 0), (0.16, 0.04, -0.06), (0.24, 0, 0), (1.0, 0, 0))}}},
    },
}


def manager():
    canvas = "BoosterCanvas/"
    fields = {
        "archers": ["Archers/Archer %d" % (i + 1) for i in range(5)],
        "cannons": ["Cannons/Cannon %d" % (i + 1) for i in range(5)],
        "weapons": ["SpecialWeapons/Special %d" % (i + 1) for i in range(4)],
        "objSpecialFire": "FireArea", "objBigBallCannon": "BigBallCannon",
        "objSpecialShield": canvas + "SpecialShield", "objSpecialSlow": canvas + "SpecialSlow",
        "objSpecialDamage": canvas + "SpecialDamage",
        "objShiedlEffect": "BoosterEffects/ShieldEffect",
        "objSlowlEffect": "BoosterEffects/SlowEffect",
        "objDamagelEffect": "BoosterEffects/DamageEffect",
        "objPauseMenu": "Canvas/PauseUI",
        "switchAbilitySound": "switch_ability", "switchArrowSound": "switch_arrow",
        "objTutorial1": canvas + "BoosterTutorial/PressBall",
        "objTutorial2": canvas + "BoosterTutorial/Charging",
        "objTutorialText1": canvas + "BoosterTutorial/Charging/TextTaps",
        "objTutorialText2": canvas + "BoosterTutorial/Charging/TextIdle",
    }
    for kind, group_name in [("Skill", None), ("Archer", None), ("Shield", "SpecialShield"),
                             ("Slow", "SpecialSlow"), ("Damage", "SpecialDamage")]:
        path = canvas + (group_name + "/" if group_name else "") + "ButtonBooster" + kind
        fields["buttonBooster" + kind] = path
        fields["animBooster" + kind] = path
        fields["imageBooster" + kind] = path + "/Gauge"
    return {"name": "ArcherManager", "components": [{"type": "ArcherManager", "fields": fields}]}


def fortress():
    """The wall the enemies attack: its collider, and the keep behind it; the wall's picture
    is swapped for a cracked one as its health falls."""
    o = {"name": "Fortress", "layer": 11, "transform": {"position": [-7, -1.5]},
            "components": [{"type": "TheFortrest"},
                           {"type": "BoxCollider2D", "fields": {"size": [2, 3]}}],
            "children": [art("Keep", "fortress_keep", KEEP_ORDER, (-0.7, 1.45)),
                         art("Wall", "fortress_wall_0", WALL_ORDER, (0, 0.15))]}
    look = {"type": "FortressDamageLook", "fields": {
        "wall": "Fortress/Wall", "states": ["fortress_wall_%d" % i for i in range(3)]}}
    o["components"].append(look)
    return o


WORLDS = 7


def backdrop():
    """Sky, drifting clouds and three hill layers per world (tools/draw_backgrounds.py); only
    the world of the level played is shown."""
    def layer(name, picture, order, y, component="SpriteRenderer", extra=None):
        fields = {"sprite": picture, "sortingLayerName": "Background", "sortingOrder": order}
        fields.update(extra or {})
        return {"name": name, "transform": {"position": [0, y]},
                "components": [{"type": component, "fields": fields}]}

    def world(i):
        path = "Background/World%d" % i
        return {"name": "World%d" % i, "active": i == 1, "components": [
            {"type": "BackGroundControllerX", "fields": {
                "autoScrolling": True, "autoScrollingSpeed": 1, "speedBG": 0.004,
                "Background": path + "/Clouds"}}],
            "children": [
                layer("Sky", "sky_%d" % i, 0, 0),
                layer("Clouds", "clouds_%d" % i, 1, 3.1, "BackgroundRenderer",
                      {"size": [18, 2.4]}),
                layer("Far", "far_%d" % i, 2, -1),
                layer("Mid", "mid_%d" % i, 3, -1.5),
                layer("Near", "near_%d" % i, 4, -1.9)]}

    return {"name": "Background", "components": [{"type": "BattleBackground", "fields": {
        "worlds": ["Background/World%d" % i for i in range(1, WORLDS + 1)]}}],
        "children": [world(i) for i in range(1, WORLDS + 1)]}


def ground():
    """The ground the enemies walk on, its top at y = -3; its look follows the world."""
    return {"name": "Ground", "layer": 8, "transform": {"position": [0, -3.5]},
            "components": [
                {"type": "BoxCollider2D", "fields": {"size": [40, 1]}},
                {"type": "BattleBackground", "fields": {
                    "worlds": ["Ground/World%d" % i for i in range(1, WORLDS + 1)]}}],
            "children": [art("World%d" % i, "ground_%d" % i, GROUND_ORDER, (0, -0.58),
                             active=i == 1) for i in range(1, WORLDS + 1)]}


def objects():
    return [
        backdrop(),
        ground(),
        fortress(),
        manager(),
        {"name": "Archers", "children": [archer(i) for i in range(5)]},
        {"name": "Cannons", "children": [
            cannon("Cannon", i, x, -1.0, "CannonBall", (60, 90))
            for i, x in enumerate(CANNON_X)]},
        {"name": "SpecialWeapons", "children": [
            cannon("Special", i, x, 1.3, "Potion%d" % (i + 1), (10, 20), active=False)
            for i, x in enumerate(SPECIAL_X)]},
        {"name": "BigBallCannon", "active": False, "transform": {"position": [-6.2, 1.6]},
         "components": [
             {"type": "Rigidbody2D", "fields": {"bodyType": "Kinematic", "mass": 1.3}},
             {"type": "CircleCollider2D", "fields": {"radius": 0.35}},
             {"type": "BigBallCannon", "fields": {"rig": "BigBallCannon",
                                                  "soundHit": ["big_ball_hit"]}}],
         "children": [art("Sprite", "big_ball", SHOT_ORDER)]},
        {"name": "FireArea", "active": False, "transform": {"position": [-4.5, -2.2]},
         "components": [
             {"type": "BoxCollider2D", "fields": {"size": [2.4, 1.6], "isTrigger": True}},
             {"type": "FireCollider", "fields": {"fireCollider": "FireArea",
                                                 "soundHit": ["fire_burn"], "soundHitVol": 0.3}}],
         "children": [art("Sprite", "flames", FLAME_ORDER)]},
        {"name": "BoosterEffects", "children": [
            effect("ShieldEffect", (-7, -0.8), 2.22, [art("Sprite", "shield_dome", SHOT_ORDER)]),
            effect("SlowEffect", (1, -1), 3.5, [
                art("Haze", "slow_haze", BEHIND_ENEMIES, FIELD_SHIFT),
                moving_art("Crystals", "slow_crystals", OVER_ENEMIES, "crystals",
                           "BoosterEffects/SlowEffect")], "Slow"),
            # The blow lands on every enemy at once; the archers glow behind the merlons.
            effect("DamageEffect", (1, -1), 1.0, [
                art("Glow", "damage_glow", BEHIND_ENEMIES, FIELD_SHIFT),
                moving_art("Strikes", "damage_strikes", OVER_ENEMIES, "strikes",
                           "BoosterEffects/DamageEffect"),
                art("ArcherGlow", "damage_aura", 0, (-8, 1.9))], "Damage")]},
        booster_canvas(),
    ]


def dump(value, indent=0):
    """JSON with anything short enough on one line, so the file stays readable."""
    flat = json.dumps(value, ensure_ascii=False)
    if len(flat) + indent <= 100 or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 1)
    if isinstance(value, dict):
        items = ["%s%s: %s" % (pad, json.dumps(k), dump(v, indent + 1)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dump(v, indent + 1) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def root_spans(text):
    """(start, end, name) of every root object of the scene's "objects" array, in order."""
    decoder = json.JSONDecoder()
    i = text.index("[", text.index('"objects"')) + 1
    spans = []
    while True:
        while text[i] in " \t\r\n,":
            i += 1
        if text[i] == "]":
            return spans, i
        value, end = decoder.raw_decode(text, i)
        spans.append((i, end, value.get("name")))
        i = end


def write_battle():
    text = BATTLE.read_text(encoding="utf-8")
    spans, close = root_spans(text)
    ours = {o["name"]: dump(o, 2) for o in objects()}
    # The others' text as it was, ours in place of the old ones: creation order stays.
    parts = [ours.pop(name) if name in ours else text[s:e]
             for s, e, name in spans if name in ours or name not in ROOTS]
    parts += list(ours.values())
    head = text[:spans[0][0]] if spans else text[:close]
    tail = text[close:]
    BATTLE.write_text(head + ",\n  ".join(parts) + "\n" + tail, encoding="utf-8")
    json.loads(BATTLE.read_text(encoding="utf-8"))


def main():
    (DATA / "skeletons" / "archer.json").write_text(dump(ARCHER_SKELETON) + "\n", encoding="utf-8")
    (DATA / "skeletons" / "booster_effects.json").write_text(
        dump(BOOSTER_EFFECTS_SKELETON) + "\n", encoding="utf-8")
    (DATA / "animators" / "archer.json").write_text(dump(ARCHER_ANIMATOR) + "\n",
                                                    encoding="utf-8")
    (DATA / "animators" / "cannon.json").write_text(dump(CANNON_ANIMATOR) + "\n",
                                                    encoding="utf-8")
    for name, t in TEMPLATES.items():
        (DATA / "templates" / (name + ".json")).write_text(dump(t) + "\n", encoding="utf-8")
    write_battle()


if __name__ == "__main__":
    main()
