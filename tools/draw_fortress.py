#!/usr/bin/env python3
"""Draws the player's side as SVG into data/sprites/: the fortress wall in three damage states
and its keep, the archers' body parts, cannons, special weapons, arrows, potion arrows, balls,
flames, the shield booster's dome and the slow and damage boosters'
battlefield effects. Colours come from the palette of docs/art.md.

Run from anywhere: python3 tools/draw_fortress.py. Sizes are SVG pixels at 100 per world unit;
a sprite whose pivot is not its centre gets a JSON file beside it.
"""

import json
import math
import pathlib

SPRITES = pathlib.Path(__file__).resolve().parent.parent / "data" / "sprites"

INK = "#1E1B24"
INK_SOFT = "#3A3440"
STONE_LIGHT = "#D6CCB4"
STONE = "#A89C86"
STONE_DARK = "#6F6658"
WOOD_LIGHT = "#C98E52"
WOOD_DARK = "#6B4224"
ROYAL = "#3E6FC4"
ROYAL_DARK = "#26468A"
GOLD = "#F2C14E"
GOLD_DARK = "#B9801C"
SKIN = "#F0C49A"
STEEL = "#8C96A3"
FIRE = "#F08A24"
SPARK = "#FFE45C"
BLOOD = "#C63F37"
VENOM = "#8BE04E"
FROST = "#BDE7F5"
PLUM = "#7D4AA8"
PAPER = "#FFF8E7"

# Outline widths: the wall is a big prop, the archers are 90 pixels tall (3%).
WALL_LINE = 4
UNIT_LINE = 3
SHOT_LINE = 2


def svg(width, height, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
            'viewBox="0 0 %d %d">\n%s\n</svg>\n' % (width, height, width, height, body))


def rect(x, y, w, h, fill, line=0, rx=0, opacity=None):
    extra = ' stroke="%s" stroke-width="%g" stroke-linejoin="round"' % (INK, line) if line else ""
    if opacity is not None:
        extra += ' opacity="%g"' % opacity
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"%s/>' % (
        x, y, w, h, rx, fill, extra)


def circle(cx, cy, r, fill, line=0, opacity=None):
    extra = ' stroke="%s" stroke-width="%g"' % (INK, line) if line else ""
    if opacity is not None:
        extra += ' opacity="%g"' % opacity
    return '<circle cx="%g" cy="%g" r="%g" fill="%s"%s/>' % (cx, cy, r, fill, extra)


def poly(points, fill, line=0, opacity=None):
    pts = " ".join("%g,%g" % p for p in points)
    extra = ' stroke="%s" stroke-width="%g" stroke-linejoin="round"' % (INK, line) if line else ""
    if opacity is not None:
        extra += ' opacity="%g"' % opacity
    return '<polygon points="%s" fill="%s"%s/>' % (pts, fill, extra)


def path(d, fill="none", stroke=INK, width=0, cap="round", opacity=None):
    extra = ' stroke="%s" stroke-width="%g" stroke-linecap="%s" stroke-linejoin="round"' % (
        stroke, width, cap) if width else ""
    if opacity is not None:
        extra += ' opacity="%g"' % opacity
    return '<path d="%s" fill="%s"%s/>' % (d, fill, extra)


def write(name, width, height, body, pivot=None):
    (SPRITES / (name + ".svg")).write_text(svg(width, height, body), encoding="utf-8")
    meta = SPRITES / (name + ".json")
    if pivot is None:
        if meta.exists():
            meta.unlink()
        return
    meta.write_text(json.dumps({"image": name + ".svg", "pivot": list(pivot)}) + "\n",
                    encoding="utf-8")


# ---- the fortress ----

# Front wall: 220 x 340, world x -8.1 .. -5.9 and y -3.05 .. 0.35 (the walk at y = 0).
WALL_W, WALL_H, WALK = 220, 340, 35


