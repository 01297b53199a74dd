"""Enemy art: the part sprites (SVG with a JSON pivot) and the skeleton of every enemy.

Each enemy is drawn from a LOOK: head, headgear, torso, back item, weapon and colours, all
taken from the palette of docs/art.md. Parts are drawn in world units around their joint
(y up, facing left, light from the top left) and written at 100 pixels per unit.
"""

import math

PALETTE = {
    "ink": "#1E1B24", "ink-soft": "#3A3440",
    "moss": "#6FA83A", "moss-dark": "#3F6B27",
    "plum": "#7D4AA8", "plum-dark": "#4B2A69",
    "blood": "#C63F37", "blood-dark": "#7E211D",
    "bone": "#EDE3C8", "bone-dark": "#B8A67E",
    "steel": "#8C96A3", "steel-dark": "#5B6370",
    "wood-light": "#C98E52", "wood-dark": "#6B4224",
    "fire": "#F08A24", "venom": "#8BE04E", "frost": "#BDE7F5", "spark": "#FFE45C",
}

# The shadow side of each fill; a fill without one is drawn flat.
DARK = {"moss": "moss-dark", "plum": "plum-dark", "blood": "blood-dark", "bone": "bone-dark",
        "steel": "steel-dark", "wood-light": "wood-dark", "ink-soft": "ink", "fire": "blood",
        "frost": "steel", "spark": "fire", "moss-dark": "ink-soft", "plum-dark": "ink-soft",
        "blood-dark": "ink-soft", "steel-dark": "ink-soft", "wood-dark": "ink-soft",
        "bone-dark": "wood-dark"}

PIXELS_PER_UNIT = 100
# Outline: 3% of a regular enemy's 1.6 units, in the units of a size-one enemy.
OUTLINE = 0.048


def rgba(name, alpha=1.0):
    """A palette colour as the RGBA floats of a renderer's colour."""
    h = PALETTE[name].lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255, 3) for i in (0, 2, 4)] + [alpha]


# ---- shapes, in part units (y up) ----

def ellipse(cx, cy, rx, ry, fill, shade=True, line=True):
    return {"kind": "ellipse", "c": (cx, cy), "r": (rx, ry), "fill": fill, "shade": shade,
            "line": line}


def poly(points, fill, shade=True, line=True):
    return {"kind": "poly", "points": points, "fill": fill, "shade": shade, "line": line}


def blob(points, fill, shade=True, line=True):
    """A smooth closed curve through the points."""
    return {"kind": "blob", "points": points, "fill": fill, "shade": shade, "line": line}


def stroke(points, color="ink", width=1.0):
    """An open line, `width` in outlines."""
    return {"kind": "stroke", "points": points, "fill": color, "width": width}


def box(x0, y0, x1, y1, fill, r=0.03, shade=True, line=True):
    """A rounded rectangle, as a blob through its corner arcs."""
    pts = []
    for cx, cy, a0 in ((x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180),
                       (x1 - r, y0 + r, 270)):
        for i in range(3):
            a = math.radians(a0 + i * 45)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(pts, fill, shade, line)


def _bounds(shape):
    if shape["kind"] == "ellipse":
        (cx, cy), (rx, ry) = shape["c"], shape["r"]
        return [(cx - rx, cy - ry), (cx + rx, cy + ry)]
    return list(shape["points"])


def _path(points, closed, tx, smooth):
    p = [tx(x, y) for x, y in points]
    if not smooth or len(p) < 3:
        d = "M" + " L".join("%.1f,%.1f" % q for q in p)
        return d + (" Z" if closed else "")
    # Catmull-Rom through the points, as cubic curves.
    n = len(p)
    d = "M%.1f,%.1f" % p[0]
    for i in range(n):
        p0, p1, p2, p3 = p[i - 1], p[i], p[(i + 1) % n], p[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += " C%.1f,%.1f %.1f,%.1f %.1f,%.1f" % (c1 + c2 + p2)
    return d + " Z"


def _element(shape, tx, scale, extra=""):
    if shape["kind"] == "ellipse":
        (cx, cy), (rx, ry) = shape["c"], shape["r"]
        x, y = tx(cx, cy)
        return '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f"%s/>' % (
            x, y, rx * scale, ry * scale, extra)
    d = _path(shape["points"], shape["kind"] != "stroke", tx, shape["kind"] == "blob")
    return '<path d="%s"%s/>' % (d, extra)


def svg(shapes, k, outline=1.0):
    """The SVG text of a part and its pivot (the joint at (0, 0)) as fractions of its size;
    `outline` scales the outline (small sprites take a thinner one)."""
    scale = PIXELS_PER_UNIT * k
    line = OUTLINE * k * PIXELS_PER_UNIT * outline
    pts = [p for s in shapes for p in _bounds(s)] + [(0, 0)]
    margin = (OUTLINE + 0.02)
    x0 = min(p[0] for p in pts) - margin
    x1 = max(p[0] for p in pts) + margin
    y0 = min(p[1] for p in pts) - margin
    y1 = max(p[1] for p in pts) + margin
    w, h = math.ceil((x1 - x0) * scale), math.ceil((y1 - y0) * scale)
    tx = lambda x, y: ((x - x0) * scale, (y1 - y) * scale)
    body = []
    for i, s in enumerate(shapes):
        if s["kind"] == "stroke":
            body.append(_element(s, tx, scale, ' fill="none" stroke="%s" stroke-width="%.1f" '
                                 'stroke-linecap="round" stroke-linejoin="round"'
                                 % (PALETTE[s["fill"]], line * s["width"])))
            continue
        fill = PALETTE[s["fill"]]
        dark = DARK.get(s["fill"]) if s["shade"] else None
        if dark:
            # The shadow side: the shape in its dark colour, with the lit copy moved towards
            # the light laid over it and cut to the shape.
            lo = min(min(b[1][0] - b[0][0], b[1][1] - b[0][1]) for b in [_box(s)])
            shift = max(0.015, lo * 0.22) * scale
            cid = "c%d" % i
            body.append('<clipPath id="%s">%s</clipPath>' % (cid, _element(s, tx, scale)))
            body.append(_element(s, tx, scale, ' fill="%s"' % PALETTE[dark]))
            body.append('<g clip-path="url(#%s)"><g transform="translate(%.1f,%.1f)">%s</g></g>'
                        % (cid, -shift, -shift, _element(s, tx, scale, ' fill="%s"' % fill)))
        else:
            body.append(_element(s, tx, scale, ' fill="%s"' % fill))
        if s["line"]:
            body.append(_element(s, tx, scale, ' fill="none" stroke="%s" stroke-width="%.1f" '
                                 'stroke-linejoin="round"' % (PALETTE["ink"], line)))
    text = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            % (w, h, w, h) + "\n".join(body) + "\n</svg>\n")
    pivot = [round(-x0 * scale / w, 4), round(-y0 * scale / h, 4)]
    return text, pivot


