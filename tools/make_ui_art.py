#!/usr/bin/env python3
"""Writes the interface art under data/sprites/: buttons, panels, gauges, stars, coins and
icons, as SVG in the palette of docs/art.md.

Run from anywhere: python3 tools/make_ui_art.py. Pieces that UI images stretch (buttons,
panels, gauges) get a NAME.json beside their SVG with the border that a sliced image keeps
unstretched. Icons are 128 x 128 pixels; at one pixel per canvas unit they suit the 1920 x
1080 canvases of the scenes.
"""

import json
import math
import pathlib

from palette import P

SPRITES = pathlib.Path(__file__).resolve().parent.parent / "data" / "sprites"


ICON = 128
OUTLINE = 6  # ink outline of icons, 128 pixels high


def svg(w, h, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '%s\n</svg>\n' % (w, h, w, h, "\n".join(body)))


def rrect(x, y, w, h, r, fill="none", stroke=None, sw=0, opacity=None, extra=""):
    s = '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"' % (
        x, y, w, h, r, P.get(fill, fill))
    if stroke:
        s += ' stroke="%s" stroke-width="%g"' % (P.get(stroke, stroke), sw)
    if opacity is not None:
        s += ' opacity="%g"' % opacity
    return s + extra + "/>"


def circle(cx, cy, r, fill="none", stroke=None, sw=0, opacity=None):
    s = '<circle cx="%g" cy="%g" r="%g" fill="%s"' % (cx, cy, r, P.get(fill, fill))
    if stroke:
        s += ' stroke="%s" stroke-width="%g"' % (P.get(stroke, stroke), sw)
    if opacity is not None:
        s += ' opacity="%g"' % opacity
    return s + "/>"


def path(d, fill="none", stroke=None, sw=0, opacity=None, cap="round"):
    s = '<path d="%s" fill="%s"' % (d, P.get(fill, fill))
    if stroke:
        s += (' stroke="%s" stroke-width="%g" stroke-linejoin="round" stroke-linecap="%s"'
              % (P.get(stroke, stroke), sw, cap))
    if opacity is not None:
        s += ' opacity="%g"' % opacity
    return s + "/>"


def poly(points):
    return "M" + " L".join("%g,%g" % p for p in points) + " Z"


def inked(d, fill, shade=None, clip_id=None, sw=OUTLINE):
    """A shape with its ink outline, and its darker side to the lower right."""
    out = [path(d, "ink", "ink", sw * 2)]
    out.append(path(d, fill))
    if shade and clip_id:
        out.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (clip_id, d))
        # The clip is applied in the group's space, the turn only to the shading rectangle.
        out.append('<g clip-path="url(#%s)"><rect x="-64" y="0" width="%d" height="%d" '
                   'fill="%s" transform="rotate(-35 64 64) translate(0 74)"/></g>'
                   % (clip_id, ICON * 3, ICON * 2, P[shade]))
    return out


# ---- stretched pieces ----

def button(base, dark):
    # Body 92 high, its drop shadow 4 pixels below; the lip and the highlight stay inside
    # the border so the stretched middle is one flat colour.
    return svg(96, 100, [
        rrect(2, 6, 92, 92, 22, "ink-soft", opacity=0.4),
        rrect(2, 2, 92, 92, 22, dark, "ink", 2),
        rrect(3, 3, 90, 78, 21, base),
        rrect(10, 7, 76, 20, 10, "paper", opacity=0.22),
        rrect(4.5, 4.5, 87, 87, 19.5, "none", "paper", 3, opacity=0.7),
    ])


def panel(opacity=0.94):
    return svg(128, 128, [
        rrect(3, 3, 122, 122, 26, "panel", "ink", 4, opacity=opacity),
        rrect(11, 11, 106, 106, 18, "none", "panel-light", 3),
        rrect(6, 6, 116, 116, 22, "none", "gold-dark", 1.5, opacity=0.8),
    ])


def card():
    return svg(96, 96, [
        rrect(2, 2, 92, 92, 18, "panel-light", "ink", 3),
        rrect(8, 8, 80, 80, 12, "none", "paper", 1.5, opacity=0.18),
    ])


def gauge_frame():
    return svg(80, 44, [
        rrect(2, 2, 76, 40, 20, "ink", "ink", 3, opacity=0.85),
        rrect(5, 5, 70, 34, 17, "none", "ink-soft", 2),
    ])


