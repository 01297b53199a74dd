#!/usr/bin/env python3
"""Draws the battle backdrops of the seven worlds as SVG into data/sprites/: per world a sky,
a band of clouds that drifts, three hill layers (far, mid, near; each paler than the one in
front) and the ground the enemies walk on; and each world's page picture for the world map.

Run from anywhere: python3 tools/draw_backgrounds.py. Colours are the background set of
docs/art.md, tinted per world; sizes are SVG pixels at 100 per world unit.
"""

import math
import pathlib

SPRITES = pathlib.Path(__file__).resolve().parent.parent / "data" / "sprites"

# The battle view is 17.8 x 10 units; every layer is 18 units wide.
W = 1800

# Per world: sky top and horizon, far, mid, near, ground top and body, the light (sun or moon)
# and what stands on the hills. Snow is third, since the map's snow falls on the third and
# sixth worlds.
WORLDS = [
    dict(name="meadow", sky=("#8FB3C9", "#D3E2E6"), far="#A9BDB4", mid="#8BA58E",
         near="#6F8C62", ground=("#6E8B4E", "#4F6639"), light="#F6E7B0", clouds="#F4F7F6",
         props="trees"),
    dict(name="forest", sky=("#86A9B8", "#CFDFDC"), far="#9CB5A8", mid="#7A9A80",
         near="#5B7D55", ground=("#5F7F44", "#435C31"), light="#F2E6B8", clouds="#EEF3F0",
         props="pines"),
    dict(name="snow", sky=("#A3B8CC", "#E4ECF1"), far="#D3DDE6", mid="#B6C6D3",
         near="#98ADBD", ground=("#E8EEF2", "#A9B8C4"), light="#FBFBF2", clouds="#FFFFFF",
         props="peaks"),
    dict(name="desert", sky=("#C7AF86", "#EDE2CC"), far="#D9C7A3", mid="#C7A97E",
         near="#AD8B5E", ground=("#C9A66B", "#98764A"), light="#FFF1C4", clouds="#F7EFDF",
         props="cacti"),
    dict(name="swamp", sky=("#8C9F94", "#C8D2C2"), far="#9DAA98", mid="#7D8E74",
         near="#5F7156", ground=("#5E6B45", "#3F4A30"), light="#E7E6C0", clouds="#DCE2D6",
         props="dead"),
    dict(name="ash", sky=("#867772", "#CDB7A4"), far="#A0918A", mid="#80716B",
         near="#635650", ground=("#5A4E4A", "#3B3331"), light="#F3B277", clouds="#B9ABA2",
         props="volcano"),
    dict(name="night castle", sky=("#222B45", "#56668A"), far="#5A6786", mid="#46516E",
         near="#343D56", ground=("#3E4A3E", "#2A322B"), light="#EEF1D8", clouds="#7C88A6",
         props="castles"),
]


def svg(width, height, body, defs=""):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
            'viewBox="0 0 %d %d">\n<defs>%s</defs>\n%s\n</svg>\n' % (
                width, height, width, height, defs, body))


# Every layer drawn, by name, for the map's pictures of the worlds.
DRAWN = {}


def write(name, width, height, body, defs=""):
    DRAWN[name] = (body, defs.replace('id="g"', 'id="g_%s"' % name).replace(
        "url(#g)", "url(#g_%s)" % name), body.replace("url(#g)", "url(#g_%s)" % name))
    (SPRITES / (name + ".svg")).write_text(svg(width, height, body, defs), encoding="utf-8")


# Tops of the layers in the battle's view (1800 x 1000 pixels, y = 5 at the top).
VIEW_TOPS = [("sky", 0), ("clouds", 70), ("far", 400), ("mid", 500), ("near", 580),
             ("ground", 788)]


def map_page(i):
    """The world's page on the map: its battle view at half size in a rounded gold frame."""
    defs, body = [], []
    for layer, top in VIEW_TOPS:
        _, layer_defs, layer_body = DRAWN["%s_%d" % (layer, i)]
        defs.append(layer_defs)
        body.append('<g transform="translate(0 %d)">%s</g>' % (top, layer_body))
    clip = '<clipPath id="frame"><rect width="1800" height="1000" rx="48"/></clipPath>'
    inner = ('<g transform="scale(0.5)"><g clip-path="url(#frame)">%s</g>'
             '<rect x="6" y="6" width="1788" height="988" rx="44" fill="none" '
             'stroke="#B9801C" stroke-width="12"/></g>' % "\n".join(body))
    write("map_world_%d" % i, 900, 500, inner, clip + "".join(defs))


def ridge(height, base, amplitude, waves, phase, step=20):
    """A closed silhouette over the whole width whose top is a sum of whole sine periods, so
    its two ends meet when the layer repeats."""
    pts = []
    for x in range(0, W + step, step):
        t = x / W * 2 * math.pi
        y = base - amplitude * sum(a * math.sin(k * t + phase * (i + 1))
                                   for i, (k, a) in enumerate(waves))
        pts.append("%d,%.1f" % (x, y))
    return "M0 %d L%s L%d %d Z" % (height, " L".join(pts), W, height)


