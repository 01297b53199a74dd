#!/usr/bin/env python3
"""Draws the world map's particles as SVG into data/sprites/: a soft snowflake for the snowy
pages and a glowing spirit mote for the others.

Run from anywhere: python3 tools/make_particle_art.py. Both are effects over a background, so
they have no ink outline; they are drawn light on clear and take their tint from the particle
system's start colour. 64 x 64 pixels: the map's particle systems draw them at 20 to 50 canvas
units.
"""

import math
import pathlib

from palette import P

SPRITES = pathlib.Path(__file__).resolve().parent.parent / "data" / "sprites"
SIZE = 64
C = SIZE / 2


def svg(body, defs):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '<defs>%s</defs>\n%s\n</svg>\n' % (SIZE, SIZE, SIZE, SIZE, defs, "\n".join(body)))


def glow(gid, stops):
    """A radial gradient from the centre out; stops are (offset, colour name, opacity)."""
    s = "".join('<stop offset="%g" stop-color="%s" stop-opacity="%g"/>' % (o, P[c], a)
                for o, c, a in stops)
    return '<radialGradient id="%s" cx="0.5" cy="0.5" r="0.5">%s</radialGradient>' % (gid, s)


def arm(angle, length):
    """One arm of the crystal with a pair of short twigs two thirds of the way out."""
    def at(r, a):
        return C + r * math.cos(a), C - r * math.sin(a)
    a = math.radians(angle)
    tip = at(length, a)
    fork = at(length * 0.62, a)
    d = "M%g,%g L%g,%g" % (C, C, tip[0], tip[1])
    for side in (-1, 1):
        twig = fork[0] + 6 * math.cos(a + side * math.radians(50)), \
            fork[1] - 6 * math.sin(a + side * math.radians(50))
        d += " M%g,%g L%g,%g" % (fork[0], fork[1], twig[0], twig[1])
    return d


def snowflake():
    # A soft frosty halo, so the flake reads on pale snow and dark ash alike, with a small
    # six-armed crystal in paper white at its heart.
    defs = glow("halo", [(0, "paper", 0.95), (0.35, "paper", 0.7), (0.6, "frost", 0.35),
                         (1, "frost", 0)])
    crystal = " ".join(arm(90 + 60 * i, 17) for i in range(6))
    return svg([
        '<circle cx="%g" cy="%g" r="%g" fill="url(#halo)"/>' % (C, C, C),
        '<path d="%s" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round" '
        'stroke-opacity="0.95"/>' % (crystal, P["paper"]),
        '<circle cx="%g" cy="%g" r="3.5" fill="%s"/>' % (C, C, P["paper"]),
    ], defs)


def spirit():
    # A bright core that fades through a warm glow to nothing: a light, not a thing, and warm
    # enough to read on a pale sky as on the night castle's.
    defs = glow("glow", [(0, "paper", 1), (0.15, "paper", 1), (0.28, "spark", 0.9),
                         (0.5, "spark", 0.38), (0.75, "gold", 0.12), (1, "gold", 0)])
    return svg([
        '<circle cx="%g" cy="%g" r="%g" fill="url(#glow)"/>' % (C, C, C),
        '<circle cx="%g" cy="%g" r="3" fill="%s"/>' % (C - 1.5, C - 1.5, P["paper"]),
    ], defs)


def main():
    for name, body in (("map_snowflake", snowflake()), ("map_spirit", spirit())):
        (SPRITES / (name + ".svg")).write_text(body, encoding="utf-8")


if __name__ == "__main__":
    main()