def merlons(broken=()):
    out = []
    for i, x in enumerate([6, 62, 118, 174]):
        if i in broken:
            out.append(poly([(x, WALK + 2), (x, 16), (x + 14, 10), (x + 24, 20), (x + 40, 14),
                             (x + 40, WALK + 2)], STONE, WALL_LINE))
        else:
            out.append(rect(x, 2, 40, WALK + 4, STONE, WALL_LINE, 5))
            out.append(rect(x + 26, 5, 11, WALK - 2, STONE_DARK))
            out.append(rect(x + 4, 5, 20, 6, STONE_LIGHT, rx=3))
    return out


def wall_body():
    out = [rect(8, WALK, 204, WALL_H - WALK + 6, STONE, WALL_LINE, 6),
           rect(172, WALK + 4, 37, WALL_H - WALK, STONE_DARK)]
    # Courses of stone, every other one shifted by half a block.
    for row, y in enumerate(range(WALK + 40, WALL_H, 38)):
        out.append(path("M12 %d H208" % y, stroke=STONE_DARK, width=2))
        for x in range(30 + (row % 2) * 24, 200, 48):
            out.append(path("M%d %d V%d" % (x, y - 38 + 2, y - 2), stroke=STONE_DARK, width=2))
    out.append(rect(2, WALK - 4, 216, 16, STONE_LIGHT, WALL_LINE, 4))
    # The cannons' ledge: a beam on brackets at world y -1.2.
    out.append(rect(4, 150, 212, 12, WOOD_LIGHT, UNIT_LINE, 3))
    out.append(rect(4, 156, 212, 6, WOOD_DARK))
    for x in (24, 110, 196):
        out.append(poly([(x - 8, 162), (x + 8, 162), (x, 180)], WOOD_DARK, UNIT_LINE))
    # Gate with an arch and iron bands.
    out.append(path("M78 %d V268 A32 32 0 0 1 142 268 V%d Z" % (WALL_H, WALL_H), fill=WOOD_DARK,
                    width=WALL_LINE))
    out.append(path("M86 %d V270 A24 24 0 0 1 134 270 V%d Z" % (WALL_H, WALL_H),
                    fill=WOOD_LIGHT))
    for y in (282, 312):
        out.append(path("M86 %d H134" % y, stroke=INK_SOFT, width=4))
    out.append(path("M110 247 V%d" % WALL_H, stroke=WOOD_DARK, width=3))
    # Arrow slits.
    for x in (40, 180):
        out.append(rect(x - 5, 205, 10, 34, INK_SOFT, rx=5))
    return out


CRACKS = [
    "M60 60 L72 84 L64 104 L78 128",
    "M186 200 L172 222 L180 246",
    "M30 250 L46 262 L40 290",
    "M150 56 L140 76 L150 92",
    "M120 190 L104 206 L112 230 L98 244",
    "M200 280 L186 300 L194 326",
]


def fortress_wall(state):
    out = wall_body()
    cracks = CRACKS[:3] if state == 1 else CRACKS if state == 2 else []
    for d in cracks:
        out.append(path(d, stroke=INK_SOFT, width=4))
    if state == 2:
        # Knocked-out stones and rubble at the foot.
        out.append(poly([(140, 108), (166, 104), (170, 128), (144, 132)], INK_SOFT))
        out.append(poly([(22, 196), (46, 192), (44, 214), (20, 216)], INK_SOFT))
        for x, y, r in ((30, 334, 7), (188, 332, 9), (60, 336, 5)):
            out.append(circle(x, y, r, STONE_DARK, UNIT_LINE))
    out += merlons(broken=(1,) if state == 2 else ())
    write("fortress_wall_%d" % state, WALL_W, WALL_H, "\n".join(out))


# Keep behind the wall: 320 x 600, world x -9.3 .. -6.1 and y -3.05 .. 2.95. The inner wall's
# walk is at world y 1.1 (pixel 185), where the special weapons stand; a tower rises on the left.
KEEP_W, KEEP_H, INNER_TOP = 320, 600, 185