def _box(s):
    b = _bounds(s)
    return ((min(p[0] for p in b), min(p[1] for p in b)), (max(p[0] for p in b), max(p[1] for p in b)))


# ---- the body plan (units of a size-one enemy, y up, facing left) ----

HIP_Y = -0.5
NECK_Y = 0.78      # above the hip, in the body's frame
SHOULDER_FRONT = (-0.12, 0.62)
SHOULDER_BACK = (0.13, 0.64)
LEG_FRONT_X, LEG_BACK_X = -0.08, 0.09
ARM_LENGTH = 0.38  # shoulder to the hand's centre
HAND = (0.0, -ARM_LENGTH)


def leg(look, back):
    c = look["legs"]
    foot = look.get("feet", "ink-soft")
    w = 0.075 * look.get("build", 1.0) ** 0.5
    shapes = [box(-w, -0.25, w, 0.04, c, r=0.04),
              blob([(-0.17, -0.3), (0.06, -0.31), (0.07, -0.22), (-0.06, -0.2), (-0.16, -0.24)], foot)]
    return shapes


def arm(look, back):
    c = look["sleeve"]
    w = 0.062 * look.get("build", 1.0) ** 0.5
    hand = look.get("hands", look["skin"])
    shapes = [box(-w, -ARM_LENGTH + 0.02, w, 0.06, c, r=0.05),
              ellipse(HAND[0], HAND[1], 0.085 * look.get("build", 1.0) ** 0.3, 0.08, hand)]
    if look.get("claws"):
        shapes.append(poly([(-0.07, -0.44), (-0.04, -0.5), (-0.02, -0.44)], "bone", False))
    return shapes


def torso(look):
    b = look.get("build", 1.0)
    kind = look["torso"]
    cloth, trim = look["cloth"], look.get("trim", "ink-soft")
    hw, sw = 0.26 * b, 0.3 * b  # half widths at the hip and at the shoulders
    shapes = []
    back = look.get("back")
    if back == "quiver":
        shapes += [box(0.12, 0.2, 0.3, 0.72, "wood-dark", r=0.05),
                   stroke([(0.17, 0.72), (0.12, 0.86)], "ink"), stroke([(0.24, 0.72), (0.25, 0.88)], "ink"),
                   poly([(0.08, 0.86), (0.16, 0.84), (0.13, 0.93)], "bone", False),
                   poly([(0.2, 0.87), (0.29, 0.87), (0.25, 0.96)], "bone", False)]
    elif back == "keg":
        shapes += [box(0.08, 0.12, 0.46, 0.72, "wood-light", r=0.08),
                   stroke([(0.08, 0.28), (0.46, 0.28)], "ink-soft", 1.2), stroke([(0.08, 0.56), (0.46, 0.56)], "ink-soft", 1.2),
                   stroke([(0.3, 0.72), (0.34, 0.84), (0.42, 0.86)], "ink", 0.8),
                   ellipse(0.44, 0.88, 0.05, 0.05, "fire", False, False),
                   ellipse(0.44, 0.88, 0.025, 0.025, "spark", False, False)]
    elif back == "cape":
        c = look.get("cape", "blood")
        shapes += [blob([(-0.05, 0.72), (0.32 * b, 0.66), (0.46 * b, 0.1), (0.5 * b, -0.16), (0.1, -0.12), (0.05, 0.3)], c)]
    elif back == "sack":
        shapes += [blob([(0.05, 0.7), (0.4, 0.72), (0.58, 0.4), (0.5, 0.05), (0.15, 0.05), (0.02, 0.35)], "wood-dark"),
                   ellipse(0.3, 0.76, 0.1, 0.1, "ink-soft"), ellipse(0.45, 0.7, 0.09, 0.09, "ink-soft"),
                   stroke([(0.3, 0.86), (0.33, 0.94)], "wood-light", 0.7), ellipse(0.34, 0.96, 0.03, 0.03, "fire", False, False)]
    if kind == "robe":
        shapes.append(blob([(-sw, 0.66), (sw, 0.66), (hw + 0.06, -0.05), (hw + 0.1, -0.3),
                            (-hw - 0.1, -0.3), (-hw - 0.06, -0.05)], cloth))
        shapes.append(stroke([(-hw * 0.8, 0.2), (hw * 0.8, 0.2)], trim, 1.4))
        shapes.append(poly([(-0.06, 0.66), (0.06, 0.66), (0.0, 0.5)], trim, False))
    elif kind == "ribs":
        shapes.append(box(-0.035, -0.06, 0.035, 0.72, "bone", r=0.03))
        for y in (0.58, 0.46, 0.34, 0.22):
            shapes.append(blob([(-0.2, y), (0.2, y), (0.16, y - 0.06), (-0.16, y - 0.06)], "bone"))
        shapes.append(blob([(-0.18, 0.02), (0.18, 0.02), (0.14, -0.08), (-0.14, -0.08)], "bone"))
    elif kind == "belly":
        shapes.append(blob([(-sw, 0.66), (sw, 0.66), (hw + 0.08, 0.25), (hw, -0.06), (-hw - 0.02, -0.06),
                            (-hw - 0.16, 0.25)], look["skin"]))
        shapes.append(box(-hw - 0.02, -0.1, hw + 0.02, 0.12, cloth, r=0.05))
        shapes.append(stroke([(-hw - 0.02, 0.12), (hw, 0.12)], trim, 1.3))
    elif kind == "armour":
        shapes.append(blob([(-sw, 0.68), (sw, 0.68), (hw + 0.02, 0.1), (hw, -0.08), (-hw, -0.08),
                            (-hw - 0.04, 0.1)], cloth))
        shapes.append(blob([(-sw * 0.7, 0.6), (sw * 0.3, 0.6), (sw * 0.3, 0.2), (-sw * 0.6, 0.18)], look.get("plate", "steel")))
        shapes.append(box(-hw - 0.02, -0.08, hw + 0.02, 0.06, trim, r=0.03))
        shapes.append(ellipse(-sw * 0.85, 0.62, 0.13 * b, 0.09 * b, look.get("plate", "steel")))
    elif kind == "stone":
        shapes.append(poly([(-sw, 0.7), (sw, 0.72), (hw + 0.06, 0.05), (hw, -0.08), (-hw, -0.08),
                            (-hw - 0.08, 0.1)], cloth))
        shapes.append(poly([(-0.18, 0.45), (0.02, 0.55), (0.14, 0.32), (-0.04, 0.16), (-0.2, 0.26)], "fire", False))
        shapes.append(ellipse(-0.04, 0.36, 0.07, 0.07, "spark", False, False))
        shapes.append(stroke([(-0.26, 0.1), (-0.1, 0.2), (0.05, 0.04)], "ink-soft", 0.8))
    else:  # tunic
        shapes.append(blob([(-sw, 0.64), (sw, 0.64), (hw + 0.04, 0.12), (hw + 0.06, -0.1), (-hw - 0.06, -0.1),
                            (-hw - 0.04, 0.12)], cloth))
        shapes.append(box(-hw - 0.03, 0.02, hw + 0.03, 0.12, trim, r=0.03))
        shapes.append(box(-0.05, 0.03, 0.05, 0.11, "bone", r=0.02, shade=False))
    return shapes