def fill(d, color, opacity=None):
    extra = ' opacity="%g"' % opacity if opacity is not None else ""
    return '<path d="%s" fill="%s"%s/>' % (d, color, extra)


def ridge_top(x, base, amplitude, waves, phase):
    t = x / W * 2 * math.pi
    return base - amplitude * sum(a * math.sin(k * t + phase * (i + 1))
                                  for i, (k, a) in enumerate(waves))


def mix(a, b, t):
    pa = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    pb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02X%02X%02X" % tuple(round(x + (y - x) * t) for x, y in zip(pa, pb))


def sky(i, w):
    top, low = w["sky"]
    defs = ('<linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
            '</linearGradient>' % (top, low))
    body = ['<rect width="%d" height="1000" fill="url(#g)"/>' % W]
    # The light stands above the open field, away from the fortress and the HUD.
    cx, cy = 1180, 250
    if w["props"] == "castles":
        body.append('<circle cx="%d" cy="%d" r="62" fill="%s"/>' % (cx, cy, w["light"]))
        body.append('<circle cx="%d" cy="%d" r="62" fill="%s"/>' % (cx + 26, cy - 14, top))
        for k in range(40):
            x = (k * 397) % W
            y = 40 + (k * 211) % 420
            body.append('<circle cx="%d" cy="%d" r="%g" fill="#FFF8E7" opacity="%g"/>' % (
                x, y, 1.5 + (k % 3) * 0.8, 0.4 + (k % 4) * 0.15))
    else:
        body.append('<circle cx="%d" cy="%d" r="110" fill="%s" opacity="0.35"/>' % (
            cx, cy, w["light"]))
        body.append('<circle cx="%d" cy="%d" r="68" fill="%s"/>' % (cx, cy, w["light"]))
    write("sky_%d" % i, W, 1000, "\n".join(body), defs)


def clouds(i, w):
    # 18 x 2.4: small puffs that wrap around the edges, so the band can drift without a seam.
    body = []
    for x, y, s in [(150, 110, 0.55), (620, 60, 0.4), (980, 140, 0.65), (1450, 80, 0.5),
                    (1760, 150, 0.35)]:
        for shift in (-W, 0, W):
            cx = x + shift
            if cx < -300 or cx > W + 300:
                continue
            puffs = ['<circle cx="%g" cy="%g" r="%g"/>' % (cx + dx * s, y + dy * s, r * s)
                     for dx, dy, r in ((-70, 10, 46), (-20, -18, 62), (45, -4, 54), (95, 14, 38))]
            puffs.append('<rect x="%g" y="%g" width="%g" height="%g" rx="%g"/>' % (
                cx - 110 * s, y + 4 * s, 220 * s, 46 * s, 23 * s))
            # One group at one opacity, so overlapping puffs do not show their seams.
            body.append('<g fill="%s" opacity="0.6">%s</g>' % (w["clouds"], "".join(puffs)))
    write("clouds_%d" % i, W, 240, "\n".join(body))


def props(kind, color, base_fn, count, size, seed):
    """Silhouettes standing on a ridge, in the ridge's own colour."""
    out = []
    for k in range(count):
        x = (k + 0.5) * W / count + math.sin(k * 7.3 + seed) * 40
        y = base_fn(x) + 4
        s = size * (0.8 + 0.4 * ((k * 37 + seed) % 10) / 10)
        if kind == "trees":
            out.append('<rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>' % (
                x - 4 * s, y - 30 * s, 8 * s, 30 * s, color))
            out.append('<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (x, y - 40 * s, 22 * s,
                                                                        color))
        elif kind == "pines":
            out.append(fill("M%g %g L%g %g L%g %g Z" % (x - 20 * s, y, x, y - 90 * s,
                                                         x + 20 * s, y), color))
        elif kind == "cacti":
            out.append('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"/>' % (
                x - 6 * s, y - 50 * s, 12 * s, 50 * s, 6 * s, color))
            out.append('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"/>' % (
                x - 22 * s, y - 40 * s, 10 * s, 22 * s, 5 * s, color))
        elif kind == "dead":
            out.append(fill("M%g %g L%g %g L%g %g L%g %g L%g %g L%g %g Z" % (
                x - 5 * s, y, x - 3 * s, y - 40 * s, x - 20 * s, y - 62 * s, x - 1 * s,
                y - 48 * s, x + 14 * s, y - 70 * s, x + 5 * s, y), color))
        elif kind == "castles":
            out.append('<rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>' % (
                x - 14 * s, y - 70 * s, 28 * s, 70 * s, color))
            out.append(fill("M%g %g L%g %g L%g %g Z" % (x - 18 * s, y - 70 * s, x,
                                                         y - 100 * s, x + 18 * s, y - 70 * s),
                            color))
    return out