def fortress_keep():
    out = [rect(100, INNER_TOP, 214, KEEP_H - INNER_TOP + 6, STONE_DARK, WALL_LINE, 6),
           rect(104, INNER_TOP + 4, 206, 10, STONE)]
    for y in range(INNER_TOP + 44, KEEP_H, 40):
        out.append(path("M104 %d H310" % y, stroke=INK_SOFT, width=2, opacity=0.5))
    out.append(rect(96, INNER_TOP - 6, 222, 14, STONE, WALL_LINE, 4))
    for x in (150, 230, 290):
        out.append(rect(x - 5, INNER_TOP + 40, 10, 30, INK_SOFT, rx=5))
    # Tower: body, a lit left face, a window and the roof with a banner.
    out.append(rect(4, 118, 124, KEEP_H - 112, STONE, WALL_LINE, 6))
    out.append(rect(96, 122, 30, KEEP_H - 120, STONE_DARK))
    out.append(rect(8, 122, 14, KEEP_H - 120, STONE_LIGHT))
    for y in range(160, KEEP_H, 44):
        out.append(path("M8 %d H124" % y, stroke=STONE_DARK, width=2))
    out.append(path("M50 250 V228 A16 16 0 0 1 82 228 V250 Z", fill=INK_SOFT))
    out.append(path("M54 250 V230 A12 12 0 0 1 78 230 V250 Z", fill=GOLD, opacity=0.85))
    out.append(rect(0, 108, 132, 18, STONE_LIGHT, WALL_LINE, 4))
    out.append(poly([(-2, 112), (66, 8), (134, 112)], ROYAL, WALL_LINE))
    out.append(poly([(66, 8), (134, 112), (92, 112)], ROYAL_DARK))
    out.append(path("M66 8 V-2", stroke=INK, width=4))
    out.append(circle(66, 8, 7, GOLD, UNIT_LINE))
    # A banner down the tower's face.
    out.append(poly([(40, 300), (92, 300), (92, 400), (66, 384), (40, 400)], ROYAL, UNIT_LINE))
    out.append(poly([(52, 318), (80, 318), (66, 346)], GOLD))
    out.append(rect(36, 294, 60, 10, GOLD, UNIT_LINE, 3))
    write("fortress_keep", KEEP_W, KEEP_H, "\n".join(out))


# ---- archers (parts of a skeleton, drawn facing left; each pivot at its joint) ----

def archer_parts():
    # Body: 44 x 52, hips to shoulders; pivot at the feet.
    body = [
        rect(10, 36, 10, 16, WOOD_DARK, UNIT_LINE, 3), rect(24, 36, 10, 16, WOOD_DARK, UNIT_LINE, 3),
        rect(5, 47, 16, 5, INK_SOFT, rx=2), rect(20, 47, 16, 5, INK_SOFT, rx=2),
        # Quiver on the back (the right, away from the enemies).
        poly([(30, 6), (42, 2), (44, 30), (34, 32)], WOOD_LIGHT, UNIT_LINE),
        path("M36 4 L33 -2 M40 3 L40 -4", stroke=ROYAL, width=3),
        path("M4 40 Q2 12 14 6 H30 Q40 12 38 40 Z", fill=ROYAL, width=UNIT_LINE),
        path("M26 8 H30 Q40 12 38 40 H28 Z", fill=ROYAL_DARK),
        rect(3, 28, 36, 6, GOLD, 2, 2),
    ]
    write("archer_body", 46, 54, "\n".join(body),
          pivot=(0.47, 0.02))
    # Head: 40 x 40, a hooded face; pivot at the neck.
    head = [
        path("M6 34 Q2 8 22 4 Q38 4 36 30 L34 38 H8 Z", fill=ROYAL, width=UNIT_LINE),
        path("M24 5 Q38 6 36 30 L34 38 H26 Z", fill=ROYAL_DARK),
        path("M8 34 Q6 16 18 14 Q28 14 28 26 Q28 36 16 37 Z", fill=SKIN, width=UNIT_LINE),
        circle(13, 24, 2.6, INK_SOFT),
        path("M10 31 Q13 33 17 31", stroke=INK_SOFT, width=2),
        path("M6 16 Q14 10 26 14", stroke=GOLD, width=3),
    ]
    write("archer_head", 40, 40, "\n".join(head), pivot=(0.5, 0.05))
    # Bow arm: 40 x 56, drawn along +x from the shoulder (pivot) to the bow; the arrow leaves
    # from the bow's grip. Symmetric about its axis, so a turned bone never shows it upside
    # down.
    arm = [
        rect(0, 24, 24, 8, ROYAL, UNIT_LINE, 4),
        circle(25, 28, 5, SKIN, UNIT_LINE),
        path("M24 4 Q46 28 24 52", stroke=INK, width=7),
        path("M24 4 Q46 28 24 52", stroke=WOOD_LIGHT, width=4),
        path("M24 4 L14 28 L24 52", stroke=PAPER, width=1.5),
        rect(21, 1, 6, 6, GOLD, 1.5, 2), rect(21, 49, 6, 6, GOLD, 1.5, 2),
    ]
    write("archer_bow", 40, 56, "\n".join(arm), pivot=(0.05, 0.5))