def head(look):
    kind = look["head"]
    skin = look["skin"]
    glow = look.get("eyes", "ink")
    shapes = []
    cy = 0.27
    if kind in ("goblin", "imp"):
        r = 0.23 if kind == "goblin" else 0.2
        # Ears first, so the head overlaps their roots.
        shapes += [blob([(0.1, 0.33), (0.44, 0.46), (0.14, 0.22)], skin),
                   blob([(-0.14, 0.36), (-0.36, 0.5), (-0.18, 0.26)], skin)]
        shapes.append(ellipse(0.0, cy, r, r * 0.95, skin))
        shapes.append(blob([(-0.12, 0.3), (-0.3, 0.2), (-0.15, 0.16)], skin))  # nose
        shapes += [ellipse(-0.1, 0.33, 0.045, 0.05, "bone", False, False),
                   ellipse(-0.115, 0.33, 0.022, 0.03, glow, False, False)]
        shapes.append(stroke([(-0.17, 0.1), (-0.06, 0.12)], "ink", 0.7))
        if kind == "imp":
            shapes += [poly([(-0.06, 0.42), (-0.13, 0.58), (0.02, 0.44)], "bone"),
                       poly([(0.06, 0.44), (0.12, 0.6), (0.14, 0.38)], "bone")]
    elif kind in ("orc", "troll", "demon"):
        r = {"orc": 0.25, "troll": 0.27, "demon": 0.25}[kind]
        if kind == "troll":
            shapes.append(blob([(0.14, 0.36), (0.34, 0.42), (0.2, 0.24)], skin))
        shapes.append(blob([(-0.24, 0.4), (0.0, 0.52), (0.24, 0.42), (0.26, 0.12), (0.0, 0.02),
                            (-0.27, 0.1)], skin))
        shapes.append(blob([(-0.27, 0.16), (-0.02, 0.08), (0.08, -0.02), (-0.24, -0.02)], skin))  # jaw
        shapes += [poly([(-0.22, 0.07), (-0.25, 0.2), (-0.18, 0.1)], "bone", False),
                   poly([(-0.08, 0.05), (-0.08, 0.17), (-0.03, 0.06)], "bone", False)]
        shapes.append(stroke([(-0.24, 0.36), (-0.06, 0.33)], "ink", 1.2))  # brow
        shapes += [ellipse(-0.14, 0.29, 0.045, 0.04, "bone" if glow == "ink" else glow, False, False),
                   ellipse(-0.155, 0.29, 0.022, 0.025, "ink" if glow == "ink" else "spark", False, False)]
        _ = r
    elif kind == "skull":
        shapes.append(blob([(-0.22, 0.36), (0.0, 0.52), (0.22, 0.4), (0.2, 0.14), (0.04, 0.04),
                            (-0.2, 0.08)], "bone"))
        shapes.append(box(-0.2, -0.02, 0.02, 0.1, "bone", r=0.03))
        shapes += [ellipse(-0.12, 0.26, 0.06, 0.065, "ink", False, False),
                   ellipse(0.03, 0.27, 0.055, 0.06, "ink", False, False)]
        if glow != "ink":
            shapes += [ellipse(-0.12, 0.26, 0.03, 0.03, glow, False, False),
                       ellipse(0.03, 0.27, 0.028, 0.028, glow, False, False)]
        shapes.append(poly([(-0.2, 0.14), (-0.16, 0.18), (-0.15, 0.12)], "ink", False, False))
        for x in (-0.17, -0.11, -0.05):
            shapes.append(stroke([(x, -0.01), (x, 0.09)], "ink", 0.5))
    elif kind == "hood":
        c = look.get("hood", look["cloth"])
        shapes.append(blob([(-0.06, 0.62), (0.22, 0.46), (0.26, 0.12), (0.0, 0.0), (-0.26, 0.08),
                            (-0.28, 0.36)], c))
        shapes.append(blob([(-0.26, 0.34), (-0.06, 0.4), (0.02, 0.24), (-0.06, 0.08), (-0.24, 0.1)], "ink-soft", False))
        shapes += [ellipse(-0.17, 0.26, 0.035, 0.03, glow, False, False),
                   ellipse(-0.06, 0.26, 0.035, 0.03, glow, False, False)]
    elif kind == "golem":
        shapes.append(poly([(-0.24, 0.44), (0.2, 0.5), (0.24, 0.06), (-0.22, 0.02)], look["cloth"]))
        shapes.append(box(-0.24, 0.22, 0.0, 0.3, "ink", r=0.02, shade=False, line=False))
        shapes += [ellipse(-0.17, 0.26, 0.04, 0.03, "fire", False, False),
                   ellipse(-0.06, 0.26, 0.04, 0.03, "fire", False, False)]
        shapes.append(stroke([(0.08, 0.44), (0.02, 0.34), (0.12, 0.24)], "ink-soft", 0.8))
    hat = look.get("hat")
    metal = look.get("metal", "steel")
    if hat == "helmet":
        shapes.append(blob([(-0.27, 0.36), (-0.1, 0.58), (0.16, 0.56), (0.28, 0.36), (0.02, 0.4)], metal))
        shapes.append(box(-0.2, 0.14, -0.15, 0.4, metal, r=0.02))
    elif hat == "spiked":
        shapes.append(blob([(-0.27, 0.38), (-0.1, 0.58), (0.16, 0.56), (0.28, 0.38), (0.02, 0.42)], metal))
        for x, a in ((-0.16, 0.66), (0.0, 0.72), (0.15, 0.64)):
            shapes.append(poly([(x - 0.04, 0.52), (x, a), (x + 0.04, 0.52)], "bone"))
    elif hat == "horns":
        c = look.get("horn", "bone")
        s = look.get("hornSize", 1.0)
        shapes.append(blob([(0.02, 0.42), (0.22 * s, 0.62 * s + 0.1), (0.36 * s, 0.86 * s), (0.3 * s, 0.6 * s + 0.08),
                            (0.14, 0.36)], c))
        shapes.append(blob([(-0.14, 0.42), (-0.3 * s, 0.6 * s + 0.1), (-0.44 * s, 0.84 * s), (-0.38 * s, 0.56 * s + 0.08),
                            (-0.22, 0.34)], c))
    elif hat == "crown":
        c = look.get("crownColor", "bone")
        shapes.append(poly([(-0.2, 0.44), (-0.22, 0.66), (-0.12, 0.56), (-0.04, 0.7), (0.05, 0.56),
                            (0.14, 0.68), (0.2, 0.46)], c))
        shapes += [ellipse(-0.04, 0.52, 0.035, 0.035, "blood", False), ellipse(0.1, 0.52, 0.03, 0.03, "venom", False)]
    elif hat == "bandana":
        c = look.get("bandana", "blood")
        shapes.append(blob([(-0.22, 0.38), (-0.02, 0.5), (0.22, 0.4), (0.18, 0.32), (-0.2, 0.3)], c))
        shapes.append(blob([(0.18, 0.38), (0.36, 0.34), (0.3, 0.24), (0.2, 0.3)], c))
    elif hat == "plume":
        shapes.append(blob([(-0.27, 0.36), (-0.1, 0.58), (0.16, 0.56), (0.28, 0.36), (0.02, 0.4)], metal))
        shapes.append(box(-0.28, 0.2, 0.0, 0.3, "ink", r=0.02, shade=False))
        shapes.append(blob([(0.0, 0.56), (0.18, 0.8), (0.42, 0.78), (0.2, 0.6)], look.get("plumeColor", "blood")))
    return shapes