def gauge_fill(base, dark):
    return svg(64, 32, [
        rrect(0, 0, 64, 32, 15, dark),
        rrect(0, 0, 64, 24, 12, base),
        rrect(6, 4, 52, 7, 3.5, "paper", opacity=0.4),
    ])


# ---- icons (128 x 128) ----

def star(points=None, r_out=56, r_in=24, cx=64, cy=68):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = r_out if i % 2 == 0 else r_in
        pts.append((round(cx + r * math.cos(a), 2), round(cy + r * math.sin(a), 2)))
    return poly(pts)


def icon_star(filled):
    d = star()
    if not filled:
        return svg(ICON, ICON, [path(d, "ink-soft", "ink", OUTLINE * 2), path(d, "ink-soft"),
                                path(star(r_out=40, r_in=17), "panel", opacity=0.6)])
    return svg(ICON, ICON, inked(d, "gold", "gold-dark", "s") + [
        '<ellipse cx="50" cy="50" rx="9" ry="6" fill="%s" opacity="0.7" '
        'transform="rotate(-30 50 50)"/>' % P["paper"]])


def icon_coin():
    return svg(ICON, ICON, [
        circle(64, 66, 54, "ink"),
        circle(64, 64, 52, "gold-dark", "ink", OUTLINE),
        circle(64, 60, 44, "gold"),
        circle(64, 62, 32, "none", "gold-dark", 5),
        path(star(r_out=18, r_in=8, cx=64, cy=63), "gold-dark"),
        path("M34,44 A36,36 0 0 1 60,26", "none", "paper", 6, 0.7),
    ])


def icon_tower():
    body = poly([(30, 112), (30, 40), (42, 40), (42, 50), (56, 50), (56, 40), (72, 40),
                 (72, 50), (86, 50), (86, 40), (98, 40), (98, 112)])
    return svg(ICON, ICON, inked(body, "stone", "stone-dark", "t") + [
        path("M52,112 L52,88 A12,12 0 0 1 76,88 L76,112 Z", "ink-soft"),
        path("M64,40 L64,8", "none", "ink", 5),
        path(poly([(66, 8), (96, 16), (66, 26)]), "royal", "ink", 4),
        path("M38,64 L90,64", "none", "stone-dark", 3),
    ])


def icon_skull():
    head = ("M64,14 C34,14 20,36 22,60 C23,74 30,80 38,84 L38,104 L90,104 L90,84 "
            "C98,80 105,74 106,60 C108,36 94,14 64,14 Z")
    return svg(ICON, ICON, inked(head, "bone", "stone-light", "k") + [
        path("M44,52 C52,48 58,56 56,66 C50,72 40,68 40,60 Z", "ink-soft"),
        path("M84,52 C76,48 70,56 72,66 C78,72 88,68 88,60 Z", "ink-soft"),
        path(poly([(64, 70), (58, 82), (70, 82)]), "ink-soft"),
        path("M52,92 L52,104 M64,92 L64,104 M76,92 L76,104", "none", "ink", 4),
    ])


def bars(shapes):
    """Paper glyphs with a thick ink edge, for the symbols on buttons."""
    return svg(ICON, ICON, [path(d, "ink", "ink", 14) for d in shapes] +
               [path(d, "paper") for d in shapes])


def stroke_glyph(d, width=16):
    return svg(ICON, ICON, [path(d, "none", "ink", width + 12), path(d, "none", "paper", width)])


def icon_pause():
    return bars([poly([(36, 28), (56, 28), (56, 100), (36, 100)]),
                 poly([(72, 28), (92, 28), (92, 100), (72, 100)])])


def icon_resume():
    return bars([poly([(42, 26), (100, 64), (42, 102)])])


def icon_home():
    return bars(["M64,20 L110,62 L96,62 L96,106 L74,106 L74,80 L54,80 L54,106 L32,106 L32,62 "
                 "L18,62 Z"])


def icon_restart():
    return svg(ICON, ICON, [
        path("M96,72 A34,34 0 1 1 84,36", "none", "ink", 28),
        path(poly([(70, 14), (108, 30), (80, 58)]), "ink", "ink", 12),
        path("M96,72 A34,34 0 1 1 84,36", "none", "paper", 16),
        path(poly([(70, 14), (108, 30), (80, 58)]), "paper"),
    ])