# ---- cannons and special weapons ----

def cannons():
    # Barrel: 56 x 22 along +x, pivot at the trunnion 14 pixels from the breech.
    barrel = [
        path("M4 4 H48 Q54 4 54 11 Q54 18 48 18 H4 Q0 18 0 11 Q0 4 4 4 Z", fill=STEEL,
             width=UNIT_LINE),
        rect(2, 13, 50, 5, INK_SOFT, rx=2, opacity=0.6),
        rect(44, 2, 8, 18, STEEL, UNIT_LINE, 2),
        rect(12, 3, 6, 16, GOLD, 2, 2),
        rect(6, 6, 36, 3, PAPER, rx=1.5, opacity=0.5),
    ]
    write("cannon_barrel", 56, 22, "\n".join(barrel), pivot=(14 / 56, 0.5))
    # Carriage: 44 x 32, a wooden cradle on one wheel, pivot at the trunnion.
    carriage = [
        poly([(4, 10), (30, 6), (38, 22), (6, 24)], WOOD_LIGHT, UNIT_LINE),
        poly([(20, 8), (30, 6), (38, 22), (24, 23)], WOOD_DARK),
        circle(18, 22, 9, WOOD_DARK, UNIT_LINE),
        circle(18, 22, 3, GOLD),
    ]
    write("cannon_carriage", 44, 32, "\n".join(carriage), pivot=(16 / 44, 1 - 8 / 32))
    # Special weapons: a mortar tube with a band in the colour of its potion.
    for i, color in enumerate(POTION_COLORS):
        tube = [
            path("M0 5 H40 Q46 5 46 13 Q46 21 40 21 H0 Z", fill=ROYAL, width=UNIT_LINE),
            rect(0, 15, 44, 5, ROYAL_DARK),
            rect(38, 2, 9, 22, GOLD, UNIT_LINE, 3),
            rect(18, 4, 10, 18, color, 2, 3),
        ]
        write("special_tube_%d" % (i + 1), 48, 26, "\n".join(tube), pivot=(6 / 48, 0.5))
    stand = [
        poly([(6, 30), (18, 6), (30, 6), (42, 30)], WOOD_LIGHT, UNIT_LINE),
        poly([(24, 6), (30, 6), (42, 30), (30, 30)], WOOD_DARK),
        circle(24, 10, 6, GOLD, UNIT_LINE),
    ]
    write("special_stand", 48, 32, "\n".join(stand), pivot=(0.5, 1 - 10 / 32))


# ---- shots ----