def weapon(look):
    """Drawn in the front arm's frame; the hand holds it at HAND."""
    kind = look.get("weapon")
    hx, hy = HAND
    m = look.get("metal", "steel")
    big = look.get("weaponSize", 1.0)
    up = lambda pts: [(hx + x * big, hy + y * big) for x, y in pts]
    if kind in ("club", "giantclub"):
        s = 1.0 if kind == "club" else 1.35
        shapes = [poly(up([(-0.03, -0.02), (0.03, 0.02), (-0.3 * s, 0.5 * s), (-0.4 * s, 0.42 * s)]), "wood-light"),
                  blob(up([(-0.24 * s, 0.36 * s), (-0.38 * s, 0.6 * s), (-0.52 * s, 0.5 * s), (-0.4 * s, 0.28 * s)]), "wood-light")]
        if kind == "giantclub":
            # Spikes stand out of the club's head, drawn first so the head covers their roots.
            cx, cy, r = -0.39 * s, 0.45 * s, 0.12 * s
            spikes = []
            for a in (20, 75, 130, 185):
                t = math.radians(a)
                ux, uy = math.cos(t), math.sin(t)
                spikes.append(poly(up([(cx + ux * r * 0.6 - uy * 0.035, cy + uy * r * 0.6 + ux * 0.035),
                                       (cx + ux * (r + 0.1), cy + uy * (r + 0.1)),
                                       (cx + ux * r * 0.6 + uy * 0.035, cy + uy * r * 0.6 - ux * 0.035)]), "bone", False))
            shapes = shapes[:1] + spikes + shapes[1:]
        return shapes
    if kind in ("sword", "greatsword", "dagger"):
        s = {"sword": 1.0, "greatsword": 1.5, "dagger": 0.55}[kind]
        # A blade from the guard up and forward, with a point.
        dx, dy = -0.64, 0.77
        nx, ny = dy, -dx
        w, length = 0.045 * (1.2 if kind == "greatsword" else 1.0), 0.62 * s
        b0 = 0.05
        blade = [(b0 * dx + w * nx, b0 * dy + w * ny), ((length - 0.08) * dx + w * nx, (length - 0.08) * dy + w * ny),
                 (length * dx, length * dy),
                 ((length - 0.08) * dx - w * nx, (length - 0.08) * dy - w * ny), (b0 * dx - w * nx, b0 * dy - w * ny)]
        guard = [(0.05 * dx + 0.11 * nx, 0.05 * dy + 0.11 * ny), (0.08 * dx + 0.11 * nx, 0.08 * dy + 0.11 * ny),
                 (0.08 * dx - 0.11 * nx, 0.08 * dy - 0.11 * ny), (0.05 * dx - 0.11 * nx, 0.05 * dy - 0.11 * ny)]
        return [poly(up(blade), "bone" if kind != "greatsword" else m),
                stroke(up([(0.0, 0.0), (-0.07 * dx, -0.07 * dy)]), "wood-dark", 1.8),
                poly(up(guard), "wood-dark")]
    if kind in ("axe", "greataxe"):
        s = 1.0 if kind == "axe" else 1.4
        return [poly(up([(0.03, -0.06), (0.07, -0.02), (-0.32 * s, 0.5 * s), (-0.36 * s, 0.46 * s)]), "wood-light"),
                blob(up([(-0.2 * s, 0.3 * s), (-0.44 * s, 0.26 * s), (-0.5 * s, 0.48 * s), (-0.34 * s, 0.52 * s)]), m)]
    if kind in ("hammer", "greathammer"):
        s = 1.0 if kind == "hammer" else 1.45
        shapes = [poly(up([(0.03, -0.06), (0.07, -0.02), (-0.3 * s, 0.5 * s), (-0.34 * s, 0.46 * s)]), "wood-light"),
                  poly(up([(-0.12 * s, 0.5 * s), (-0.3 * s, 0.68 * s), (-0.5 * s, 0.46 * s), (-0.32 * s, 0.28 * s)]), m)]
        if look.get("weaponGlow"):
            shapes.append(ellipse(hx - 0.31 * s * big, hy + 0.48 * s * big, 0.06 * s, 0.06 * s, look["weaponGlow"], False, False))
        return shapes
    if kind == "spear":
        return [poly(up([(0.06, -0.1), (0.1, -0.06), (-0.5, 0.36), (-0.53, 0.32)]), "wood-light"),
                poly(up([(-0.48, 0.3), (-0.68, 0.42), (-0.52, 0.38)]), m)]
    if kind in ("crossbow", "ballista"):
        s = 1.0 if kind == "crossbow" else 1.5
        return [box(hx - 0.44 * s, hy - 0.04, hx + 0.1, hy + 0.05, "wood-light", r=0.025),
                blob([(hx - 0.36 * s, hy + 0.02), (hx - 0.3 * s, hy + 0.28 * s), (hx - 0.26 * s, hy + 0.26 * s),
                      (hx - 0.3 * s, hy), (hx - 0.26 * s, hy - 0.26 * s), (hx - 0.3 * s, hy - 0.28 * s)], m),
                stroke([(hx - 0.28 * s, hy + 0.26 * s), (hx - 0.06, hy), (hx - 0.28 * s, hy - 0.26 * s)], "bone", 0.5),
                poly([(hx - 0.5 * s, hy + 0.01), (hx - 0.56 * s, hy + 0.01), (hx - 0.5 * s, hy + 0.05)], "bone", False)]
    if kind == "bow":
        return [stroke([(hx - 0.06, hy + 0.32), (hx - 0.2, hy + 0.16), (hx - 0.22, hy), (hx - 0.2, hy - 0.16),
                        (hx - 0.06, hy - 0.32)], "ink", 2.6),
                stroke([(hx - 0.06, hy + 0.32), (hx - 0.2, hy + 0.16), (hx - 0.22, hy), (hx - 0.2, hy - 0.16),
                        (hx - 0.06, hy - 0.32)], "wood-light", 1.1),
                stroke([(hx - 0.06, hy + 0.32), (hx - 0.06, hy - 0.32)], "bone", 0.35)]
    if kind == "staff":
        top = look.get("staffTop", "skull")
        shapes = [poly(up([(0.02, -0.3), (0.06, -0.28), (-0.08, 0.62), (-0.12, 0.6)]), "wood-dark")]
        if top == "skull":
            shapes += [ellipse(hx - 0.11 * big, hy + 0.7 * big, 0.11, 0.1, "bone"),
                       ellipse(hx - 0.15 * big, hy + 0.69 * big, 0.03, 0.03, look.get("eyes", "venom"), False, False),
                       ellipse(hx - 0.07 * big, hy + 0.69 * big, 0.03, 0.03, look.get("eyes", "venom"), False, False)]
        else:
            shapes += [ellipse(hx - 0.11 * big, hy + 0.7 * big, 0.09, 0.09, "venom"),
                       ellipse(hx - 0.13 * big, hy + 0.72 * big, 0.03, 0.03, "frost", False, False)]
        return shapes
    if kind == "torch":
        return [poly(up([(0.02, -0.06), (0.05, -0.04), (-0.18, 0.3), (-0.21, 0.28)]), "wood-light"),
                blob(up([(-0.14, 0.3), (-0.26, 0.32), (-0.26, 0.5), (-0.2, 0.42), (-0.18, 0.54), (-0.12, 0.4)]), "fire", False),
                ellipse(hx - 0.2, hy + 0.38, 0.035, 0.05, "spark", False, False)]
    if kind == "bomb":
        return [ellipse(hx - 0.02, hy + 0.06, 0.11, 0.11, "ink-soft"),
                ellipse(hx - 0.05, hy + 0.1, 0.03, 0.025, "steel", False, False),
                stroke([(hx + 0.02, hy + 0.16), (hx + 0.06, hy + 0.24)], "wood-light", 0.7),
                ellipse(hx + 0.065, hy + 0.25, 0.03, 0.03, "fire", False, False)]
    return []