def icon_close():
    return stroke_glyph("M34,34 L94,94 M94,34 L34,94", 20)


def icon_chevron(right):
    d = "M48,24 L88,64 L48,104" if right else "M80,24 L40,64 L80,104"
    return stroke_glyph(d, 20)


def icon_lock():
    return svg(ICON, ICON, [
        path("M40,60 L40,42 A24,24 0 0 1 88,42 L88,60", "none", "ink", 26),
        path("M40,60 L40,42 A24,24 0 0 1 88,42 L88,60", "none", "steel", 12),
    ] + inked(poly([(26, 58), (102, 58), (102, 112), (26, 112)]), "gold", "gold-dark", "l") + [
        circle(64, 80, 8, "ink"), path(poly([(60, 82), (68, 82), (70, 100), (58, 100)]), "ink")])


def icon_potion(liquid="blood", shade="blood-dark"):
    flask = ("M52,16 L76,16 L76,44 C96,52 106,68 104,86 C102,106 86,116 64,116 "
             "C42,116 26,106 24,86 C22,68 32,52 52,44 Z")
    liquid_d = "M27,80 C40,72 88,72 101,80 C102,104 86,113 64,113 C42,113 26,104 27,80 Z"
    return svg(ICON, ICON, [
        path(flask, "ink", "ink", OUTLINE * 2), path(flask, "frost"),
        path(liquid_d, liquid), path("M70,84 C86,84 96,90 98,96 C92,108 80,112 66,112 Z", shade),
        rrect(48, 8, 32, 14, 4, "wood-light", "ink", 4),
        path("M38,66 C40,58 46,54 52,52", "none", "paper", 6, 0.8),
    ])


def icon_sword():
    blade = poly([(92, 12), (112, 14), (110, 34), (52, 88), (38, 74)])
    return svg(ICON, ICON, inked(blade, "steel", "stone-dark", "w") + [
        path("M96,22 L50,76", "none", "paper", 4, 0.6),
        path(poly([(26, 66), (34, 58), (66, 90), (58, 98)]), "gold", "ink", 5),
        path(poly([(40, 84), (48, 92), (28, 112), (18, 110), (16, 102)]), "wood-dark", "ink", 5),
    ])


def icon_crown():
    crown = poly([(16, 44), (40, 66), (64, 28), (88, 66), (112, 44), (102, 100), (26, 100)])
    return svg(ICON, ICON, inked(crown, "gold", "gold-dark", "c") + [
        rrect(26, 92, 76, 14, 4, "gold-dark", "ink", 4),
        circle(64, 76, 8, "blood", "ink", 3), circle(40, 82, 6, "royal", "ink", 3),
        circle(88, 82, 6, "royal", "ink", 3),
        circle(16, 42, 6, "gold", "ink", 3), circle(64, 26, 6, "gold", "ink", 3),
        circle(112, 42, 6, "gold", "ink", 3),
    ])


def arrow_shape(y, x0=14, x1=104, color="wood-light"):
    return [
        path("M%g,%g L%g,%g" % (x0 + 10, y, x1 - 10, y), "none", "ink", 14),
        path(poly([(x1 + 8, y), (x1 - 16, y - 13), (x1 - 16, y + 13)]), "steel", "ink", 5),
        path("M%g,%g L%g,%g" % (x0 + 10, y, x1 - 12, y), "none", color, 5),
        path(poly([(x0, y - 14), (x0 + 22, y - 14), (x0 + 32, y), (x0 + 22, y + 14),
                   (x0, y + 14), (x0 + 10, y)]), "royal", "ink", 4),
    ]


def icon_arrows(n):
    ys = {1: [64], 2: [46, 82], 3: [34, 64, 94]}[n]
    body = []
    for y in ys:
        body += arrow_shape(y)
    return svg(ICON, ICON, body)


def icon_longshot():
    return svg(ICON, ICON, [path("M10,92 Q64,8 118,60", "none", "paper", 5, 0.7)] +
               ['<g transform="rotate(28 64 64) translate(0 6)">'] + arrow_shape(64) + ["</g>"])


