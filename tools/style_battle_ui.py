#!/usr/bin/env python3
"""Gives the battle scene's menus and HUD (the "Canvas" and "CoinCanvas" objects of
data/scenes/battle.json) their interface art: pressable buttons, framed panels, gauges with
their icons, the coin counter, stars and outlined texts.

Run from anywhere: python3 tools/style_battle_ui.py, then python3 tools/make_meta_scenes.py
(the tutorial scene copies the battle scene). It only restyles what the scene holds, so it
can run again after others change the scene: objects keep their names, places that code and
tests refer to, and bindings; what it adds (icons, frames, gauge fills) it adds once.
The art itself is written by tools/make_ui_art.py.
"""

import json
import pathlib

BATTLE = pathlib.Path(__file__).resolve().parent.parent / "data" / "scenes" / "battle.json"
UI = 5
WHITE = [1, 1, 1, 1]
PAPER = [1, 0.973, 0.906, 1]
GOLD = [0.949, 0.757, 0.306, 1]
INK = [0.118, 0.106, 0.141, 1]
DIM = [0.08, 0.07, 0.1, 0.62]

# Buttons whose caption reads better as a picture; the caption stays where the design names it.
GLYPH_ONLY = {"II": "ui_pause", "X": "ui_close"}
GLYPH_BESIDE = {"Resume": "ui_resume", "Restart": "ui_restart", "Home": "ui_home",
                "Next": "ui_next", "Shop": "ui_coin", "Watch": "ui_video",
                "Potions": "ui_potion", "Extra": "ui_sword", "Legend": "ui_crown"}
PURCHASE_ICONS = {"ButtonPotion200": "ui_potion", "ButtonPotion500": "ui_potion",
                  "ButtonPotion1000": "ui_potion", "ButtonLifeSteal2x": "ui_bow",
                  "ButtonLifeSteal4x": "ui_bow", "ButtonPotionDamage": "ui_damage",
                  "ButtonExtraWeapons": "ui_arrow3", "ButtonExtraBigBall": "ui_ball",
                  "ButtonExtraFire": "ui_fire", "ButtonExtraDamage": "ui_sword",
                  "ButtonPotionDamage2": "ui_damage", "ButtonPotionDamage3": "ui_damage",
                  "ButtonLegendaryArcher": "ui_bow", "ButtonLegendaryCannon": "ui_cannon",
                  "ButtonLegendaryPoison": "ui_poison"}
SHOP_ICONS = {"ItemLongShoot": "ui_longshot", "ItemArchers": "ui_bow", "ItemFortress": "ui_tower",
              "ItemCannon": "ui_cannon", "ItemDoubleArrow": "ui_arrow2",
              "ItemTripleArrow": "ui_arrow3", "ItemPosion": "ui_poison", "ItemFreeze": "ui_freeze",
              "ItemFire": "ui_fire", "ItemShield": "ui_shield", "ItemSlow": "ui_slow",
              "ItemDamage": "ui_damage"}
PANELS = ["PauseUI", "VictotyUI", "FailUI", "PotionsPanel", "ExtraPanel", "LegendaryPanel"]
FRAME_SIZE = {"PauseUI": (760, 900), "VictotyUI": (1100, 900), "FailUI": (1100, 760),
              "PotionsPanel": (1860, 1000), "ExtraPanel": (1860, 1000),
              "LegendaryPanel": (1860, 1000)}


def comp(o, kind):
    return next((c for c in o.get("components", []) if c["type"] == kind), None)


def fields(o, kind):
    c = comp(o, kind)
    return c.setdefault("fields", {}) if c else None


def child(o, name):
    return next((c for c in o.get("children", []) if c["name"] == name), None)


def rect(pos, size, anchor=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {
        "anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": list(pos),
        "sizeDelta": list(size)}}


def stretch(inset=0):
    return {"type": "RectTransform", "fields": {
        "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
        "sizeDelta": [-inset, -inset]}}


def image(sprite, sliced=False, color=WHITE):
    f = {"color": list(color), "sprite": sprite, "raycastTarget": False}
    if sliced:
        f["type"] = "Sliced"
    else:
        f["preserveAspect"] = True
    return {"type": "Image", "fields": f}


