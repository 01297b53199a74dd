#!/usr/bin/env python3
"""Writes the splash scene "Logo", the home scene "Menu" and the "Tutorial" scene under
data/scenes/. The tutorial is the battle scene (battle.json) with the hint overlay on top.

Run from anywhere: python3 tools/make_meta_scenes.py; with --check it only reports, and
fails on, a scene file that differs from what it would write (say, after battle.json changed).
The home scene's world map holds 70 level buttons on seven world pages of ten levels,
plus a coming-soon page; the layout is plain rectangles on a 1920 x 1080 canvas.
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


def image(color, sprite=None, raycast=True):
    f = {"color": color}
    if sprite:
        f["sprite"] = sprite
    if not raycast:
        f["raycastTarget"] = False
    return {"type": "Image", "fields": f}


def text(t, size=40):
    return {"type": "Text", "fields": {"text": t, "fontSize": size}}


def bind(target, component, op, arg=None):
    b = {"target": target, "component": component, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def button(name, pos, size, label, bindings, color=(0.25, 0.45, 0.8, 1), extra=(),
           label_size=40, active=True, children=()):
    return ui(name, rect(pos, size), image(list(color)),
              {"type": "Button", "fields": {"onClick": bindings}}, *extra,
              children=[ui("Label", rect((0, 0), size), text(label, label_size))] + list(children),
              active=active)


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

def main_buttons():
    b1 = ui("Buttons1", rect((0, 0), (1920, 1080)), children=[
        button("ButtonPlay", (0, 40), (420, 140), "Play", [home("ChoiceGameMode")], label_size=56),
        button("ButtonShop", (0, -130), (420, 120), "Shop", [home("OpenShop", True)]),
        button("ButtonTutorial", (0, -280), (420, 110), "Tutorial", [home("Tutorial")]),
    ])
    b2 = ui("Buttons2", rect((0, 0), (1920, 1080)), children=[
        button("ButtonSound", (-840, -440), (120, 120), "", [home("TurnSound")],
               color=(1, 1, 1, 1)),
        button("ButtonMusic", (-690, -440), (120, 120), "", [home("TurnMusic")],
               color=(1, 1, 1, 1)),
        button("ButtonFacebook", (690, -440), (120, 120), "f", [home("Facebook")]),
        button("ButtonTwitter", (840, -440), (120, 120), "t", [home("Twitter")]),
        button("ButtonMore", (840, 440), (200, 110), "More", [home("OpenQUORVDialog")]),
    ])
    b3 = ui("Buttons3", rect((0, 0), (1920, 1080)), active=False, children=[
        button("Button100Idle", (0, 160), (460, 120), "100% idle", [home("GameMode100Idle", True)]),
        button("Button50Idle", (0, 10), (460, 120), "50% idle", [home("GameMode50Idle", True)]),
        button("Button25Idle", (0, -140), (460, 120), "25% idle", [home("GameMode0Idle", True)]),
        button("ButtonBack", (0, -300), (300, 100), "Back", [home("CloseMap")]),
    ])
    return ui("ButtonMain", rect(stretch=True), children=[
        ui("Title", rect((0, 330), (1200, 180)), text("VALDRENNE", 110)), b1, b2, b3])


# ---- world map ----

def level_button(world, level, index):
    col, row = index % 5, index // 5
    path = "Canvas/MapUI/BlockLevel/World%d/Level%d" % (world, level)
    pic = lambda n, c: ui(n, rect((0, 0), (150, 150)), image(c, raycast=False), active=False)
    star = lambda n, x: ui(n, rect((x, -95), (40, 40)), image([1, 0.85, 0.1, 1], "star", False),
                           active=False)
    return ui("Level%d" % level, rect((-520 + 260 * col, 120 - 280 * row), (170, 170)),
              image([0.9, 0.9, 0.9, 1]),
              {"type": "Button", "fields": {"onClick": [bind(path, "Level", "Play")]}},
              {"type": "Level", "fields": {
                  "world": world, "level": level, "numberTxt": path + "/Number",
                  "imgLock": path + "/Lock", "imgOpen": path + "/Open", "imgPass": path + "/Pass",
                  "starGroup": path + "/Stars", "star1": path + "/Stars/Star1",
                  "star2": path + "/Stars/Star2", "star3": path + "/Stars/Star3"}},
              children=[
                  pic("Lock", [0.3, 0.3, 0.3, 1]), pic("Open", [0.3, 0.8, 0.3, 1]),
                  pic("Pass", [0.3, 0.5, 0.9, 1]),
                  ui("Number", rect((0, 0), (150, 150)), text(str(level), 56)),
                  ui("Stars", rect((0, 0), (170, 170)), active=False, children=[
                      star("Star1", -50), star("Star2", 0), star("Star3", 50)]),
              ])


def world_page(world):
    first = (world - 1) * LEVELS_PER_WORLD + 1
    # The world's picture (tools/draw_backgrounds.py) behind its title and level buttons.
    picture = ui("Picture", rect((0, 40), (1620, 900)),
                 image([1, 1, 1, 1], "map_world_%d" % world, raycast=False))
    return ui("World%d" % world, rect(((world - 1) * PAGE_STEP, 0), (1920, 1080)), children=[
        picture, ui("Title", rect((0, 380), (900, 120)), text("World %d" % world, 72))] + [
        level_button(world, first + i, i) for i in range(LEVELS_PER_WORLD)])


def coming_soon_page():
    return ui("World%d" % PAGES, rect(((PAGES - 1) * PAGE_STEP, 0), (1920, 1080)), children=[
        ui("Title", rect((0, 0), (1400, 200)), text("More worlds coming soon", 80))])


def map_panel():
    m = "Canvas/MapUI"
    unlock = []
    for i in range(UNLOCK_BLOCKS):
        upto = 10 * (i + 1)
        unlock.append(button("ButtonUnlock%d" % upto, (-750 + 300 * i, -470), (260, 80),
                             "Unlock 1-%d" % upto,
                             [bind(m, "MapControllerUI", "SetLevelPass", upto),
                              bind(m, "MapControllerUI", "OpenUnlockWorld", True)],
                             color=(0.6, 0.3, 0.7, 1), label_size=30))
    dots = [ui("Dot%d" % (i + 1), rect((-35 * (PAGES - 1) / 2 * 2 + 70 * i, -380), (20, 20)),
               image([1, 1, 1, 0.5], "white_circle", False)) for i in range(PAGES)]
    particles = lambda n, c: {"name": n, "layer": UI, "components": [
        {"type": "ParticleSystem", "fields": {"startColor": c, "startSize": 0.2}}]}
    dialog = ui("MapDialog", rect((0, 0), (900, 500)), image([0.1, 0.1, 0.15, 0.95]),
                active=False, children=[
                    ui("Message", rect((0, 100), (800, 200)),
                       text("Unlock these levels with three stars each?", 40)),
                    button("ButtonYes", (-180, -150), (280, 110), "Unlock",
                           [bind(m, "MapControllerUI", "UnlockWorld")]),
                    button("ButtonNo", (180, -150), (280, 110), "Cancel",
                           [bind(m, "MapControllerUI", "OpenUnlockWorld", False)]),
                ])
    return ui("MapUI", rect(stretch=True), image([0.12, 0.16, 0.22, 1]),
              {"type": "MapControllerUI", "fields": {
                  "BlockLevel": m + "/BlockLevel", "howManyBlocks": PAGES, "step": PAGE_STEP,
                  "Dots": [m + "/Dots/Dot%d" % (i + 1) for i in range(PAGES)],
                  "particleSpirits": m + "/ParticleSpirits", "particleSnow": m + "/ParticleSnow",
                  "objButtonsLevelPass": [m + "/Unlock/ButtonUnlock%d" % (10 * (i + 1))
                                          for i in range(UNLOCK_BLOCKS)],
                  "objMapDialog": m + "/MapDialog"}},
              active=False, children=[
                  ui("BlockLevel", rect((0, 0), (1920, 1080)),
                     children=[world_page(w) for w in range(1, WORLDS + 1)] + [coming_soon_page()]),
                  ui("Dots", rect((0, 0), (1920, 1080)), children=dots),
                  particles("ParticleSpirits", [0.6, 0.9, 1, 0.8]),
                  particles("ParticleSnow", [1, 1, 1, 0.9]),
                  button("ButtonPre", (-860, 0), (120, 160), "<", [bind(m, "MapControllerUI", "Pre")]),
                  button("ButtonNext", (860, 0), (120, 160), ">", [bind(m, "MapControllerUI", "Next")]),
                  button("ButtonClose", (840, 460), (180, 100), "Home", [home("CloseMap")]),
                  ui("Unlock", rect((0, 0), (1920, 1080)), children=unlock),
                  dialog,
              ])


# ---- shop ----

SHOP = "Canvas/ShopUI"


def dots(prefix, n):
    return [ui("Dot%d" % (i + 1), rect((-100 + 50 * i, -40), (36, 36)),
               image([1, 1, 1, 1], "white_circle", False)) for i in range(n)], [
        prefix + "/Dot%d" % (i + 1) for i in range(n)]


def shop_card(panel, name, x, component, fields, buy_op, max_dots):
    path = "%s/%s/%s" % (SHOP, panel, name)
    dot_objs, dot_paths = dots(path, max_dots)
    f = dict(fields)
    f.update({"nameTxt": path + "/Name", "coinTxt": path + "/ButtonBuy/Label"})
    if component != "ShopItemReward":
        f.update({"inforTxt": path + "/Info", "upgradeDots": dot_paths,
                  "dotImageOn": "star", "dotImageOff": "white_circle",
                  "upgradeButton": path + "/ButtonBuy"})
    else:
        f.update({"rewardedAmountTxt": path + "/Amount", "currentAmountTxt": path + "/Current"})
    children = [ui("Name", rect((0, 170), (380, 70)), text("", 40)),
                ui("Info", rect((0, 90), (380, 80)), text("", 26))]
    if component == "ShopItemReward":
        children = [ui("Name", rect((0, 170), (380, 70)), text("", 40)),
                    ui("Amount", rect((0, 90), (380, 60)), text("", 36)),
                    ui("Current", rect((0, 20), (380, 60)), text("", 30))]
    else:
        children += dot_objs
    children.append(button("ButtonBuy", (0, -150), (300, 100), "", [bind(path, component, buy_op)],
                           color=(0.2, 0.6, 0.3, 1)))
    return ui(name, rect((x, 0), (420, 460)), image([0.2, 0.22, 0.3, 1]),
              {"type": component, "fields": f}, children=children)


def shop_panel():
    xs = [-690, -230, 230, 690]
    upgrades = [("LongShoot", "Long shot", "Arrows fly further"),
                ("Archers", "Archers", "One more archer"),
                ("Fortress", "Fortress", "A stronger wall"),
                ("Cannon", "Cannon", "One more cannon")]
    ucards = []
    for (kind, title, info), x in zip(upgrades, xs):
        comp = "Upgrade_Longshoot" if kind == "LongShoot" else "ShopItemUpgrade"
        fields = {"itemType": kind, "itemName": title, "infor": info}
        if kind == "LongShoot":
            fields["coinPrice"] = 1000
        card = shop_card("Upgrades", "Item" + kind, x, comp, fields, "Upgrade", 5)
        if kind == "LongShoot":
            # Its start shows no texts or price of its own.
            card["children"][0]["components"][1]["fields"]["text"] = title
            card["children"][1]["components"][1]["fields"]["text"] = info
            card["children"][-1]["children"][0]["components"][1]["fields"]["text"] = "1000"
        ucards.append(card)
    specials = [("Fire", "Fire"), ("Shield", "Shield"), ("Slow", "Slow"), ("Damage", "Damage")]
    scards = [shop_card("Specials", "Item" + k, x, "ShopItemSpecial",
                        {"itemType": k, "itemName": t, "infor": "Booster for every battle"},
                        "Upgrade", 1) for (k, t), x in zip(specials, xs)]
    items = [("DoubleArrow", "Double arrow"), ("TripleArrow", "Triple arrow"),
             ("Posion", "Poison arrow"), ("Freeze", "Freeze arrow")]
    icards = [shop_card("Items", "Item" + k, x, "ShopItemReward",
                        {"itemType": k, "itemName": t, "rewardedUnit": 3}, "UseCoin", 0)
              for (k, t), x in zip(items, xs)]
    coins = ui("Coins", rect((0, -60), (1800, 600)), children=[
        ui("Watch", rect((0, 0), (600, 300)), image([0.2, 0.22, 0.3, 1]),
           {"type": "RewardAds", "fields": {"but": SHOP + "/Coins/Watch/ButtonWatch",
                                            "rewardedTxt": SHOP + "/Coins/Watch/Reward"}},
           children=[ui("Reward", rect((0, 80), (560, 80)), text("Watch a video for coins", 34)),
                     button("ButtonWatch", (0, -60), (320, 110), "Watch",
                            [bind(SHOP + "/Coins/Watch", "RewardAds", "WatchVideoAd")],
                            color=(0.8, 0.6, 0.1, 1))])])
    panel = lambda n, cards: ui(n, rect((0, -60), (1800, 600)), children=cards)
    tab = lambda n, x, label, target: button(
        n, (x, 330), (330, 90), label,
        [bind(SHOP, "ShopManager", "SwichPanel", {"object": SHOP + "/" + target})],
        color=(0.25, 0.45, 0.8, 1), label_size=34)
    return ui("ShopUI", rect(stretch=True), image([0.1, 0.1, 0.14, 1]),
              {"type": "ShopMenuPopupUI"},
              {"type": "ShopManager", "fields": {
                  "shopPanels": [SHOP + "/Upgrades", SHOP + "/Items", SHOP + "/Coins",
                                 SHOP + "/Specials"],
                  "buttonActiveImage": "white_square", "buttonInActiveImage": "white_circle",
                  "upgradeBut": SHOP + "/TabUpgrades", "boostBut": SHOP + "/TabItems",
                  "buyCoinBut": SHOP + "/TabCoins", "specialBut": SHOP + "/TabSpecials"}},
              active=False, children=[
                  ui("Title", rect((0, 460), (800, 100)), text("SHOP", 72)),
                  ui("Coins Label", rect((-700, 460), (400, 80)), text("0", 48)),
                  tab("TabUpgrades", -540, "Upgrades", "Upgrades"),
                  tab("TabItems", -180, "Items", "Items"),
                  tab("TabCoins", 180, "Coins", "Coins"),
                  tab("TabSpecials", 540, "Specials", "Specials"),
                  panel("Upgrades", ucards), panel("Items", icards), coins,
                  panel("Specials", scards),
                  button("ButtonClose", (840, 460), (180, 100), "Close", [home("OpenShop", False)]),
              ])


# ---- dialogs and panels ----

def quorv_dialog():
    q = "Canvas/QuorvDialog"
    return ui("QuorvDialog", rect((0, 0), (1000, 620)), image([0.12, 0.12, 0.18, 0.97]),
              {"type": "QuorvDialog", "fields": {"objBaseMenu": "Canvas/ButtonMain"}},
              active=False, children=[
                  ui("Title", rect((0, 220), (900, 100)), text("Enjoying Valdrenne?", 56)),
                  button("ButtonRate", (0, 80), (420, 100), "Rate us", [bind(q, "QuorvDialog", "myRateUs")]),
                  button("ButtonMoreGames", (0, -40), (420, 100), "More games",
                         [bind(q, "QuorvDialog", "myMoreGames")]),
                  button("ButtonShare", (0, -160), (420, 100), "Share", [bind(q, "QuorvDialog", "myShare")]),
                  button("ButtonClose", (420, 250), (120, 100), "X",
                         [bind(q, "QuorvDialog", "CloseQUORVDialog")]),
              ])


def quit_dialog():
    return ui("QuitDialog", rect((0, 0), (900, 460)), image([0.12, 0.12, 0.18, 0.97]),
              active=False, children=[
                  ui("Title", rect((0, 100), (800, 120)), text("Leave the game?", 60)),
                  button("ButtonYes", (-180, -110), (280, 110), "Yes", [home("QuitYes")]),
                  button("ButtonNo", (180, -110), (280, 110), "No", [home("QuitNo")]),
              ])


def not_enough_coins():
    p = "Canvas/NotEnoughCoins/Panel"
    return ui("NotEnoughCoins", rect(stretch=True),
              {"type": "NotEnoughCoins", "fields": {"Panel": p}}, children=[
                  ui("Panel", rect((0, 0), (900, 460)), image([0.3, 0.1, 0.1, 0.97]), children=[
                      ui("Title", rect((0, 110), (800, 120)), text("Not enough coins", 60)),
                      button("ButtonWatch", (-180, -110), (300, 110), "Watch video",
                             [bind(p + "/ButtonWatch", "RewardAds2", "WatchVideoAd")], extra=({"type": "RewardAds2"},),
                             color=(0.8, 0.6, 0.1, 1)),
                      button("ButtonClose", (180, -110), (280, 110), "Close",
                             [bind("Canvas/NotEnoughCoins", "NotEnoughCoins", "Close")]),
                  ])])


def loading_panel():
    return ui("Loading", rect(stretch=True), image([0, 0, 0, 1]), active=False, children=[
        ui("Title", rect((0, 60), (900, 120)), text("Loading", 64)),
        ui("Slider", rect((0, -200), (900, 50)), image([0.15, 0.15, 0.15, 1], raycast=False),
           {"type": "Slider", "fields": {"interactable": False}}),
        ui("ProgressText", rect((0, -120), (300, 80)), text("0%", 48)),
    ])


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
             main_buttons(),
             ui("CoinsText", rect((700, 460), (400, 80)), text("0", 48)),
             map_panel(), shop_panel(), quorv_dialog(), quit_dialog(), not_enough_coins(),
             ui("TextRewarded", rect((0, 200), (400, 120)), text("+500", 72), active=False),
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
             ui("Background", rect(stretch=True), image([0.05, 0.06, 0.1, 1], raycast=False)),
             ui("Title", rect((0, 120), (1400, 200)), text("VALDRENNE", 140)),
             ui("Tagline", rect((0, -40), (1400, 100)), text("", 52)),
             ui("Status", rect((0, -380), (800, 80)), text("", 40)),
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
                 children=[ui("Hint", rect((0, 0), (1300, 360)), image([0, 0, 0, 0.75]),
                              active=False, children=[
                                  ui("Text", rect((0, 0), (1200, 300)),
                                     text("Enemies come from the right. Tap the battlefield "
                                          "to shoot them before they reach your wall!", 44))])])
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