def hills(i, w):
    kind = w["props"]
    # Far: 18 x 4 with its foot at the ground line.
    far_waves = [(2, 0.5), (3, 0.3), (7, 0.12)]
    body = []
    if kind == "peaks" or kind == "volcano":
        waves = [(3, 0.6), (5, 0.3), (11, 0.1)]
        body.append(fill(ridge(400, 200, 150, waves, 0.7), w["far"]))
        if kind == "peaks":
            # Snow caps: the same ridge, clipped to its upper part.
            body.append('<clipPath id="c"><rect width="%d" height="150"/></clipPath>' % W)
            body.append('<path d="%s" fill="#FFFFFF" opacity="0.7" clip-path="url(#c)"/>' % (
                ridge(400, 200, 150, waves, 0.7)))
        else:
            body.append(fill("M1000 400 L1240 80 L1360 80 L1600 400 Z", w["far"]))
            body.append(fill("M1240 80 L1360 80 L1335 112 L1300 96 L1268 114 Z", "#F08A24",
                             0.8))
            for dx, dy, r in ((0, 52, 26), (24, 24, 34), (58, -4, 40)):
                body.append('<circle cx="%d" cy="%d" r="%d" fill="%s" opacity="0.35"/>' % (
                    1300 + dx, dy, r, mix(w["far"], "#FFFFFF", 0.25)))
    elif kind == "cacti":
        body.append(fill(ridge(400, 260, 70, [(2, 0.6), (3, 0.4)], 1.1), w["far"]))
    else:
        body.append(fill(ridge(400, 240, 90, far_waves, 0.3), w["far"]))
    if kind == "castles":
        body += props("castles", w["far"], lambda x: ridge_top(x, 240, 90, far_waves, 0.3), 3,
                      1.4, 5)
    write("far_%d" % i, W, 400, "\n".join(body))

    # Mid: 18 x 3.
    mid_waves = [(3, 0.5), (4, 0.35), (9, 0.1)]
    base = lambda x: ridge_top(x, 190, 60, mid_waves, 1.9)
    body = [fill(ridge(300, 190, 60, mid_waves, 1.9), w["mid"])]
    prop = {"meadow": "trees"}.get(w["name"], kind)
    if prop in ("trees", "pines", "cacti", "dead", "castles"):
        body += props(prop, w["mid"], base, 14 if prop in ("pines", "trees") else 6, 1.0, 2)
    write("mid_%d" % i, W, 300, "\n".join(body))

    # Near: 18 x 2.2, a low line of hills with a darker foot.
    near_waves = [(4, 0.5), (6, 0.3), (13, 0.1)]
    base = lambda x: ridge_top(x, 150, 36, near_waves, 0.9)
    body = [fill(ridge(220, 150, 36, near_waves, 0.9), w["near"])]
    if prop in ("trees", "pines", "dead"):
        body += props(prop, w["near"], base, 9, 1.3, 4)
    write("near_%d" % i, W, 220, "\n".join(body))


def ground(i, w):
    # 18 x 2.4 with the walking line 12 pixels below its top edge (world y -3).
    top, body_color = w["ground"]
    line = 12
    out = ['<rect y="%d" width="%d" height="%d" fill="%s"/>' % (line + 14, W, 240, body_color),
           '<rect y="%d" width="%d" height="22" rx="8" fill="%s"/>' % (line, W, top)]
    # Tufts or drifts along the edge, then stones in the soil.
    for k in range(60):
        x = k * 30 + (k * 17) % 13
        if w["name"] in ("snow",):
            out.append('<ellipse cx="%d" cy="%d" rx="22" ry="7" fill="#FFFFFF"/>' % (x, line + 3))
        elif w["name"] in ("desert", "ash", "night castle"):
            out.append('<ellipse cx="%d" cy="%d" rx="10" ry="4" fill="%s"/>' % (
                x, line + 2, top))
        else:
            out.append(fill("M%d %d l5 -11 l4 11 l4 -8 l3 8 Z" % (x, line + 2), top))
    for k in range(40):
        x = (k * 173) % W
        y = line + 44 + (k * 61) % 160
        out.append('<ellipse cx="%d" cy="%d" rx="%d" ry="%d" fill="%s"/>' % (
            x, y, 8 + k % 9, 4 + k % 4, mix(body_color, top, 0.35)))
    out.append('<rect y="%d" width="%d" height="6" fill="%s" opacity="0.35"/>' % (
        line + 20, W, "#1E1B24"))
    write("ground_%d" % i, W, 240, "\n".join(out))


def main():
    for i, w in enumerate(WORLDS, start=1):
        sky(i, w)
        clouds(i, w)
        hills(i, w)
        ground(i, w)
        map_page(i)


if __name__ == "__main__":
    main()