def shadow(look):
    """The shadow at the feet, around the enemy's centre."""
    return [ellipse(-0.02, HIP_Y - 0.3, 0.34 * look.get("build", 1.0), 0.06, "ink-soft", False, False)]


def parts(look):
    """(part name, bone, draw order, shapes) of an enemy, from back to front."""
    out = [("arm_back", "arm_back", 9, arm(look, True)),
           ("leg_back", "leg_back", 10, leg(look, True)),
           ("body", "body", 11, torso(look)),
           ("leg_front", "leg_front", 12, leg(look, False)),
           ("head", "head", 13, head(look))]
    w = weapon(look)
    if w:
        out.append(("weapon", "arm_front", 14, w))
    out.append(("arm_front", "arm_front", 15, arm(look, False)))
    if look["torso"] == "robe":
        # A robe hides most of the legs: the front leg goes behind it.
        out = [(n, b, 10 if n == "leg_front" else o, s) for n, b, o, s in out]
    return out


# ---- the skeleton ----

def bones(k, lean):
    s = lambda v: round(v * k, 4)
    return [
        {"name": "hip", "y": s(HIP_Y)},
        {"name": "body", "parent": "hip", "rotation": lean},
        {"name": "head", "parent": "body", "y": s(NECK_Y), "rotation": -lean * 0.6},
        {"name": "arm_back", "parent": "body", "x": s(SHOULDER_BACK[0]), "y": s(SHOULDER_BACK[1])},
        {"name": "arm_front", "parent": "body", "x": s(SHOULDER_FRONT[0]), "y": s(SHOULDER_FRONT[1])},
        {"name": "leg_back", "parent": "hip", "x": s(LEG_BACK_X)},
        {"name": "leg_front", "parent": "hip", "x": s(LEG_FRONT_X)},
    ]


def _keys(duration, n, fn):
    """n evenly spaced keys of fn(phase in [0, 1)) plus the first again at the end."""
    keys = [(round(duration * i / n, 4), fn(i / n)) for i in range(n)]
    return keys + [(round(duration, 4), fn(0.0))]


def _rot(keys):
    return {"rotate": [{"time": t, "angle": round(a, 2)} for t, a in keys]}


def _move(keys):
    return {"translate": [{"time": t, "x": round(x, 4), "y": round(y, 4)} for t, (x, y) in keys]}


def _track(*parts_):
    out = {}
    for p in parts_:
        out.update(p)
    return out