# Slow, damage, life steal, heavy damage: green, frost blue, red, purple.
POTION_COLORS = [VENOM, FROST, BLOOD, PLUM]
POTION_MARKS = ["swirl", "shard", "heart", "star"]


def arrow_shaft(length, head=True):
    out = [
        # Fletching at the tail, shaft, steel head pointing +x.
        poly([(0, 2), (12, 7), (0, 12), (4, 7)], ROYAL, SHOT_LINE),
        rect(2, 5.5, length - 12, 3, WOOD_LIGHT, 1.2, 1.5),
    ]
    if head:
        out.append(poly([(length - 14, 2), (length, 7), (length - 14, 12), (length - 11, 7)],
                        STEEL, SHOT_LINE))
    return out


def shots():
    write("arrow", 64, 14, "\n".join(arrow_shaft(64)))
    for i, (color, mark) in enumerate(zip(POTION_COLORS, POTION_MARKS)):
        out = arrow_shaft(40, head=False)
        # A round flask for a head, its stopper towards the shaft.
        out.append(rect(30, 3.5, 8, 7, WOOD_DARK, 1.5, 2))
        out.append(circle(48, 7, 10, color, SHOT_LINE))
        out.append(circle(44.5, 3.5, 3, PAPER, opacity=0.8))
        if mark == "swirl":
            out.append(path("M44 9 Q48 3 52 9", stroke=INK_SOFT, width=2))
        elif mark == "shard":
            out.append(poly([(48, 1.5), (52, 7), (48, 12.5), (44, 7)], PAPER, 1.2))
        elif mark == "heart":
            out.append(path("M48 12 L43 7 Q43 3 46 3.5 Q48 4 48 6 Q48 4 50 3.5 Q53 3 53 7 Z",
                            fill=PAPER))
        else:
            out.append(poly(star(48, 7.5, 5, 2.2), SPARK, 1))
        # Centred on the shaft: the flask stands out 4 pixels above and below it.
        write("potion_arrow_%d" % (i + 1), 60, 22,
              '<g transform="translate(0 4)">%s</g>' % "\n".join(out))
    ball = [circle(16, 16, 13, INK_SOFT, SHOT_LINE), circle(12, 12, 5, STEEL),
            circle(11, 11, 2, PAPER, opacity=0.7)]
    write("cannon_ball", 32, 32, "\n".join(ball))
    big = [circle(38, 40, 30, INK_SOFT, UNIT_LINE + 1),
           path("M8 40 Q38 54 68 40", stroke=GOLD, width=6),
           path("M8 40 Q38 54 68 40", stroke=INK, width=1.5),
           circle(28, 28, 10, STEEL, opacity=0.9), circle(25, 25, 4, PAPER, opacity=0.8),
           rect(34, 4, 9, 9, STEEL, 2, 2),
           path("M38 5 Q44 -2 52 2", stroke=WOOD_LIGHT, width=2.5),
           poly(star(53, 6, 5, 2), SPARK), circle(53, 6, 2, PAPER)]
    write("big_ball", 76, 76, "\n".join(big))


def star(cx, cy, outer, inner, points=5):
    pts = []
    for k in range(points * 2):
        r = outer if k % 2 == 0 else inner
        a = -math.pi / 2 + k * math.pi / points
        pts.append((round(cx + r * math.cos(a), 2), round(cy + r * math.sin(a), 2)))
    return pts


def flames():
    # The fire area: 240 x 160 of tongues, tallest in the middle, pale cores.
    out = []
    tongues = [(20, 70), (52, 110), (88, 92), (120, 140), (152, 100), (186, 122), (220, 76)]
    for x, h in tongues:
        base = 160
        out.append(path("M%g %g Q%g %g %g %g Q%g %g %g %g Z" % (
            x - 26, base, x - 24, base - h * 0.6, x, base - h, x + 24, base - h * 0.6, x + 26,
            base), fill=FIRE, opacity=0.9))
    for x, h in tongues:
        h *= 0.55
        out.append(path("M%g 160 Q%g %g %g %g Q%g %g %g 160 Z" % (
            x - 13, x - 12, 160 - h * 0.6, x, 160 - h, x + 12, 160 - h * 0.6, x + 13),
            fill=SPARK, opacity=0.85))
    out.append(rect(0, 148, 240, 12, BLOOD, rx=6, opacity=0.6))
    write("flames", 240, 160, "\n".join(out))


