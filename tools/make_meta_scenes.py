#!/usr/bin/env python3
"""Writes the splash scene "Logo", the home scene "Menu" and the "Tutorial" scene under
data/scenes/. The tutorial is the battle scene (battle.json) with the hint overlay on top.

Run from anywhere: python3 tools/make_meta_scenes.py; with --check it only reports, and
fails on, a scene file that differs from what it would write (say, after battle.json changed).
The home scene's world map holds 70 level buttons on seven world pages of ten levels,
plus a coming-soon page, on a 1920 x 1080 canvas. The interface art (ui_* sprites) is
written by tools/make_ui_art.py.
"""

import json
import pathlib
import sys

SCENES = pathlib.Path(__file__).resolve().parent.parent / "data" / "scenes"
UI = 5
WORLDS = 7
LEVELS_PER_WORLD = 10
PAGES = WORLDS + 1
PAGE_STEP = 1920
UNLOCK_BLOCKS = 6


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), stretch=False):
    if stretch:
        return {"type": "RectTransform", "fields": {
            "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
            "sizeDelta": [0, 0]}}
    return {"type": "RectTransform", "fields": {
        "anchorMin": list(anchor), "anchorMax": list(anchor),
        "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def ui(name, *components, children=None, active=True):
    o = {"name": name, "layer": UI, "components": list(components)}
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


def image(color, sprite=None, raycast=True, sliced=False, aspect=False):
    f = {"color": color}
    if sprite:
        f["sprite"] = sprite
    if sliced:
        f["type"] = "Sliced"
    if aspect:
        f["preserveAspect"] = True
    if not raycast:
        f["raycastTarget"] = False
    return {"type": "Image", "fields": f}


WHITE = [1, 1, 1, 1]
PAPER = [1, 0.973, 0.906, 1]
GOLD = [0.949, 0.757, 0.306, 1]
INK = [0.118, 0.106, 0.141, 1]
# A modal's backdrop, as the battle's dialogs have: what lies behind a dialog is dimmed
# evenly, so the dialog alone reads as pressable.
DIM = [0.08, 0.07, 0.1, 0.62]


def text(t, size=40, color=None, bold=False):
    f = {"text": t, "fontSize": size}
    if color:
        f["color"] = color
    if bold:
        f["font"] = "DejaVuSans-Bold"
    return {"type": "Text", "fields": f}


def outline(width=2):
    return {"type": "Outline", "fields": {"effectColor": INK, "effectDistance": width}}


def label(name, pos, size, t, font_size, color=PAPER, align=None):
    """A bold text with an ink edge: reads on any background."""
    txt = text(t, font_size, color, True)
    if align:
        txt["fields"]["alignment"] = align
    return ui(name, rect(pos, size), txt, outline(max(2, font_size // 18)))


def icon(sprite, pos=(0, 0), size=(90, 90), name="Icon"):
    return ui(name, rect(pos, size), image(WHITE, sprite, False, aspect=True))


def panel_image():
    return image(WHITE, "ui_panel", sliced=True)


def bind(target, component, op, arg=None):
    b = {"target": target, "component": component, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def button(name, pos, size, caption, bindings, style="royal", extra=(), label_size=40,
           active=True, children=(), glyph=None, beside=False):
    """A pressable button (rounded, light rim, drop shadow); `glyph` draws an icon in place
    of the caption, or beside it when there is one (or `beside`: a caption set later)."""
    inner = []
    label_pos, label_size_box = (0, 4), (size[0] - 20, size[1])
    if glyph:
        side = min(size[1] - 36, 110)
        if caption or beside:
            inner.append(icon(glyph, (-size[0] / 2 + side / 2 + 26, 4), (side, side)))
            label_pos = (side / 2 + 10, 4)
            label_size_box = (size[0] - side - 40, size[1])
        else:
            inner.append(icon(glyph, (0, 4), (side, side)))
    # The caption first: code that changes a button's text looks at its first child.
    children_ = [label("Label", label_pos, label_size_box, caption, label_size)] + inner
    return ui(name, rect(pos, size), image(WHITE, "ui_button_" + style, sliced=True),
              {"type": "Button", "fields": {"onClick": bindings}}, *extra,
              children=children_ + list(children), active=active)


HOME = "Canvas"


def home(op, arg=None):
    return bind(HOME, "MainMenuHomeScene", op, arg)


def sound_manager():
    return {"name": "SoundManager", "components": [{"type": "SoundManager", "fields": {
        "beginSoundInMainMenu": "home_jingle", "musicEnemy1": "music_menu",
        "soundClick": "click", "soundClick2": "click2", "soundPurchased": "purchased",
        "soundUpgrade": "upgrade", "soundNotEnoughCoin": "not_enough_coin"}}]}


def game_mode():
    return {"name": "GameMode", "components": [
        {"type": "GameMode", "fields": {"soundReward": "reward"}}]}


def camera():
    return {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
            "components": [{"type": "Camera", "fields": {"orthographicSize": 5}}]}


def black_screen():
    return ui("BlackScreen", rect(stretch=True), image([0, 0, 0, 1], raycast=False),
              {"type": "CanvasGroup", "fields": {"alpha": 0, "blocksRaycasts": False}},
              {"type": "BlackScreenUI"})


# ---- home screen ----

def backdrop(name="Backdrop"):
    """The meadow of the first world behind the home and splash screens, from the battle's
    own backdrop layers, with the keep on its hill."""
    layer = lambda n, sprite, y, h: ui(n, rect((0, y), (1920, h)), image(WHITE, sprite, False))
    return ui(name, rect(stretch=True), children=[
        ui("Sky", rect(stretch=True), image(WHITE, "sky_1", False)),
        layer("Clouds", "clouds_1", 330, 256), layer("Far", "far_1", -127, 427),
        layer("Mid", "mid_1", -250, 320), layer("Near", "near_1", -333, 235),
        ui("Keep", rect((-700, -150), (250, 470)), image(WHITE, "fortress_keep", False, aspect=True)),
        layer("Ground", "ground_1", -412, 256)])


def main_buttons():
    b1 = ui("Buttons1", rect((0, 0), (1920, 1080)), children=[
        button("ButtonPlay", (0, 20), (440, 150), "Play", [home("ChoiceGameMode")], "gold",
               label_size=64, glyph="ui_resume"),
        button("ButtonShop", (0, -150), (400, 120), "Shop", [home("OpenShop", True)],
               glyph="ui_coin"),
        button("ButtonTutorial", (0, -295), (400, 110), "Tutorial", [home("Tutorial")],
               glyph="ui_bow"),
    ])
    b2 = ui("Buttons2", rect((0, 0), (1920, 1080)), children=[
        toggle("ButtonSound", (-840, -440), "sound_on", "TurnSound"),
        toggle("ButtonMusic", (-700, -440), "music_on", "TurnMusic"),
        button("ButtonFacebook", (700, -440), (120, 120), "f", [home("Facebook")], label_size=56),
        button("ButtonTwitter", (840, -440), (120, 120), "t", [home("Twitter")], label_size=56),
        button("ButtonMore", (-840, 440), (120, 120), "", [home("OpenQUORVDialog")],
               glyph="ui_more"),
    ])
    b3 = ui("Buttons3", rect((0, 0), (1920, 1080)), active=False, children=[
        ui("Dim", rect(stretch=True), image(DIM)),
        ui("Frame", rect((0, -50), (620, 620)),
           image(WHITE, "ui_panel_solid", False, sliced=True)),
        label("Heading", (0, 200), (560, 80), "Game mode", 48, GOLD),
        button("Button100Idle", (0, 90), (460, 110), "100% idle", [home("GameMode100Idle", True)]),
        button("Button50Idle", (0, -40), (460, 110), "50% idle", [home("GameMode50Idle", True)]),
        button("Button25Idle", (0, -170), (460, 110), "25% idle", [home("GameMode0Idle", True)]),
        button("ButtonBack", (0, -300), (300, 90), "Back", [home("CloseMap")], "stone",
               label_size=36, glyph="ui_prev"),
    ])
    return ui("ButtonMain", rect(stretch=True), children=[
        label("Title", (0, 330), (1400, 200), "VALDRENNE", 150, GOLD),
        label("Tagline", (0, 215), (1200, 70), "Hold the wall", 44, PAPER), b1, b2, b3])


def toggle(name, pos, sprite, op):
    """The sound and music switches: the picture is the whole round button."""
    return ui(name, rect(pos, (120, 120)), image(WHITE, sprite),
              {"type": "Button", "fields": {"onClick": [home(op)]}})


# ---- world map ----

def key_shortcut(name, key, button_path, parent_path, shown):
    """A key that presses a button, with its key cap (placed on the button by KeyShortcut)."""
    path = parent_path + "/" + name
    size = (24 + 12 * len(shown) if len(shown) > 1 else 32, 30)
    cap = ui("Cap", rect(size=size, anchor=(0, 0)), image([0.118, 0.106, 0.141, 0.85], raycast=False),
             children=[ui("Key", rect(size=size), {"type": "Text", "fields": {
                 "text": shown, "fontSize": 19, "color": [1, 0.973, 0.906, 1],
                 "font": "DejaVuSans-Bold"}})])
    return ui(name, rect(stretch=True), {"type": "KeyShortcut", "fields": {
        "key": key, "button": button_path, "label": path + "/Cap"}}, children=[cap])


def map_keys(m):
    """Left and Right turn the pages; Up, Down and Enter pick and open a level (LevelHighlight)."""
    return ui("Keys", rect(stretch=True), {"type": "LevelHighlight", "fields": {
        "map": m, "frame": m + "/Highlight"}}, children=[
        key_shortcut("Pre", "Left", m + "/ButtonPre", m + "/Keys", "\u2190"),
        key_shortcut("Next", "Right", m + "/ButtonNext", m + "/Keys", "\u2192")])

def level_button(world, level, index):
    col, row = index % 5, index // 5
    path = "Canvas/MapUI/BlockLevel/World%d/Level%d" % (world, level)
    pic = lambda n, s, c=WHITE: ui(n, rect((0, 4), (170, 170)),
                                   image(c, s, raycast=False, sliced=s is not None), active=False)
    star = lambda n, x, y: ui(n, rect((x, y), (56, 56)), image(WHITE, "ui_star", False, aspect=True),
                              active=False)
    return ui("Level%d" % level, rect((-520 + 260 * col, 130 - 290 * row), (170, 170)),
              image(WHITE, "ui_button_royal", sliced=True),
              {"type": "Button", "fields": {"onClick": [bind(path, "Level", "Play")]}},
              {"type": "Level", "fields": {
                  "world": world, "level": level, "numberTxt": path + "/Number",
                  "imgLock": path + "/Lock", "imgOpen": path + "/Open", "imgPass": path + "/Pass",
                  "starGroup": path + "/Stars", "star1": path + "/Stars/Star1",
                  "star2": path + "/Stars/Star2", "star3": path + "/Stars/Star3"}},
              children=[
                  pic("Open", None, [1, 1, 1, 0]),
                  pic("Pass", "ui_level_pass"),
                  label("Number", (0, 8), (150, 150), str(level), 64),
                  pic("Lock", "ui_level_lock"),
                  ui("Stars", rect((0, 0), (170, 170)), active=False, children=[
                      star("Star1", -54, -96), star("Star2", 0, -106), star("Star3", 54, -96)]),
              ])


def world_page(world):
    first = (world - 1) * LEVELS_PER_WORLD + 1
    # The world's picture (tools/draw_backgrounds.py) behind its title and level buttons.
    picture = ui("Picture", rect((0, 40), (1620, 900)),
                 image([1, 1, 1, 1], "map_world_%d" % world, raycast=False))
    return ui("World%d" % world, rect(((world - 1) * PAGE_STEP, 0), (1920, 1080)), children=[
        picture, label("Title", (0, 400), (900, 120), "World %d" % world, 80, GOLD)] + [
        level_button(world, first + i, i) for i in range(LEVELS_PER_WORLD)])


def coming_soon_page():
    return ui("World%d" % PAGES, rect(((PAGES - 1) * PAGE_STEP, 0), (1920, 1080)), children=[
        label("Title", (0, 0), (1400, 200), "More worlds coming soon", 80, GOLD)])


# MapControllerUI places its effects 1400 units apart, one page each; their holder in the
# page strip scales that to the page step, so they stand on the page shown and move with it.
EFFECT_STEP = 1400


def map_particles():
    """Snow falling from the top edge of the snowy pages, spirits rising over the others. Sizes
    and speeds are in the holder's units (a little smaller than the canvas's). Both wait for
    the map to start the one its page shows, and start full, so a page never opens bare."""
    common = {"playOnAwake": False, "prewarm": True, "loop": True, "burstSpeed": 0,
              "maxParticles": 200}
    snow = dict(common, **{
        "sprite": "map_snowflake", "startColor": [1, 1, 1, 0.9],
        "startSize": 32, "startSizeRandom": 0.55, "endSize": 1,
        "emissionRate": 6, "startLifetime": 14, "shapeSize": [1150, 60],
        "velocity": [-5, -78], "swayAmplitude": 24, "swayPeriod": 5, "rotationSpeed": 45,
        "fadeIn": 0.05, "fadeOut": 0.2})
    spirits = dict(common, **{
        "sprite": "map_spirit", "startColor": [1, 1, 1, 0.85],
        "startSize": 52, "startSizeRandom": 0.5, "endSize": 0.55,
        "emissionRate": 5, "startLifetime": 7, "shapeSize": [1120, 480],
        "velocity": [0, 18], "swayAmplitude": 22, "swayPeriod": 4.5,
        "fadeIn": 0.25, "fadeOut": 0.35, "pulseAmount": 0.45, "pulsePeriod": 2.2})
    system = lambda n, f: {"name": n, "layer": UI,
                           "components": [{"type": "ParticleSystem", "fields": f}]}
    k = PAGE_STEP / EFFECT_STEP
    return {"name": "Particles", "layer": UI, "transform": {"scale": [k, k, 1]},
            "components": [rect((0, 0), (1920, 1080))],
            "children": [system("ParticleSpirits", spirits), system("ParticleSnow", snow)]}


def map_panel():
    m = "Canvas/MapUI"
    unlock = []
    for i in range(UNLOCK_BLOCKS):
        upto = 10 * (i + 1)
        unlock.append(button("ButtonUnlock%d" % upto, (-750 + 300 * i, -470), (260, 80),
                             "Unlock 1-%d" % upto,
                             [bind(m, "MapControllerUI", "SetLevelPass", upto),
                              bind(m, "MapControllerUI", "OpenUnlockWorld", True)],
                             "stone", label_size=28))
    dots = [ui("Dot%d" % (i + 1), rect((-35 * (PAGES - 1) / 2 * 2 + 70 * i, -390), (30, 30)),
               image([1, 1, 1, 0.5], "ui_dot", False)) for i in range(PAGES)]
    dialog = ui("MapDialog", rect((0, 0), (900, 500)), panel_image(),
                active=False, children=[
                    label("Message", (0, 100), (760, 200),
                          "Unlock these levels with three stars each?", 44),
                    button("ButtonYes", (-180, -150), (280, 110), "Unlock",
                           [bind(m, "MapControllerUI", "UnlockWorld")], "gold",
                           glyph="ui_lock"),
                    button("ButtonNo", (180, -150), (280, 110), "Cancel",
                           [bind(m, "MapControllerUI", "OpenUnlockWorld", False)], "stone"),
                ])
    return ui("MapUI", rect(stretch=True), image([0.12, 0.16, 0.22, 1]),
              {"type": "MapControllerUI", "fields": {
                  "BlockLevel": m + "/BlockLevel", "howManyBlocks": PAGES, "step": PAGE_STEP,
                  "Dots": [m + "/Dots/Dot%d" % (i + 1) for i in range(PAGES)],
                  "particleSpirits": m + "/BlockLevel/Particles/ParticleSpirits",
                  "particleSnow": m + "/BlockLevel/Particles/ParticleSnow",
                  "objButtonsLevelPass": [m + "/Unlock/ButtonUnlock%d" % (10 * (i + 1))
                                          for i in range(UNLOCK_BLOCKS)],
                  "objMapDialog": m + "/MapDialog"}},
              active=False, children=[
                  # Behind the level buttons: the keyboard's highlight shows as a gold rim.
                  ui("Highlight", rect(anchor=(0, 0)), image([0.949, 0.757, 0.306, 1], raycast=False),
                     active=False),
                  ui("BlockLevel", rect((0, 0), (1920, 1080)),
                     children=[world_page(w) for w in range(1, WORLDS + 1)] +
                     [coming_soon_page(), map_particles()]),
                  ui("Dots", rect((0, 0), (1920, 1080)), children=dots),
                  button("ButtonPre", (-860, 0), (120, 160), "", [bind(m, "MapControllerUI", "Pre")],
                         glyph="ui_prev"),
                  button("ButtonNext", (860, 0), (120, 160), "", [bind(m, "MapControllerUI", "Next")],
                         glyph="ui_next"),
                  button("ButtonClose", (860, 460), (120, 120), "", [home("CloseMap")],
                         glyph="ui_home"),
                  ui("Unlock", rect((0, 0), (1920, 1080)), children=unlock),
                  map_keys(m),
                  dialog,
              ])


# ---- shop ----

SHOP = "Canvas/ShopUI"


def dots(prefix, n):
    return [ui("Dot%d" % (i + 1), rect((-104 + 52 * i, -62), (44, 44)),
               image(WHITE, "ui_pip_off", False, aspect=True)) for i in range(n)], [
        prefix + "/Dot%d" % (i + 1) for i in range(n)]


def shop_card(panel, name, x, component, fields, buy_op, max_dots, glyph):
    path = "%s/%s/%s" % (SHOP, panel, name)
    dot_objs, dot_paths = dots(path, max_dots)
    f = dict(fields)
    f.update({"nameTxt": path + "/Name", "coinTxt": path + "/ButtonBuy/Label"})
    if component != "ShopItemReward":
        f.update({"inforTxt": path + "/Info", "upgradeDots": dot_paths,
                  "dotImageOn": "ui_pip_on", "dotImageOff": "ui_pip_off",
                  "upgradeButton": path + "/ButtonBuy"})
    else:
        f.update({"rewardedAmountTxt": path + "/Amount", "currentAmountTxt": path + "/Current"})
    art = icon(glyph, (0, 100), (140, 140))
    children = [label("Name", (0, 190), (380, 60), "", 38, GOLD), art,
                ui("Info", rect((0, 20), (380, 60)), text("", 26, PAPER))]
    if component == "ShopItemReward":
        children = [label("Name", (0, 190), (380, 60), "", 38, GOLD), art,
                    label("Amount", (0, 20), (380, 50), "", 34),
                    ui("Current", rect((0, -45), (380, 50)), text("", 28, PAPER))]
    else:
        children += dot_objs
    children.append(button("ButtonBuy", (0, -160), (300, 100), "", [bind(path, component, buy_op)],
                           "gold", glyph="ui_coin", beside=True))
    return ui(name, rect((x, 0), (420, 480)), image(WHITE, "ui_card", sliced=True),
              {"type": component, "fields": f}, children=children)


def shop_panel():
    xs = [-690, -230, 230, 690]
    upgrades = [("LongShoot", "Long shot", "Arrows fly further", "ui_longshot"),
                ("Archers", "Archers", "One more archer", "ui_bow"),
                ("Fortress", "Fortress", "A stronger wall", "ui_tower"),
                ("Cannon", "Cannon", "One more cannon", "ui_cannon")]
    ucards = []
    for (kind, title, info, glyph), x in zip(upgrades, xs):
        comp = "Upgrade_Longshoot" if kind == "LongShoot" else "ShopItemUpgrade"
        fields = {"itemType": kind, "itemName": title, "infor": info}
        if kind == "LongShoot":
            fields["coinPrice"] = 1000
        card = shop_card("Upgrades", "Item" + kind, x, comp, fields, "Upgrade", 5, glyph)
        if kind == "LongShoot":
            # Its start shows no texts or price of its own.
            by_name = {c["name"]: c for c in card["children"]}
            by_name["Name"]["components"][1]["fields"]["text"] = title
            by_name["Info"]["components"][1]["fields"]["text"] = info
            buy = by_name["ButtonBuy"]["children"]
            next(c for c in buy if c["name"] == "Label")["components"][1]["fields"]["text"] = "1000"
        ucards.append(card)
    specials = [("Fire", "Fire", "ui_fire"), ("Shield", "Shield", "ui_shield"),
                ("Slow", "Slow", "ui_slow"), ("Damage", "Damage", "ui_damage")]
    scards = [shop_card("Specials", "Item" + k, x, "ShopItemSpecial",
                        {"itemType": k, "itemName": t, "infor": "Booster for every battle"},
                        "Upgrade", 1, g) for (k, t, g), x in zip(specials, xs)]
    items = [("DoubleArrow", "Double arrow", "ui_arrow2"),
             ("TripleArrow", "Triple arrow", "ui_arrow3"),
             ("Posion", "Poison arrow", "ui_poison"), ("Freeze", "Freeze arrow", "ui_freeze")]
    icards = [shop_card("Items", "Item" + k, x, "ShopItemReward",
                        {"itemType": k, "itemName": t, "rewardedUnit": 3}, "UseCoin", 0, g)
              for (k, t, g), x in zip(items, xs)]
    coins = ui("Coins", rect((0, -60), (1800, 600)), children=[
        ui("Watch", rect((0, 0), (640, 420)), image(WHITE, "ui_card", sliced=True),
           {"type": "RewardAds", "fields": {"but": SHOP + "/Coins/Watch/ButtonWatch",
                                            "rewardedTxt": SHOP + "/Coins/Watch/Reward"}},
           children=[icon("ui_video", (0, 110), (130, 130)),
                     label("Reward", (0, 10), (580, 70), "Watch a video for coins", 34),
                     button("ButtonWatch", (0, -120), (340, 110), "Watch",
                            [bind(SHOP + "/Coins/Watch", "RewardAds", "WatchVideoAd")],
                            "gold", glyph="ui_video")])])
    panel = lambda n, cards: ui(n, rect((0, -60), (1800, 600)), children=cards)
    tab = lambda n, x, caption, target: button(
        n, (x, 330), (330, 90), caption,
        [bind(SHOP, "ShopManager", "SwichPanel", {"object": SHOP + "/" + target})],
        label_size=34)
    return ui("ShopUI", rect(stretch=True), image([0.106, 0.137, 0.2, 1]),
              {"type": "ShopMenuPopupUI"},
              {"type": "ShopManager", "fields": {
                  "shopPanels": [SHOP + "/Upgrades", SHOP + "/Items", SHOP + "/Coins",
                                 SHOP + "/Specials"],
                  "buttonActiveImage": "ui_button_gold", "buttonInActiveImage": "ui_button_royal",
                  "upgradeBut": SHOP + "/TabUpgrades", "boostBut": SHOP + "/TabItems",
                  "buyCoinBut": SHOP + "/TabCoins", "specialBut": SHOP + "/TabSpecials"}},
              active=False, children=[
                  label("Title", (0, 460), (800, 110), "SHOP", 84, GOLD),
                  coin_bar((-700, 462)),
                  label("Coins Label", (-655, 462), (190, 80), "0", 46, align="MiddleLeft"),
                  tab("TabUpgrades", -540, "Upgrades", "Upgrades"),
                  tab("TabItems", -180, "Items", "Items"),
                  tab("TabCoins", 180, "Coins", "Coins"),
                  tab("TabSpecials", 540, "Specials", "Specials"),
                  panel("Upgrades", ucards), panel("Items", icards), coins,
                  panel("Specials", scards),
                  button("ButtonClose", (860, 460), (120, 120), "", [home("OpenShop", False)],
                         "stone", glyph="ui_close"),
              ])


# ---- dialogs and panels ----

def quorv_dialog():
    q = "Canvas/QuorvDialog"
    return ui("QuorvDialog", rect((0, 0), (1000, 620)), panel_image(),
              {"type": "QuorvDialog", "fields": {"objBaseMenu": "Canvas/ButtonMain"}},
              active=False, children=[
                  label("Title", (0, 210), (860, 100), "Enjoying Valdrenne?", 56, GOLD),
                  button("ButtonRate", (0, 80), (420, 100), "Rate us", [bind(q, "QuorvDialog", "myRateUs")],
                         "gold", glyph="ui_star"),
                  button("ButtonMoreGames", (0, -40), (420, 100), "More games",
                         [bind(q, "QuorvDialog", "myMoreGames")]),
                  button("ButtonShare", (0, -160), (420, 100), "Share", [bind(q, "QuorvDialog", "myShare")]),
                  button("ButtonClose", (440, 250), (110, 110), "",
                         [bind(q, "QuorvDialog", "CloseQUORVDialog")], "stone", glyph="ui_close"),
              ])


def quit_dialog():
    return ui("QuitDialog", rect((0, 0), (900, 460)), panel_image(),
              active=False, children=[
                  label("Title", (0, 100), (800, 120), "Leave the game?", 60, GOLD),
                  button("ButtonYes", (-180, -110), (280, 110), "Yes", [home("QuitYes")], "stone"),
                  button("ButtonNo", (180, -110), (280, 110), "No", [home("QuitNo")], "gold"),
              ])


def not_enough_coins():
    p = "Canvas/NotEnoughCoins/Panel"
    return ui("NotEnoughCoins", rect(stretch=True),
              {"type": "NotEnoughCoins", "fields": {"Panel": p}}, children=[
                  ui("Panel", rect((0, 0), (900, 460)), panel_image(), children=[
                      icon("ui_coin", (0, 165), (90, 90)),
                      label("Title", (0, 70), (800, 110), "Not enough coins", 60, GOLD),
                      button("ButtonWatch", (-180, -110), (340, 110), "Watch video",
                             [bind(p + "/ButtonWatch", "RewardAds2", "WatchVideoAd")],
                             "gold", extra=({"type": "RewardAds2"},), label_size=34,
                             glyph="ui_video"),
                      button("ButtonClose", (180, -110), (280, 110), "Close",
                             [bind("Canvas/NotEnoughCoins", "NotEnoughCoins", "Close")], "stone"),
                  ])])


def loading_panel():
    return ui("Loading", rect(stretch=True), image([0.106, 0.137, 0.2, 1]), active=False, children=[
        label("Title", (0, 60), (900, 120), "Loading", 72, GOLD),
        gauge("Slider", "Canvas/Loading/Slider", (0, -200), (900, 60), "ui_gauge_gold"),
        label("ProgressText", (0, -120), (300, 80), "0%", 48),
    ])


def gauge(name, path, pos, size, fill):
    """A slider drawn as a gauge: a dark trough with a fill cut to the value."""
    return ui(name, rect(pos, size), image(WHITE, "ui_gauge", False, sliced=True),
              {"type": "Slider", "fields": {"interactable": False, "fillRect": path + "/Fill"}},
              children=[ui("Fill", {"type": "RectTransform", "fields": {
                  "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
                  "sizeDelta": [-14, -14]}}, image(WHITE, fill, False, sliced=True))])


def coin_bar(pos):
    """The coin counter's frame and coin; the counter's text lies over it."""
    return ui("CoinBar", rect(pos, (300, 86)), image(WHITE, "ui_gauge", False, sliced=True),
              children=[icon("ui_coin", (-112, 0), (84, 84), "Coin")])


def menu_scene():
    c = "Canvas"
    return {"objects": [
        camera(), sound_manager(), game_mode(),
        {"name": "Canvas", "layer": UI, "components": [
            {"type": "Canvas", "fields": {"referenceResolution": [1920, 1080]}},
            {"type": "MainMenuHomeScene", "fields": {
                "MapUI": c + "/MapUI", "ShopUI": c + "/ShopUI", "Loading": c + "/Loading",
                "coinTxt": [c + "/CoinsText", c + "/ShopUI/Coins Label"],
                "soundImage": c + "/ButtonMain/Buttons2/ButtonSound",
                "musicImage": c + "/ButtonMain/Buttons2/ButtonMusic",
                "soundImageOn": "sound_on", "soundImageOff": "sound_off",
                "musicImageOn": "music_on", "musicImageOff": "music_off",
                "objQuorvDialog": c + "/QuorvDialog", "objButtonMain": c + "/ButtonMain",
                "objQuitDialog": c + "/QuitDialog", "objTextFloating": c + "/TextRewarded",
                "objButtons1": c + "/ButtonMain/Buttons1", "objButtons2": c + "/ButtonMain/Buttons2",
                "objButtons3": c + "/ButtonMain/Buttons3", "objDialogMap": c + "/MapUI/MapDialog",
                "slider": c + "/Loading/Slider", "progressText": c + "/Loading/ProgressText"}},
            {"type": "GCTextRewarded", "fields": {
                "objRewarded": c + "/TextRewarded", "textRewarded": c + "/TextRewarded"}}],
         "children": [
             backdrop(), main_buttons(),
             coin_bar((700, 462)),
             label("CoinsText", (745, 462), (190, 80), "0", 46, align="MiddleLeft"),
             map_panel(), shop_panel(), quorv_dialog(), quit_dialog(), not_enough_coins(),
             ui("TextRewarded", rect((0, 200), (400, 120)), text("+500", 72, GOLD, True), outline(4),
                active=False),
             loading_panel(), black_screen(),
         ]},
    ]}


def logo_scene():
    c = "Canvas"
    return {"objects": [
        camera(), game_mode(),
        {"name": "Startup", "components": [
            {"type": "MyInit"}, {"type": "Analytics"},
            {"type": "FlashScene", "fields": {"sceneLoad": "Menu", "delay": 2.0}}]},
        {"name": "Canvas", "layer": UI, "components": [
            {"type": "Canvas", "fields": {"referenceResolution": [1920, 1080]}},
            {"type": "LanguageController", "fields": {
                "PTtext1": "Defenda o seu castelo", "PTtext2": "Carregando...",
                "ENtext1": "Defend your castle", "ENtext2": "Loading...",
                "text1": c + "/Tagline", "text2": c + "/Status"}}],
         "children": [
             ui("Background", rect(stretch=True), image([0.106, 0.137, 0.2, 1], raycast=False)),
             backdrop(),
             icon("ui_shield", (0, 330), (180, 180), "Crest"),
             label("Title", (0, 120), (1400, 200), "VALDRENNE", 150, GOLD),
             label("Tagline", (0, -40), (1400, 100), "", 52),
             label("Status", (0, -380), (800, 80), "", 40),
         ]},
    ]}


def tutorial_scene():
    scene = json.loads((SCENES / "battle.json").read_text(encoding="utf-8"))
    canvas = next(o for o in scene["objects"] if o["name"] == "Canvas")
    t = "Canvas/TutorialOverlay"
    overlay = ui("TutorialOverlay", rect(stretch=True),
                 {"type": "CanvasGroup", "fields": {"alpha": 0, "blocksRaycasts": False}},
                 {"type": "Tutorial", "fields": {
                     "canvasG": t, "textTutorial": t + "/Hint/Text", "objTutorial": t + "/Hint",
                     "timeDelay": 3}},
                 children=[ui("Hint", rect((0, 0), (1300, 360)), panel_image(),
                              active=False, children=[
                                  label("Text", (0, 0), (1180, 300),
                                        "Enemies come from the right. Tap the battlefield "
                                        "to shoot them before they reach your wall!", 44)])])
    canvas.setdefault("children", []).append(overlay)
    for c in canvas["components"]:
        if c["type"] == "MenuManager":
            c["fields"]["objTutorial"] = t
            c["fields"]["objTutorialImage"] = t + "/Hint"
    return scene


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


def write(name, scene, check):
    """Writes the scene, or with `check` tells whether the file already holds it."""
    path = SCENES / name
    text = dump(scene) + "\n"
    if not check:
        path.write_text(text, encoding="utf-8")
        return True
    if path.exists() and path.read_text(encoding="utf-8") == text:
        return True
    print("%s is out of date: run tools/make_meta_scenes.py" % path.name)
    return False


if __name__ == "__main__":
    check = "--check" in sys.argv[1:]
    ok = [write("menu.json", menu_scene(), check), write("logo.json", logo_scene(), check),
          write("tutorial.json", tutorial_scene(), check)]
    sys.exit(0 if all(ok) else 1)