def icon_rapid():
    body = ['<g transform="rotate(-20 64 64)">']
    for y in (40, 64, 88):
        body += arrow_shape(y, 20 + (y - 64) // 3, 108 + (y - 64) // 3)
    body.append("</g>")
    body += [path(poly([(16, 20), (36, 18), (22, 40)]), "spark", "ink", 3)]
    return svg(ICON, ICON, body)


def icon_bow():
    return svg(ICON, ICON, [
        path("M40,12 C92,28 92,100 40,116", "none", "ink", 18),
        path("M40,12 C92,28 92,100 40,116", "none", "wood-light", 8),
        path("M40,12 L40,116", "none", "paper", 3),
    ] + arrow_shape(64, 12, 108))


def icon_ball():
    return svg(ICON, ICON, [
        circle(60, 72, 44, "ink-soft", "ink", OUTLINE * 1.5),
        path("M60,28 A44,44 0 0 1 104,72 A44,44 0 0 1 60,116 A30,44 0 0 0 60,28 Z", "ink",
             opacity=0.55),
        circle(46, 56, 10, "paper", opacity=0.45),
        path("M86,38 C92,30 98,26 104,24", "none", "wood-dark", 6),
        path(star(r_out=16, r_in=7, cx=108, cy=20), "spark", "fire", 3),
    ])


def icon_cannon():
    return svg(ICON, ICON, [
        path(poly([(26, 70), (104, 34), (112, 52), (36, 94)]), "steel", "ink", OUTLINE * 1.5),
        path(poly([(30, 82), (108, 44), (112, 52), (36, 94)]), "stone-dark"),
        circle(46, 92, 22, "wood-light", "ink", OUTLINE),
        circle(46, 92, 7, "wood-dark"),
    ])


def icon_shield():
    d = "M64,10 L108,26 C108,72 92,100 64,118 C36,100 20,72 20,26 Z"
    return svg(ICON, ICON, inked(d, "royal", "royal-dark", "h") + [
        path("M64,22 L96,34 C96,70 84,92 64,106 C44,92 32,70 32,34 Z", "none", "gold", 5),
        circle(64, 58, 12, "stone-light", "ink", 4),
    ])


def icon_hourglass():
    glass = poly([(34, 16), (94, 16), (94, 26), (70, 64), (94, 102), (94, 112), (34, 112),
                  (34, 102), (58, 64), (34, 26)])
    return svg(ICON, ICON, [
        path(glass, "ink", "ink", OUTLINE * 2), path(glass, "frost"),
        path(poly([(44, 30), (84, 30), (64, 58)]), "gold"),
        path(poly([(64, 74), (88, 104), (40, 104)]), "gold"),
        rrect(24, 8, 80, 12, 5, "wood-light", "ink", 4),
        rrect(24, 108, 80, 12, 5, "wood-light", "ink", 4),
    ])


def flame(outer="fire", inner="spark"):
    d = ("M64,8 C70,30 96,40 98,72 C100,100 84,118 64,118 C44,118 28,100 30,74 "
         "C32,56 44,50 46,34 C56,42 58,52 56,60 C64,46 62,26 64,8 Z")
    i = "M64,60 C70,74 82,80 80,96 C78,108 70,112 64,112 C56,112 48,106 48,94 C48,82 60,78 64,60 Z"
    return [path(d, "ink", "ink", OUTLINE * 2), path(d, outer), path(i, inner)]


def icon_fire():
    return svg(ICON, ICON, flame())


def icon_damage():
    burst = []
    for i in range(16):
        a = i * math.pi / 8
        r = 58 if i % 2 == 0 else 34
        burst.append((round(64 + r * math.cos(a), 2), round(64 + r * math.sin(a), 2)))
    b = poly(burst)
    return svg(ICON, ICON, inked(b, "blood", "blood-dark", "d") + [
        path(poly([(64, 30), (74, 56), (100, 56), (78, 72), (86, 98), (64, 82), (42, 98),
                   (50, 72), (28, 56), (54, 56)]), "fire"),
    ])


def icon_poison():
    d = "M64,10 C76,34 100,56 100,80 C100,102 84,118 64,118 C44,118 28,102 28,80 C28,56 52,34 64,10 Z"
    return svg(ICON, ICON, inked(d, "venom", "moss-dark", "p") + [
        circle(50, 76, 8, "paper", opacity=0.6), circle(76, 94, 6, "moss", opacity=0.9),
        circle(66, 66, 4, "paper", opacity=0.5),
    ])


def icon_freeze():
    arms = []
    for i in range(6):
        a = i * math.pi / 3
        x, y = 64 + 50 * math.cos(a), 64 + 50 * math.sin(a)
        arms.append("M64,64 L%.1f,%.1f" % (x, y))
        for side in (-1, 1):
            bx, by = 64 + 30 * math.cos(a), 64 + 30 * math.sin(a)
            tx = bx + 16 * math.cos(a + side * 0.9)
            ty = by + 16 * math.sin(a + side * 0.9)
            arms.append("M%.1f,%.1f L%.1f,%.1f" % (bx, by, tx, ty))
    d = " ".join(arms)
    return svg(ICON, ICON, [path(d, "none", "ink", 20), path(d, "none", "frost", 9),
                            circle(64, 64, 12, "paper", "ink", 4)])


def icon_pouch():
    bag = "M40,40 C20,60 18,112 64,114 C110,112 108,60 88,40 Z"
    return svg(ICON, ICON, [
        path("M52,40 L40,12 M64,40 L64,8 M76,40 L88,12", "none", "ink", 12),
        path("M52,40 L40,12 M64,40 L64,8 M76,40 L88,12", "none", "wood-light", 5),
        path(poly([(34, 8), (46, 8), (40, 20)]), "royal", "ink", 3),
        path(poly([(58, 4), (70, 4), (64, 16)]), "royal", "ink", 3),
        path(poly([(82, 8), (94, 8), (88, 20)]), "royal", "ink", 3),
    ] + inked(bag, "wood-light", "wood-dark", "b") + [
        rrect(34, 36, 60, 12, 6, "gold", "ink", 4)])


def icon_video():
    return svg(ICON, ICON, [
        rrect(12, 24, 104, 80, 16, "paper", "ink", OUTLINE * 1.5),
        rrect(20, 32, 88, 64, 10, "royal"),
        path(poly([(54, 44), (84, 64), (54, 84)]), "paper", "ink", 4),
    ])


def icon_more():
    return svg(ICON, ICON, [circle(x, 64, 13, "paper", "ink", 6) for x in (30, 64, 98)])


def icon_glow():
    # A gold ring drawn over a ready button's edge, clear in the middle so the button shows.
    return svg(160, 160, [
        '<defs><radialGradient id="g" cx="50%%" cy="50%%" r="50%%">'
        '<stop offset="0.6" stop-color="%s" stop-opacity="0"/>'
        '<stop offset="0.72" stop-color="%s" stop-opacity="0.95"/>'
        '<stop offset="0.84" stop-color="%s" stop-opacity="0.6"/>'
        '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient></defs>'
        % (P["spark"], P["spark"], P["gold"], P["gold"]),
        circle(80, 80, 80, "url(#g)"),
        rrect(24, 24, 112, 112, 26, "none", "spark", 5, 0.9),
    ])


def round_button(glyph_on, slash):
    body = [circle(64, 68, 58, "ink-soft", opacity=0.4),
            circle(64, 64, 58, "royal-dark", "ink", 2), circle(64, 61, 55, "royal"),
            circle(64, 64, 54, "none", "paper", 3, 0.7)]
    body += glyph_on
    if slash:
        body += [path("M30,30 L98,98", "none", "ink", 18), path("M30,30 L98,98", "none", "blood", 9)]
    return svg(ICON, ICON, body)


def speaker():
    d = poly([(30, 52), (46, 52), (66, 34), (66, 94), (46, 76), (30, 76)])
    return [path(d, "ink", "ink", 8), path(d, "paper"),
            path("M76,50 C84,58 84,70 76,78 M84,40 C98,54 98,74 84,88", "none", "paper", 6)]


def note():
    return [circle(52, 86, 12, "paper", "ink", 4),
            path("M62,86 L62,32 L94,24 L94,40 L64,48", "none", "ink", 12),
            path("M62,86 L62,32 L94,24 L94,40 L64,48", "none", "paper", 6),
            circle(52, 86, 10, "paper")]


def pip(on):
    if on:
        return svg(48, 48, [path(star(r_out=21, r_in=9, cx=24, cy=25), "gold", "ink", 4)])
    return svg(48, 48, [circle(24, 24, 14, "ink-soft", "ink", 4)])


def bar_gold():
    # A booster's gauge, cut from the left as it fills.
    return svg(112, 18, [rrect(0, 0, 112, 18, 8, "gold-dark"), rrect(0, 0, 112, 13, 6.5, "gold"),
                         rrect(5, 3, 102, 4, 2, "paper", opacity=0.5)])


def badge():
    return svg(52, 52, [circle(26, 27, 23, "ink"), circle(26, 26, 22, "blood-dark", "ink", 3),
                        circle(26, 24, 18, "blood")])


def dot():
    return svg(32, 32, [circle(16, 16, 12, "paper", "ink", 4)])


def level_lock():
    # Laid over a locked level's button: stone with a lock, so it reads as closed.
    return svg(96, 96, [rrect(4, 4, 88, 84, 18, "stone-dark"),
                        rrect(4, 4, 88, 84, 18, "none", "ink", 3),
                   '<g transform="translate(24 18) scale(0.375)">' +
                   "".join(icon_lock().split("\n")[1:-2]) + "</g>"])


def level_pass():
    return svg(96, 96, [rrect(5, 5, 86, 80, 18, "none", "gold", 5)])


# name: (svg text, border or None)
def sprites():
    out = {
        "ui_button_royal": (button("royal", "royal-dark"), 36),
        "ui_button_gold": (button("gold", "gold-dark"), 36),
        "ui_button_stone": (button("stone", "stone-dark"), 36),
        "ui_panel": (panel(), 40),
        # For a dialog that opens over text: nothing behind it may show through.
        "ui_panel_solid": (panel(None), 40),
        "ui_card": (card(), 28),
        "ui_gauge": (gauge_frame(), 21),
        "ui_gauge_life": (gauge_fill("life", "life-dark"), 15),
        "ui_gauge_wave": (gauge_fill("blood", "blood-dark"), 15),
        "ui_gauge_gold": (gauge_fill("gold", "gold-dark"), 15),
        "ui_star": (icon_star(True), None),
        "ui_star_empty": (icon_star(False), None),
        "ui_coin": (icon_coin(), None),
        "ui_tower": (icon_tower(), None),
        "ui_skull": (icon_skull(), None),
        "ui_pause": (icon_pause(), None),
        "ui_resume": (icon_resume(), None),
        "ui_home": (icon_home(), None),
        "ui_restart": (icon_restart(), None),
        "ui_close": (icon_close(), None),
        "ui_next": (icon_chevron(True), None),
        "ui_prev": (icon_chevron(False), None),
        "ui_lock": (icon_lock(), None),
        "ui_potion": (icon_potion(), None),
        "ui_sword": (icon_sword(), None),
        "ui_crown": (icon_crown(), None),
        "ui_arrow2": (icon_arrows(2), None),
        "ui_arrow3": (icon_arrows(3), None),
        "ui_longshot": (icon_longshot(), None),
        "ui_rapid": (icon_rapid(), None),
        "ui_bow": (icon_bow(), None),
        "ui_ball": (icon_ball(), None),
        "ui_cannon": (icon_cannon(), None),
        "ui_shield": (icon_shield(), None),
        "ui_slow": (icon_hourglass(), None),
        "ui_fire": (icon_fire(), None),
        "ui_damage": (icon_damage(), None),
        "ui_poison": (icon_poison(), None),
        "ui_freeze": (icon_freeze(), None),
        "ui_pouch": (icon_pouch(), None),
        "ui_video": (icon_video(), None),
        "ui_more": (icon_more(), None),
        "ui_glow": (icon_glow(), None),
        "ui_pip_on": (pip(True), None),
        "ui_pip_off": (pip(False), None),
        "ui_dot": (dot(), None),
        "ui_bar_gold": (bar_gold(), None),
        "ui_badge": (badge(), None),
        "ui_level_lock": (level_lock(), None),
        "ui_level_pass": (level_pass(), None),
        "sound_on": (round_button(speaker(), False), None),
        "sound_off": (round_button(speaker(), True), None),
        "music_on": (round_button(note(), False), None),
        "music_off": (round_button(note(), True), None),
    }
    return out


def main():
    for name, (text, border) in sprites().items():
        (SPRITES / (name + ".svg")).write_text(text, encoding="utf-8")
        meta = SPRITES / (name + ".json")
        if border:
            meta.write_text(json.dumps({"image": name + ".svg", "border": border}) + "\n",
                            encoding="utf-8")
        elif meta.exists():
            meta.unlink()  # an older vector version of the same sprite


if __name__ == "__main__":
    main()