def shield():
    # The shield booster: a dome of light over the wall and its archers, 2.6 x 4.4.
    out = [path("M10 440 V130 A120 120 0 0 1 250 130 V440 Z", fill=FROST, opacity=0.28),
           path("M10 440 V130 A120 120 0 0 1 250 130 V440", stroke=FROST, width=8,
                opacity=0.9),
           path("M40 420 V140 A90 90 0 0 1 110 52", stroke=PAPER, width=6, opacity=0.6),
           path("M10 440 V130 A120 120 0 0 1 250 130 V440", stroke=ROYAL, width=2,
                opacity=0.8)]
    write("shield_dome", 260, 440, "\n".join(out))


# ---- the slow and damage boosters' battlefield effects ----

# Both cover the field right of the wall, 14.6 x 6 world units: x -5.6 .. 9, y -4 .. 2, the
# ground line (y = -3) 500 pixels down. Each has a back half drawn behind the enemies and a
# front half over them.
FIELD_W, FIELD_H, FIELD_GROUND = 1460, 600, 500


def gradient(name, stops, x2=0, y2=1):
    """A linear gradient from the top (or left) of its shape; stops are (offset, colour, alpha)."""
    out = '<linearGradient id="%s" x1="0" y1="0" x2="%g" y2="%g">' % (name, x2, y2)
    for offset, color, alpha in stops:
        out += '<stop offset="%g" stop-color="%s" stop-opacity="%g"/>' % (offset, color, alpha)
    return out + "</linearGradient>"


def field_mask():
    """Fades an effect out towards the left and right ends of the field, so it has no edges."""
    return ('<mask id="ends">' + '<rect width="%d" height="%d" fill="url(#across)"/></mask>' % (
        FIELD_W, FIELD_H)), gradient("across", [(0, "#FFFFFF", 0), (0.07, "#FFFFFF", 1),
                                                  (0.93, "#FFFFFF", 1), (1, "#FFFFFF", 0)], 1, 0)


def snowflake(cx, cy, r, line=SHOT_LINE, turn=0):
    """Six arms with two barbs each, in frost over an ink outline."""
    arms = []
    for k in range(6):
        a = math.radians(turn + 60 * k)
        ux, uy = math.cos(a), math.sin(a)
        px, py = -uy, ux
        tip = (cx + ux * r, cy + uy * r)
        d = "M%g %g L%g %g" % (cx, cy, tip[0], tip[1])
        for f, w in ((0.55, 0.3), (0.8, 0.18)):
            bx, by = cx + ux * r * f, cy + uy * r * f
            for side in (1, -1):
                d += " M%g %g L%g %g" % (bx, by, bx + (ux * 0.6 + px * side) * r * w,
                                         by + (uy * 0.6 + py * side) * r * w)
        arms.append(d)
    d = " ".join(arms)
    return [path(d, stroke=INK, width=line + 3), path(d, stroke=FROST, width=line + 0.5),
            circle(cx, cy, r * 0.16, PAPER, line)]


def sparkle(cx, cy, r, color=PAPER):
    """A four-pointed glint."""
    return poly([(cx, cy - r), (cx + r * 0.25, cy - r * 0.25), (cx + r, cy),
                 (cx + r * 0.25, cy + r * 0.25), (cx, cy + r), (cx - r * 0.25, cy + r * 0.25),
                 (cx - r, cy), (cx - r * 0.25, cy - r * 0.25)], color)