def add_child(o, name, components, first=False, active=True):
    """Adds the child once; later runs leave it as it is."""
    if child(o, name):
        return child(o, name)
    c = {"name": name, "layer": UI, "components": components}
    if not active:
        c["active"] = False
    kids = o.setdefault("children", [])
    kids.insert(0, c) if first else kids.append(c)
    return c


def size_of(o):
    f = fields(o, "RectTransform") or {}
    return f.get("sizeDelta", [100, 100])


def outline_text(o, size=None, color=PAPER, bold=True):
    f = fields(o, "Text")
    if f is None:
        return
    if size:
        f["fontSize"] = size
    f["color"] = list(color)
    if bold:
        f["font"] = "DejaVuSans-Bold"
    width = max(2, f.get("fontSize", 14) // 18)
    if not comp(o, "Outline"):
        o["components"].append({"type": "Outline", "fields": {"effectColor": INK,
                                                              "effectDistance": width}})


def style_button(o, style):
    f = fields(o, "Image")
    f.update({"color": WHITE, "sprite": "ui_button_" + style, "type": "Sliced"})
    f.pop("raycastTarget", None)
    label = child(o, "Label")
    if not label:
        return
    outline_text(label)
    text = fields(label, "Text").get("text", "")
    w, h = size_of(o)
    # Icons go after the caption: the game writes "DONE" into a button's first child.
    glyph = GLYPH_ONLY.get(text)
    if glyph:
        fields(label, "Text")["text"] = ""
        side = min(w, h) - 30
        add_child(o, "Icon", [rect((0, 4), (side, side)), image(glyph)])
        return
    glyph = GLYPH_BESIDE.get(text) or PURCHASE_ICONS.get(o["name"])
    if not glyph:
        return
    if o["name"] in PURCHASE_ICONS:
        # A tall purchase button: its picture above the two-line caption.
        add_child(o, "Icon", [rect((0, h / 2 - 62), (90, 90)), image(glyph)])
        lf = fields(label, "RectTransform")
        lf["anchoredPosition"], lf["sizeDelta"] = [0, -38], [w - 24, h - 100]
        return
    side = min(h - 30, 72)
    add_child(o, "Icon", [rect((-w / 2 + side / 2 + 16, 4), (side, side)), image(glyph)],
              first=True)
    lf = fields(label, "RectTransform")
    lf["anchoredPosition"], lf["sizeDelta"] = [side / 2 + 8, 4], [w - side - 28, h]
    tf = fields(label, "Text")
    tf["fontSize"] = min(tf.get("fontSize", 32), 32)


def button_style(o, parents):
    name = o["name"]
    if name == "ButtonClose":
        return "stone"
    if name in PURCHASE_ICONS or name in ("ButtonWatch", "ButtonNext", "ButtonBuy", "ButtonResume"):
        return "gold"
    return "royal"


def gauge(o, fill, glyph, glyph_left):
    """A slider as a finished gauge: a trough, a fill cut to the value, and its icon."""
    f = fields(o, "Image")
    f.update({"color": WHITE, "sprite": "ui_gauge", "type": "Sliced", "raycastTarget": False})
    add_child(o, "Fill", [stretch(14), image(fill, sliced=True)], first=True)
    fields(o, "Slider")["fillRect"] = path_of(o) + "/Fill"
    if glyph:
        w, h = size_of(o)
        x = -w / 2 - 6 if glyph_left else w / 2 + 6
        add_child(o, "Icon", [rect((x, 0), (h + 44, h + 44)), image(glyph)])


PATHS = {}


def path_of(o):
    return PATHS[id(o)]


def index_paths(o, prefix):
    p = prefix + "/" + o["name"] if prefix else o["name"]
    PATHS[id(o)] = p
    for c in o.get("children", []):
        index_paths(c, p)


def walk(o, parents=()):
    yield o, parents
    for c in o.get("children", []):
        yield from walk(c, parents + (o["name"],))


def style_hud(ui):
    health, wave = child(ui, "HealthBar"), child(ui, "WaveBar")
    if health:
        f = fields(health, "RectTransform")
        f["anchoredPosition"], f["sizeDelta"] = [330, -62], [460, 54]
        gauge(health, "ui_gauge_life", "ui_tower", True)
        outline_text(child(health, "HealthText"), 30)
    if wave:
        f = fields(wave, "RectTransform")
        f["anchoredPosition"], f["sizeDelta"] = [0, -62], [560, 44]
        gauge(wave, "ui_gauge_wave", "ui_skull", False)
    level = child(ui, "LevelText")
    if level:
        fields(level, "RectTransform")["anchoredPosition"] = [0, -118]
        outline_text(level, 34, GOLD)
    coins = child(ui, "CoinsText")
    if coins:
        # The coin counter: a dark pill with a coin, the number over it.
        cf = fields(coins, "RectTransform")
        x, y = cf["anchoredPosition"]
        bar = child(ui, "CoinBar")
        if bar:
            x, y = fields(bar, "RectTransform")["anchoredPosition"]
            x += 10
        bar = add_child(ui, "CoinBar", [rect((x - 10, y), (260, 76), (1, 1)),
                                        image("ui_gauge", sliced=True)], first=True)
        add_child(bar, "Coin", [rect((-100, 0), (76, 76)), image("ui_coin")])
        cf["sizeDelta"] = [170, 60]
        cf["anchoredPosition"] = [x + 25, y]
        fields(coins, "Text")["alignment"] = "MiddleLeft"
        outline_text(coins, 38)
    # The purchase buttons stand in a column under the pause button, clear of the
    # enemies' way in on the right.
    for i, name in enumerate(["ButtonPotions", "ButtonExtra", "ButtonLegendary"]):
        b = child(ui, name)
        if not b:
            continue
        f = fields(b, "RectTransform")
        f["anchorMin"] = f["anchorMax"] = [1, 1]
        f["anchoredPosition"], f["sizeDelta"] = [-140, -190 - 106 * i], [250, 92]


def style_panel(o):
    f = fields(o, "Image")
    if f is not None:
        f["color"] = DIM
    w, h = FRAME_SIZE[o["name"]]
    add_child(o, "Frame", [rect((0, 10), (w, h)), image("ui_panel", sliced=True)], first=True)
    title = child(o, "Title")
    if title:
        outline_text(title, 84, GOLD)


def style_stars(victory):
    stars = child(victory, "Stars")
    if not stars:
        return
    for i in (3, 2, 1):
        s = child(stars, "Star%d" % i)
        if not s:
            continue
        sf = fields(s, "Image")
        sf.update({"sprite": "ui_star", "color": WHITE, "preserveAspect": True})
        rt = fields(s, "RectTransform")
        # The middle star stands higher and larger, as a crown of the three.
        if i == 2:
            rt["anchoredPosition"], rt["sizeDelta"] = [0, 200], [200, 200]
        add_child(stars, "Slot%d" % i, [json.loads(json.dumps(comp(s, "RectTransform"))),
                                        image("ui_star_empty")], first=True)


def style_shop(shop):
    sf = fields(shop, "ShopManager")
    if sf:
        sf["buttonActiveImage"], sf["buttonInActiveImage"] = "ui_button_gold", "ui_button_royal"
    f = fields(shop, "Image")
    if f is not None:
        f["color"] = [0.106, 0.137, 0.2, 0.97]
    for o, _ in walk(shop):
        name = o["name"]
        if name in SHOP_ICONS:
            fields(o, "Image").update({"color": WHITE, "sprite": "ui_card", "type": "Sliced"})
            add_child(o, "Art", [rect((0, 100), (130, 130)), image(SHOP_ICONS[name])])
            for c in o.get("children", []):
                rt = fields(c, "RectTransform")
                if c["name"] == "Name":
                    rt["anchoredPosition"] = [0, 190]
                    outline_text(c, 38, GOLD)
                elif c["name"] in ("Info", "Amount", "Current"):
                    rt["anchoredPosition"] = [0, {"Info": 20, "Amount": 20, "Current": -45}[c["name"]]]
                    outline_text(c, None, PAPER, c["name"] == "Amount")
                elif c["name"].startswith("Dot"):
                    rt["anchoredPosition"][1] = -62
                    rt["sizeDelta"] = [44, 44]
                    fields(c, "Image").update({"sprite": "ui_pip_off", "preserveAspect": True})
                elif c["name"] == "ButtonBuy":
                    rt["anchoredPosition"] = [0, -160]
        for kind in ("ShopItemUpgrade", "Upgrade_Longshoot", "ShopItemSpecial"):
            cf = fields(o, kind)
            if cf is not None:
                cf["dotImageOn"], cf["dotImageOff"] = "ui_pip_on", "ui_pip_off"
        if name == "Watch":
            fields(o, "Image").update({"color": WHITE, "sprite": "ui_card", "type": "Sliced"})
        if name == "ButtonBuy" and not child(o, "Icon"):
            w, h = size_of(o)
            add_child(o, "Icon", [rect((-w / 2 + 50, 4), (66, 66)), image("ui_coin")])
            lf = fields(child(o, "Label"), "RectTransform")
            lf["anchoredPosition"], lf["sizeDelta"] = [30, 4], [w - 90, h]
    title = child(shop, "Title")
    if title:
        outline_text(title, 80, GOLD)
    coin = child(shop, "TextCoin")
    if coin:
        outline_text(coin, 40)


def style_loading(loading):
    f = fields(loading, "Image")
    if f is not None:
        f["color"] = [0.106, 0.137, 0.2, 1]
    slider = child(loading, "Slider")
    if slider:
        fields(slider, "RectTransform")["sizeDelta"] = [900, 60]
        gauge(slider, "ui_gauge_gold", None, False)
    text = child(loading, "ProgressText")
    if text:
        outline_text(text)


def style(canvas):
    # Sizes first: the buttons' icons are placed by them.
    ui = child(canvas, "UI")
    if ui:
        style_hud(ui)
    for o, parents in walk(canvas):
        if comp(o, "Button") and comp(o, "Image") and o["name"] not in ("ButtonSound", "ButtonMusic"):
            style_button(o, button_style(o, parents))
        elif o["name"] in ("Reward", "Banner", "Tutorial25Idle", "TextRewarded", "Title"):
            color = GOLD if o["name"] in ("Banner", "TextRewarded", "Title") else PAPER
            outline_text(o, None, color)
    for name in PANELS:
        if child(canvas, name):
            style_panel(child(canvas, name))
    if child(canvas, "VictotyUI"):
        style_stars(child(canvas, "VictotyUI"))
    if child(canvas, "Shop"):
        style_shop(child(canvas, "Shop"))
    if child(canvas, "LoadingUI"):
        style_loading(child(canvas, "LoadingUI"))
    panel = child(child(canvas, "NotEnoughCoins") or {}, "Panel")
    if panel:
        fields(panel, "Image").update({"color": WHITE, "sprite": "ui_panel", "type": "Sliced"})


def root_spans(text):
    """(start, end, name) of every root object of the scene's "objects" array, in order."""
    decoder = json.JSONDecoder()
    i = text.index("[", text.index('"objects"')) + 1
    spans = []
    while True:
        while text[i] in " \t\r\n,":
            i += 1
        if text[i] == "]":
            return spans
        value, end = decoder.raw_decode(text, i)
        spans.append((i, end, value))
        i = end


def main():
    text = BATTLE.read_text(encoding="utf-8")
    # Only the two canvases are rewritten; every other object keeps its text as it is.
    for start, end, obj in reversed(root_spans(text)):
        if obj.get("name") not in ("Canvas", "CoinCanvas"):
            continue
        PATHS.clear()
        index_paths(obj, "")
        style(obj)
        # The file's own layout: two spaces a level, the objects one level in.
        block = json.dumps(obj, indent=2, ensure_ascii=False).replace("\n", "\n  ")
        text = text[:start] + block + text[end:]
    BATTLE.write_text(text, encoding="utf-8")
    json.loads(text)


if __name__ == "__main__":
    main()