def animations(k, walk_time, swing, attack):
    """Every animation of one enemy: the animator's clips and the effect poses."""
    sin = lambda p, ph=0.0: math.sin(2 * math.pi * (p + ph))
    n = 8  # poses of the walk cycle
    arm_swing = 10 if attack in ("range", "throw") else 18
    walk = {
        "leg_front": _rot(_keys(walk_time, n, lambda p: -swing * sin(p))),
        "leg_back": _rot(_keys(walk_time, n, lambda p: swing * sin(p))),
        "arm_front": _rot(_keys(walk_time, n, lambda p: arm_swing * sin(p))),
        "arm_back": _rot(_keys(walk_time, n, lambda p: -arm_swing * sin(p))),
        "body": _track(_rot(_keys(walk_time, n, lambda p: 2.5 * sin(p, 0.25))),
                       _move(_keys(walk_time, n, lambda p: (0, 0.035 * k * abs(sin(p, 0.25)) - 0.02 * k)))),
        "head": _rot(_keys(walk_time, n, lambda p: -2.5 * sin(p, 0.3))),
    }
    idle = {
        "body": _move(_keys(1.2, 4, lambda p: (0, -0.012 * k * (1 - math.cos(2 * math.pi * p))))),
        "head": _rot(_keys(1.2, 4, lambda p: 2 * sin(p))),
        "arm_front": _rot(_keys(1.2, 4, lambda p: 3 * sin(p))),
        "arm_back": _rot(_keys(1.2, 4, lambda p: -3 * sin(p))),
    }
    rot = lambda *pairs: {"rotate": [{"time": t, "angle": a} for t, a in pairs]}
    mv = lambda *tri: {"translate": [{"time": t, "x": round(x * k, 4), "y": round(y * k, 4)} for t, x, y in tri]}
    # The blow lands at 0.3 s, the throw leaves at 0.3 s, the shot at 0.2 s: each after a
    # wind-up the player can see.
    melee = {
        "arm_front": rot((0, 0), (0.24, 150), (0.3, 120), (0.36, -80), (0.5, -70), (0.8, 0)),
        "arm_back": rot((0, 0), (0.24, 30), (0.36, -30), (0.8, 0)),
        "body": _track(rot((0, 0), (0.24, -10), (0.36, 14), (0.5, 12), (0.8, 0)),
                       mv((0, 0, 0), (0.24, 0.02, 0.02), (0.36, -0.06, -0.04), (0.8, 0, 0))),
        "head": rot((0, 0), (0.24, 6), (0.36, -8), (0.8, 0)),
        "leg_front": rot((0, 0), (0.24, 6), (0.36, -22), (0.6, -18), (0.8, 0)),
        "leg_back": rot((0, 0), (0.36, 14), (0.8, 0)),
    }
    shoot = {
        "arm_front": rot((0, 0), (0.12, -60), (0.2, -62), (0.26, -48), (0.5, 0)),
        "arm_back": rot((0, 0), (0.12, -40), (0.2, -20), (0.5, 0)),
        "body": _track(rot((0, 0), (0.12, -3), (0.2, -3), (0.26, -8), (0.5, 0)),
                       mv((0, 0, 0), (0.26, 0.03, 0), (0.5, 0, 0))),
        "head": rot((0, 0), (0.2, 4), (0.5, 0)),
    }
    throw = {
        "arm_front": rot((0, 0), (0.24, 160), (0.3, 120), (0.36, -100), (0.45, -70), (0.6, 0)),
        "arm_back": rot((0, 0), (0.24, -40), (0.36, 30), (0.6, 0)),
        "body": rot((0, 0), (0.24, -12), (0.36, 14), (0.6, 0)),
        "head": rot((0, 0), (0.24, 8), (0.36, -6), (0.6, 0)),
        "leg_front": rot((0, 0), (0.24, 10), (0.36, -16), (0.6, 0)),
    }
    hit = {
        "body": _track(rot((0, 0), (0.06, -14), (0.25, 0)), mv((0, 0, 0), (0.06, 0.05, 0), (0.25, 0, 0))),
        "head": rot((0, 0), (0.06, -12), (0.25, 0)),
        "arm_front": rot((0, 0), (0.06, 30), (0.25, 0)),
        "arm_back": rot((0, 0), (0.06, 40), (0.25, 0)),
    }
    stun = {
        "head": rot((0, 0), (0.12, 12), (0.25, -10), (0.38, 12), (0.5, 0)),
        "body": rot((0, 0), (0.12, -5), (0.25, 4), (0.38, -5), (0.5, 0)),
        "arm_front": rot((0, 0), (0.12, 20), (0.25, 10), (0.38, 20), (0.5, 0)),
        "arm_back": rot((0, 0), (0.12, 24), (0.25, 14), (0.38, 24), (0.5, 0)),
    }
    # Climbing out of the ground: deep under it while the enemy drops onto the field (it is
    # made two units up), then up with its arms reaching out first.
    spawn = {
        "hip": mv((0, 0, -1.3), (0.35, 0, -1.3), (0.7, 0, -0.3), (0.88, 0, 0.06), (1.0, 0, 0)),
        "arm_front": rot((0, 170), (0.55, 150), (0.85, 60), (1.0, 0)),
        "arm_back": rot((0, 160), (0.55, 170), (0.85, 50), (1.0, 0)),
        "head": rot((0, -20), (0.6, -10), (1.0, 0)),
    }
    die = {  # falls on its back
        "hip": _track(rot((0, 0), (0.15, -10), (0.55, -88), (1.0, -90)),
                      mv((0, 0, 0), (0.15, 0.04, 0), (0.55, 0.3, -0.2), (1.0, 0.32, -0.22))),
        "leg_front": rot((0, 0), (0.4, 30), (1.0, 14)),
        "leg_back": rot((0, 0), (0.4, 40), (1.0, 20)),
        "arm_front": rot((0, 0), (0.3, 60), (0.6, 150), (1.0, 160)),
        "arm_back": rot((0, 0), (0.3, 80), (0.6, 140), (1.0, 150)),
        "head": rot((0, 0), (0.2, -20), (0.6, 10), (1.0, 6)),
    }
    die2 = {  # crumples forward onto its face
        "hip": _track(rot((0, 0), (0.2, 6), (0.6, 82), (1.0, 86)),
                      mv((0, 0, 0), (0.2, 0, -0.1), (0.6, -0.3, -0.22), (1.0, -0.32, -0.24))),
        "leg_front": rot((0, 0), (0.2, -30), (0.6, -70), (1.0, -80)),
        "leg_back": rot((0, 0), (0.2, -20), (0.6, -60), (1.0, -70)),
        "arm_front": rot((0, 0), (0.3, -90), (0.6, -150), (1.0, -160)),
        "arm_back": rot((0, 0), (0.3, -70), (0.6, -140), (1.0, -150)),
        "head": rot((0, 0), (0.3, 15), (1.0, -10)),
    }
    call = {
        "arm_front": rot((0, 0), (0.2, 175), (0.8, 175), (1.0, 0)),
        "arm_back": rot((0, 0), (0.2, 120), (0.8, 120), (1.0, 0)),
        "head": rot((0, 0), (0.2, -14), (0.8, -14), (1.0, 0)),
        "body": rot((0, 0), (0.2, -8), (0.5, -4), (0.8, -8), (1.0, 0)),
    }
    # Effect poses, over the animator's clip on a higher track.
    poison = {
        "head": rot((0, 16), (0.5, 24), (1.0, 16)),
        "body": rot((0, 8), (0.5, 12), (1.0, 8)),
    }
    freeze = {
        "body": rot((0, 0), (0.05, 3), (0.1, -3), (0.15, 2), (0.2, -2), (0.3, 0)),
        "head": rot((0, 0), (0.05, -3), (0.1, 3), (0.2, 0), (0.3, 0)),
    }
    burn = {
        "arm_front": rot((0, 160), (0.15, 130), (0.3, 160)),
        "arm_back": rot((0, 140), (0.15, 175), (0.3, 140)),
        "head": rot((0, -10), (0.15, 6), (0.3, -10)),
    }
    shock = {
        "body": rot((0, 6), (0.04, -6), (0.08, 5), (0.12, 6)),
        "head": rot((0, -10), (0.04, 9), (0.08, -8), (0.12, -10)),
        "arm_front": rot((0, 40), (0.04, 70), (0.08, 30), (0.12, 40)),
        "arm_back": rot((0, 60), (0.04, 20), (0.08, 70), (0.12, 60)),
    }
    anim = lambda d, b: {"duration": d, "bones": b}
    return {
        "Walk": anim(walk_time, walk), "Idle": anim(1.2, idle),
        "Melee": anim(0.8, melee), "Shoot": anim(0.5, shoot), "Throw": anim(0.6, throw),
        "Hit": anim(0.25, hit), "Stun": anim(0.5, stun), "Spawn": anim(1.0, spawn),
        "Die": anim(1.0, die), "Die2": anim(1.0, die2), "CallMinion": anim(1.0, call),
        "Poison": anim(1.0, poison), "Freeze": anim(0.3, freeze), "Burn": anim(0.3, burn),
        "Shock": anim(0.12, shock),
    }