def slow_haze():
    # A cold haze that thickens towards the ground, rime and ice on the ground and frost
    # crystals in the air: the whole field is held still while it lasts.
    mask, across = field_mask()
    defs = ("<defs>" + across + mask +
            gradient("cold", [(0, FROST, 0), (0.35, FROST, 0.26), (0.75, FROST, 0.5),
                              (1, PAPER, 0.65)]) + "</defs>")
    out = [defs, '<g mask="url(#ends)">',
           rect(0, 20, FIELD_W, FIELD_GROUND - 20, "url(#cold)")]
    # Banks of mist along the ground.
    for i, x in enumerate(range(-40, FIELD_W + 80, 130)):
        out.append('<ellipse cx="%d" cy="%d" rx="%d" ry="%d" fill="%s" opacity="0.35"/>' % (
            x, FIELD_GROUND - 26 - (i % 3) * 12, 120 + (i % 2) * 40, 46 + (i % 3) * 8, PAPER))
    # Rime over the ground: a crust with a scalloped top, lit along its upper edge.
    top = FIELD_GROUND - 8
    crust = "M0 %d" % top
    for i, x in enumerate(range(0, FIELD_W, 48)):
        crust += " Q%d %d %d %d" % (x + 24, top - 10 - (i % 3) * 4, x + 48, top)
    crust += " L%d %d L0 %d Z" % (FIELD_W, FIELD_GROUND + 12, FIELD_GROUND + 12)
    out.append(path(crust, fill=FROST, width=SHOT_LINE))
    out.append(rect(0, FIELD_GROUND + 4, FIELD_W, 8, STEEL, opacity=0.35))
    out.append(path("M0 %d H%d" % (top + 2, FIELD_W), stroke=PAPER, width=4, opacity=0.9))
    # Ice shards standing up out of the crust in clumps, leaning every which way.
    for i, x in enumerate(range(40, FIELD_W, 83)):
        for k, (dx, h, lean) in enumerate(((0, 30, -6), (12, 46, 4), (24, 24, 9))):
            if (i + k) % 4 == 3:
                continue
            h += (i * 13) % 14
            bx = x + dx
            out.append(poly([(bx - 8, top + 2), (bx + lean, top - h), (bx + 8, top + 2)], FROST,
                            SHOT_LINE))
            out.append(poly([(bx - 3, top), (bx + lean * 0.9, top - h + 6), (bx + 1, top)],
                            PAPER, opacity=0.85))
    for i, x in enumerate(range(70, FIELD_W, 140)):
        out.append(sparkle(x, top - 4 - (i * 11) % 30, 9))
    out.append("</g>")
    write("slow_haze", FIELD_W, FIELD_H, "\n".join(out))
    # Crystals hanging in the air, bigger low down where the haze is thick, and glints.
    front = ["<defs>" + across + mask + "</defs>", '<g mask="url(#ends)">']
    for i, x in enumerate(range(60, FIELD_W, 118)):
        y = 70 + (i * 137) % 360
        r = 14 + (y / 430) * 14 + (i % 3) * 3
        front += snowflake(x + (i * 31) % 40, y, r, turn=(i * 17) % 60)
    for i, x in enumerate(range(20, FIELD_W, 61)):
        front.append(sparkle(x, 40 + (i * 97) % 420, 5 + (i % 3) * 2))
    front.append("</g>")
    write("slow_crystals", FIELD_W, FIELD_H, "\n".join(front))