def skeleton(k, lean, walk_speed, attack):
    # One stride of the legs covers about their length twice; the cycle takes as long as the
    # enemy needs to walk it, so the feet do not slide.
    stride = 0.62 * k
    walk_time = round(min(1.4, max(0.42, 2 * stride / max(walk_speed, 0.1))), 3)
    swing = 26 if walk_speed < 3 else 34
    return {"bones": bones(k, lean), "animations": animations(k, walk_time, swing, attack)}


# ---- projectiles and effects (drawn at the size of a regular enemy) ----

def _star(n, r_out, r_in, cx=0.0, cy=0.0, turn=0.0, wobble=()):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        if wobble and i % 2 == 0:
            r *= wobble[(i // 2) % len(wobble)]
        a = math.radians(turn + 180.0 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def _ring(n, r, cx, cy, jitter):
    return [(cx + r * jitter[i % len(jitter)] * math.cos(2 * math.pi * i / n),
             cy + r * jitter[i % len(jitter)] * math.sin(2 * math.pi * i / n)) for i in range(n)]


def effect_sprites():
    """Name -> shapes of every projectile and effect sprite, each around its centre."""
    return {
        # A crossbow bolt, pointing along +x as it flies.
        "enemy_shot": [poly([(-0.26, 0.03), (0.14, 0.03), (0.14, -0.03), (-0.26, -0.03)], "wood-light", False),
                       poly([(0.12, 0.07), (0.3, 0.0), (0.12, -0.07)], "bone"),
                       poly([(-0.3, 0.0), (-0.18, 0.09), (-0.12, 0.0)], "blood", False),
                       poly([(-0.3, 0.0), (-0.18, -0.09), (-0.12, 0.0)], "blood-dark", False)],
        # The exploding shot: a burning bolt.
        "enemy_shot_fire": [blob([(-0.26, 0.0), (-0.1, 0.07), (0.1, 0.08), (0.2, 0.0), (0.1, -0.08), (-0.1, -0.07)], "fire"),
                            ellipse(0.08, 0.0, 0.07, 0.05, "spark", False, False),
                            poly([(0.1, 0.05), (0.24, 0.0), (0.1, -0.05)], "steel")],
        "enemy_grenade": [ellipse(0, -0.01, 0.14, 0.14, "ink-soft"),
                          ellipse(-0.05, 0.04, 0.04, 0.03, "steel", False, False),
                          box(-0.04, 0.11, 0.04, 0.17, "steel", r=0.015),
                          stroke([(0.0, 0.17), (0.04, 0.23), (0.09, 0.24)], "wood-light", 0.8),
                          ellipse(0.1, 0.25, 0.04, 0.04, "fire", False, False),
                          ellipse(0.1, 0.25, 0.018, 0.018, "spark", False, False)],
        "fx_hit": [poly(_star(6, 0.5, 0.18, turn=15, wobble=(1, 0.7, 0.9)), "spark", False),
                   poly(_star(6, 0.26, 0.1, turn=45), "bone", False, False)],
        "fx_blood_1": [blob(_ring(9, 0.26, 0, 0, (1, 0.7, 1.1, 0.8, 1, 0.65, 1.15, 0.8, 0.9)), "blood"),
                       ellipse(0.4, 0.15, 0.07, 0.07, "blood"), ellipse(-0.36, -0.2, 0.05, 0.05, "blood")],
        "fx_blood_2": [blob(_ring(7, 0.2, 0.05, 0.02, (1, 0.75, 1.2, 0.8, 1.05, 0.7, 1)), "blood"),
                       ellipse(-0.3, 0.22, 0.08, 0.06, "blood"), ellipse(0.34, -0.16, 0.05, 0.05, "blood"),
                       ellipse(-0.1, -0.36, 0.04, 0.04, "blood")],
        "fx_blood_3": [blob([(-0.34, 0.0), (-0.1, 0.12), (0.3, 0.1), (0.42, 0.02), (0.26, -0.08), (-0.1, -0.1)], "blood"),
                       ellipse(0.1, 0.24, 0.05, 0.05, "blood")],
        "fx_piece_1": [poly([(-0.2, -0.05), (0.12, 0.16), (0.22, 0.02), (0.0, -0.16)], "bone")],
        "fx_piece_2": [blob([(-0.2, 0.0), (0.0, 0.18), (0.2, 0.06), (0.1, -0.16), (-0.12, -0.14)], "moss")],
        "fx_piece_3": [poly([(-0.22, 0.1), (0.2, 0.14), (0.16, -0.1), (-0.18, -0.06)], "steel"),
                       stroke([(-0.1, 0.02), (0.08, 0.05)], "steel-dark", 0.7)],
        "fx_frozen": [poly([(0, 0), (-0.08, 0.46), (0.06, 0.5)], "frost"),
                      poly([(0, 0), (0.36, 0.3), (0.4, 0.18)], "frost"),
                      poly([(0, 0), (0.44, -0.14), (0.36, -0.26)], "frost"),
                      poly([(0, 0), (-0.4, 0.22), (-0.46, 0.1)], "frost"),
                      poly([(0, 0), (-0.3, -0.34), (-0.16, -0.38)], "frost"),
                      poly([(0, 0), (0.1, -0.46), (0.2, -0.4)], "frost"),
                      poly(_star(4, 0.16, 0.06, turn=45), "bone", False, False)],
        "fx_disappear": [ellipse(-0.2, -0.1, 0.2, 0.18, "bone"), ellipse(0.2, -0.08, 0.22, 0.19, "bone"),
                         ellipse(0.0, 0.14, 0.26, 0.22, "bone"),
                         ellipse(-0.05, 0.45, 0.07, 0.07, "bone", False), ellipse(0.14, 0.6, 0.05, 0.05, "bone", False)],
        "fx_shot_end": [poly(_star(5, 0.4, 0.15, turn=10, wobble=(1, 0.75)), "fire", False),
                        poly(_star(5, 0.2, 0.08, turn=46), "spark", False, False)],
        "fx_explosion": [ellipse(-0.4, 0.3, 0.16, 0.14, "bone-dark"), ellipse(0.42, 0.36, 0.14, 0.12, "bone-dark"),
                         ellipse(0.34, -0.38, 0.12, 0.1, "bone-dark"), ellipse(-0.36, -0.34, 0.1, 0.09, "bone-dark"),
                         poly(_star(9, 0.5, 0.3, turn=5, wobble=(1, 0.82, 0.95, 0.76)), "fire"),
                         blob(_ring(8, 0.24, 0, 0, (1, 0.8, 1.1, 0.85)), "spark", False, False),
                         ellipse(0, 0, 0.1, 0.1, "bone", False, False)],
        "fx_dust": [ellipse(-0.22, -0.04, 0.16, 0.13, "bone-dark", True, False),
                    ellipse(0.18, -0.02, 0.18, 0.14, "bone-dark", True, False),
                    ellipse(0.0, 0.1, 0.2, 0.16, "bone", True, False)],
    }


# ---- status effects: four small sprites moved by their own skeleton ----

STATUS_SPOTS = [(-0.22, 0.05), (0.18, 0.28), (0.04, -0.18), (-0.08, 0.42)]


def status_sprites():
    return {
        "fx_bubble": [ellipse(0, 0, 0.07, 0.07, "venom"), ellipse(-0.025, 0.025, 0.02, 0.02, "bone", False, False)],
        "fx_frost": [poly(_star(6, 0.13, 0.045, turn=90), "frost"),
                     ellipse(0, 0, 0.03, 0.03, "bone", False, False)],
        "fx_flame": [blob([(0.0, 0.16), (0.06, 0.04), (0.07, -0.04), (0.0, -0.08), (-0.07, -0.04), (-0.06, 0.04)], "fire"),
                     blob([(0.0, 0.06), (0.03, -0.01), (0.0, -0.05), (-0.03, -0.01)], "spark", False, False)],
        "fx_spark": [poly([(-0.06, 0.16), (0.07, 0.03), (0.0, 0.015), (0.07, -0.16), (-0.07, -0.015), (0.0, 0.0)], "spark")],
    }


def status_skeleton():
    """Bones p1..p4 and one looping animation per effect, each bone a phase apart."""
    bones_ = [{"name": "root"}] + [{"name": "p%d" % (i + 1), "parent": "root", "x": x, "y": y}
                                   for i, (x, y) in enumerate(STATUS_SPOTS)]

    def loop(duration, fn, n=12):
        out = {}
        for i in range(4):
            phase = i / 4.0
            keys = [(round(duration * j / n, 4), fn((j / n + phase) % 1.0, i)) for j in range(n + 1)]
            out["p%d" % (i + 1)] = {
                "translate": [{"time": t, "x": round(v[0], 4), "y": round(v[1], 4)} for t, v in keys],
                "scale": [{"time": t, "x": round(v[2], 3), "y": round(v[2], 3)} for t, v in keys]}
        return out

    # Rising and swelling, gone at the top (the wrap of the loop happens while invisible).
    rise = lambda height, grow: (lambda p, i: (0.04 * math.sin(6 * p + i), height * p,
                                               max(0.0, math.sin(math.pi * p)) * grow))
    twinkle = lambda p, i: (0.0, 0.03 * math.sin(2 * math.pi * p), 0.45 + 0.6 * max(0.0, math.sin(2 * math.pi * p)))
    jump = lambda p, i: (0.12 * math.sin(11 * p + 3 * i), 0.12 * math.cos(7 * p + 2 * i),
                         1.1 if (int(p * 12) + i) % 3 else 0.0)
    anim = lambda d, b: {"duration": d, "bones": b}
    return {"bones": bones_, "animations": {
        "Bubbles": anim(1.4, loop(1.4, rise(0.55, 1.2))),
        "Frost": anim(1.6, loop(1.6, twinkle)),
        "Flames": anim(0.6, loop(0.6, rise(0.4, 1.4))),
        "Sparks": anim(0.36, loop(0.36, jump)),
    }}