def damage_glow():
    # A warm blaze over the field that strikes every enemy at once: light wells up from the
    # ground, shafts of gold come down from the fortress's side, bursts flare where they land
    # and embers fly.
    mask, across = field_mask()
    defs = ("<defs>" + across + mask +
            gradient("warm", [(0, GOLD, 0), (0.45, GOLD, 0.14), (0.85, FIRE, 0.36),
                              (1, FIRE, 0.55)]) + "</defs>")
    out = [defs, '<g mask="url(#ends)">',
           rect(0, 40, FIELD_W, FIELD_GROUND - 40, "url(#warm)"),
           rect(0, FIELD_GROUND - 8, FIELD_W, 12, FIRE, rx=6, opacity=0.6),
           path("M0 %d H%d" % (FIELD_GROUND - 6, FIELD_W), stroke=SPARK, width=3, opacity=0.9),
           "</g>"]
    write("damage_glow", FIELD_W, FIELD_H, "\n".join(out))
    out = ["<defs>" + across + mask +
           gradient("shaft", [(0, SPARK, 0), (0.55, SPARK, 0.4), (1, PAPER, 0.9)]) + "</defs>",
           '<g mask="url(#ends)">']
    # Where the shafts land: uneven, low on the field where the enemies are.
    lands = [(150, 0, 1.0), (290, 46, 0.8), (420, 12, 1.1), (575, 60, 0.75), (700, 20, 1.0),
             (850, 4, 1.2), (960, 52, 0.8), (1090, 16, 1.05), (1230, 38, 0.9), (1350, 8, 1.1)]
    for x, up, k in lands:
        y = FIELD_GROUND - 20 - up
        w = 20 * k
        # Leaning as if shot from the left, where the fortress stands.
        out.append(poly([(x - 150 - w, 0), (x - 150 + w, 0), (x + w * 0.35, y),
                         (x - w * 0.35, y)], "url(#shaft)"))
    for x, up, k in lands:
        y = FIELD_GROUND - 20 - up
        out.append(poly(star(x, y, 34 * k, 12 * k, 8), FIRE, SHOT_LINE))
        out.append(poly(star(x, y, 22 * k, 8 * k, 8), SPARK))
        out.append(circle(x, y, 7 * k, PAPER))
    # Embers rising from the ground.
    for i, x in enumerate(range(40, FIELD_W, 61)):
        y = FIELD_GROUND - 40 - (i * 89) % 300
        r = 3 + (i % 4)
        out.append(circle(x, y, r + 2, FIRE, opacity=0.7))
        out.append(circle(x, y, r, SPARK))
    out.append("</g>")
    write("damage_strikes", FIELD_W, FIELD_H, "\n".join(out))
    # Over the wall: the archers stand in a golden blaze while their blow lands.
    aura_defs = ('<defs><radialGradient id="aura" cx="0.5" cy="0.75" r="0.6">'
                 '<stop offset="0" stop-color="%s" stop-opacity="0.85"/>'
                 '<stop offset="0.55" stop-color="%s" stop-opacity="0.5"/>'
                 '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient></defs>' % (
                     SPARK, GOLD, FIRE))
    aura = [aura_defs, '<ellipse cx="130" cy="125" rx="130" ry="100" fill="url(#aura)"/>']
    # Rays of light rising behind the archers (gold, not the fire booster's orange flames).
    for i, x in enumerate(range(22, 250, 26)):
        h = 70 + (i * 23) % 50
        for color, k, alpha in ((GOLD, 1.0, 0.6), (PAPER, 0.55, 0.75)):
            aura.append(path("M%g 180 Q%g %g %g %g Q%g %g %g 180 Z" % (
                x - 13 * k, x - 13 * k, 180 - h * k * 0.6, x, 180 - h * k, x + 13 * k,
                180 - h * k * 0.6, x + 13 * k), fill=color, opacity=alpha))
    for x, y in ((30, 60), (96, 22), (168, 36), (230, 66), (62, 100), (200, 104)):
        aura.append(poly(star(x, y, 12, 4.5), SPARK, SHOT_LINE))
    write("damage_aura", 260, 180, "\n".join(aura))

def main():
    for state in range(3):
        fortress_wall(state)
    fortress_keep()
    archer_parts()
    cannons()
    shots()
    flames()
    shield()
    slow_haze()
    damage_glow()


if __name__ == "__main__":
    main()
