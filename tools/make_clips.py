#!/usr/bin/env python3
"""Writes data/audio/clips.json: every sound effect and the five music loops as synthesis
recipes (runtime/backends/sdl/audio/clip_synth.h explains the members).

Levels: the player's sounds peak at 0.55 to 0.85, enemies' at 0.3 to 0.45 and play at a
quarter volume (tools/make_enemies.py; their hits and deaths come often and must not cover
the player's own), and music peaks at 0.38 before the sound service's music volume. Effects stay under half a second, except explosions, the victory
and defeat jingles and the home jingle.

Music is written bar by bar on a grid of sixteenth notes, so each loop is a whole number of
bars and runs on into its start. Run it again after changing a table.
"""
import json
import pathlib

DATA = pathlib.Path(__file__).resolve().parent.parent / "data"
OUT = DATA / "audio" / "clips.json"


def clip(length, recipe):
    # A melody repeats to the end of its voice: outside loops, it must last the whole clip.
    if not recipe.get("loop"):
        for v in recipe.get("layers", [recipe]):
            if "notes" in v:
                assert len(v["notes"]) * v["step"] >= length - 1e-9, (length, v)
    return {"length": round(length, 6), "recipe": recipe}


def layers(*voices, peak):
    return {"layers": list(voices), "peak": peak}


# ---- effects: the player's side ----

def ui_and_rewards():
    return {
        "click": clip(0.06, layers(
            {"wave": "square", "freq": 1400, "decay": 0.03, "lowpass": 5000, "volume": 0.6},
            {"wave": "noise", "freq": 9000, "decay": 0.012, "highpass": 3000, "volume": 0.4},
            peak=0.6)),
        "click2": clip(0.1, layers(
            {"wave": "triangle", "freq": 620, "slide": -220, "decay": 0.08},
            {"wave": "sine", "freq": 1240, "decay": 0.03, "volume": 0.3},
            peak=0.6)),
        "pause": clip(0.24, {"wave": "triangle", "notes": ["G5", "D5"], "step": 0.12,
                             "decay": 0.11, "lowpass": 4000, "peak": 0.6}),
        "purchased": clip(0.28, layers(
            {"wave": "square", "notes": ["B5", "E6", "-", "-"], "step": 0.07, "decay": 0.25,
             "sustain": 0.2, "lowpass": 6000, "volume": 0.5},
            {"wave": "sine", "notes": ["B6", "E7", "-", "-"], "step": 0.07, "decay": 0.2,
             "volume": 0.4},
            peak=0.7)),
        "upgrade": clip(0.45, layers(
            {"wave": "square", "notes": ["C4", "E4", "G4", "C5", "-", "-", "-", "-", "-"],
             "step": 0.05, "decay": 0.3, "sustain": 0.15, "lowpass": 2500, "volume": 0.5},
            {"wave": "triangle", "notes": ["C3", "-", "-", "-", "-", "-", "-", "-", "-"],
             "step": 0.05, "decay": 0.35, "volume": 0.5},
            peak=0.7)),
        "not_enough_coin": clip(0.36, {"wave": "square", "notes": ["D#3", "A2"], "step": 0.18,
                                       "decay": 0.16, "sustain": 0.3, "lowpass": 1200,
                                       "peak": 0.65}),
        "reward": clip(0.48, layers(
            {"wave": "sine", "notes": ["E6", "G6", "B6", "E7", "G7", "B7", ".", "."], "step": 0.06,
             "decay": 0.12, "volume": 0.6},
            {"wave": "triangle", "notes": ["E5", "-", "-", "B5", "-", "-", "-", "-"],
             "step": 0.06, "decay": 0.3, "volume": 0.5},
            peak=0.7)),
        "star1": clip(0.4, layers(
            {"wave": "sine", "freq": 1319, "decay": 0.35},
            {"wave": "sine", "freq": 2638, "decay": 0.12, "volume": 0.3},
            {"wave": "triangle", "freq": 659, "decay": 0.2, "volume": 0.3},
            peak=0.65)),
        "star2": clip(0.4, layers(
            {"wave": "sine", "freq": 1568, "decay": 0.35},
            {"wave": "sine", "freq": 3136, "decay": 0.12, "volume": 0.3},
            {"wave": "triangle", "freq": 784, "decay": 0.2, "volume": 0.3},
            peak=0.7)),
        "star3": clip(0.48, layers(
            {"wave": "sine", "freq": 2093, "decay": 0.45},
            {"wave": "sine", "freq": 4186, "decay": 0.15, "volume": 0.3},
            {"wave": "triangle", "freq": 1047, "decay": 0.3, "volume": 0.4},
            {"wave": "sine", "freq": 1568, "start": 0.06, "decay": 0.3, "volume": 0.4},
            peak=0.75)),
        # The special weapons and boosters when they become ready: bright, short, unmistakable.
        "booster_ready": clip(0.42, layers(
            {"wave": "sine", "notes": ["E6", "B6", "-", "-", "-", "-"], "step": 0.07,
             "decay": 0.3, "sustain": 0.1, "volume": 0.7},
            {"wave": "triangle", "notes": ["E5", "B5", "-", "-", "-", "-"], "step": 0.07,
             "decay": 0.3, "volume": 0.4},
            {"wave": "sine", "freq": 3951, "start": 0.07, "decay": 0.1, "volume": 0.2},
            peak=0.7)),
        "use_boost": clip(0.45, layers(
            {"wave": "saw", "freq": 220, "slide": 660, "attack": 0.05, "decay": 0.38,
             "lowpass": [600, 5000], "volume": 0.6},
            {"wave": "noise", "freq": 12000, "attack": 0.1, "decay": 0.3,
             "highpass": [800, 6000], "volume": 0.4},
            peak=0.75)),
        "switch_arrow": clip(0.12, layers(
            {"wave": "square", "notes": ["A5", "E6"], "step": 0.06, "decay": 0.05,
             "lowpass": 5000, "volume": 0.5},
            {"wave": "noise", "freq": 9000, "decay": 0.02, "highpass": 4000, "volume": 0.3},
            peak=0.6)),
        "switch_ability": clip(0.2, layers(
            {"wave": "sine", "notes": ["C6", "G6", "C7", "G7"], "step": 0.05, "decay": 0.15,
             "volume": 0.6},
            {"wave": "triangle", "freq": 520, "slide": 520, "decay": 0.19, "volume": 0.4},
            peak=0.65)),
    }


def weapons():
    return {
        # A bow: the string's twang under the arrow's hiss.
        "arrow_shoot": clip(0.2, layers(
            {"wave": "triangle", "freq": 180, "slide": -40, "decay": 0.09, "volume": 0.7},
            {"wave": "noise", "freq": 12000, "attack": 0.01, "decay": 0.15,
             "highpass": 2500, "lowpass": 7000, "volume": 0.5},
            peak=0.6)),
        "arrow_hit": clip(0.12, layers(
            {"wave": "noise", "freq": 6000, "decay": 0.05, "lowpass": 2000, "volume": 0.7},
            {"wave": "sine", "freq": 320, "slide": -160, "decay": 0.08, "volume": 0.6},
            peak=0.6)),
        "arrow_miss": clip(0.1, layers(
            {"wave": "noise", "freq": 8000, "decay": 0.06, "highpass": 1500, "lowpass": 4000},
            {"wave": "sine", "freq": 900, "slide": -300, "decay": 0.05, "volume": 0.3},
            peak=0.55)),
        "cannon_shoot": clip(0.48, layers(
            {"wave": "sine", "freq": 110, "slide": -75, "sweep": 0.2, "decay": 0.4},
            {"wave": "noise", "freq": 6000, "decay": 0.3, "lowpass": [2500, 200]},
            {"wave": "noise", "freq": 10000, "decay": 0.04, "highpass": 2000, "volume": 0.4},
            peak=0.85)),
        "cannonball_hit": clip(0.3, layers(
            {"wave": "sine", "freq": 130, "slide": -70, "sweep": 0.12, "decay": 0.25},
            {"wave": "noise", "freq": 5000, "decay": 0.2, "lowpass": [1800, 300], "volume": 0.6},
            peak=0.75)),
        # Potions break like glass on the enemy.
        "potion_hit": clip(0.32, layers(
            {"wave": "noise", "freq": 14000, "decay": 0.18, "highpass": 3500, "volume": 0.6},
            {"wave": "sine", "notes": [3520, 4699, 3951, 5274, ".", ".", ".", "."], "step": 0.04, "decay": 0.06,
             "volume": 0.4},
            {"wave": "sine", "freq": 240, "slide": -100, "decay": 0.08, "volume": 0.4},
            peak=0.6)),
        "big_ball_hit": clip(0.28, layers(
            {"wave": "noise", "freq": 4000, "decay": 0.2, "lowpass": 1200, "q": 2},
            {"wave": "sine", "freq": 90, "slide": -40, "decay": 0.25, "volume": 0.7},
            peak=0.7)),
        "fire_burn": clip(0.34, layers(
            {"wave": "noise", "freq": 14000, "attack": 0.1, "decay": 0.22,
             "highpass": 1500, "lowpass": 5000, "volume": 0.7},
            {"wave": "noise", "freq": 300, "decay": 0.2, "lowpass": 500, "volume": 0.4},
            peak=0.65)),
        # The big ball leaving its cannon: a deep thump.
        "bomb": clip(0.45, layers(
            {"wave": "sine", "freq": 140, "slide": -100, "sweep": 0.15, "decay": 0.4},
            {"wave": "noise", "freq": 3000, "decay": 0.15, "lowpass": 900, "volume": 0.6},
            peak=0.8)),
        "explosion": clip(1.3, layers(
            {"wave": "noise", "freq": 9000, "decay": 1.2, "lowpass": [4000, 120]},
            {"wave": "sine", "freq": 70, "slide": -40, "sweep": 0.5, "decay": 0.9,
             "volume": 0.8},
            {"wave": "noise", "freq": 400, "attack": 0.05, "decay": 1.0, "lowpass": 300,
             "volume": 0.6},
            peak=0.85)),
        # The fire special weapon's endless roar with crackles: a loop.
        "fire": clip(2.0, {"loop": True, "peak": 0.6, "layers": [
            {"wave": "noise", "freq": 1500, "lowpass": 500, "volume": 0.6},
            {"wave": "noise", "freq": 8000, "highpass": 2000, "volume": 0.15},
            {"wave": "noise", "freq": 12000, "highpass": 3000, "decay": 0.02,
             "notes": ["x", ".", ".", "x", ".", "x", ".", ".", ".", ".", "x", ".", "x",
                       "x", ".", ".", ".", "x", ".", ".", "x", ".", ".", ".", "x", ".",
                       ".", ".", "x", ".", "x", "."],
             "step": 0.0625, "volume": 0.7},
        ]}),
    }


# ---- effects: the enemies' side (quieter) ----

def enemies():
    return {
        "enemy_hit": clip(0.12, layers(
            {"wave": "noise", "freq": 3000, "decay": 0.08, "lowpass": 1200, "volume": 0.7},
            {"wave": "sine", "freq": 180, "slide": -90, "decay": 0.1, "volume": 0.6},
            peak=0.4)),
        "enemy_die": clip(0.46, layers(
            {"wave": "saw", "freq": 260, "slide": -150, "decay": 0.42, "lowpass": 900,
             "volume": 0.6},
            {"wave": "square", "freq": 130, "slide": -70, "decay": 0.3, "lowpass": 500,
             "volume": 0.4},
            {"wave": "noise", "freq": 2000, "decay": 0.1, "lowpass": 1500, "volume": 0.4},
            peak=0.4)),
        "enemy_die_blow": clip(0.8, layers(
            {"wave": "noise", "freq": 8000, "decay": 0.7, "lowpass": [1500, 100]},
            {"wave": "sine", "freq": 90, "slide": -45, "decay": 0.5, "volume": 0.6},
            peak=0.45)),
        # Climbing out of the ground.
        "enemy_spawn": clip(0.48, layers(
            {"wave": "noise", "freq": 600, "attack": 0.12, "decay": 0.34, "lowpass": 400},
            {"wave": "noise", "freq": 5000, "start": 0.1, "decay": 0.25,
             "lowpass": [800, 2500], "volume": 0.4},
            peak=0.35)),
        # A blow on the wall.
        "enemy_blow": clip(0.2, layers(
            {"wave": "sine", "freq": 150, "slide": -80, "decay": 0.16},
            {"wave": "noise", "freq": 5000, "decay": 0.06, "highpass": 500, "lowpass": 1800,
             "volume": 0.6},
            peak=0.4)),
        "enemy_shoot": clip(0.15, layers(
            {"wave": "noise", "freq": 10000, "decay": 0.1, "highpass": 1500,
             "lowpass": [6000, 2000], "volume": 0.6},
            {"wave": "square", "freq": 700, "slide": -350, "decay": 0.06, "lowpass": 2500,
             "volume": 0.3},
            peak=0.35)),
        "enemy_throw": clip(0.26, {"wave": "noise", "freq": 8000, "attack": 0.08, "decay": 0.18,
                                   "highpass": [400, 1600], "lowpass": [1200, 4000],
                                   "peak": 0.35}),
        "grenade_explosion": clip(0.6, layers(
            {"wave": "noise", "freq": 8000, "decay": 0.5, "lowpass": [3500, 200]},
            {"wave": "noise", "freq": 12000, "decay": 0.05, "highpass": 3000, "volume": 0.6},
            {"wave": "sine", "freq": 100, "slide": -50, "decay": 0.4, "volume": 0.6},
            peak=0.45)),
        "shot_hit": clip(0.12, layers(
            {"wave": "noise", "freq": 9000, "decay": 0.07, "highpass": 1200},
            {"wave": "sine", "freq": 500, "slide": -250, "decay": 0.05, "volume": 0.4},
            peak=0.35)),
        # A ricochet off the wall.
        "shot_miss": clip(0.2, layers(
            {"wave": "sine", "freq": 1900, "slide": -700, "decay": 0.18, "volume": 0.6},
            {"wave": "noise", "freq": 9000, "decay": 0.03, "highpass": 2500, "volume": 0.4},
            peak=0.3)),
    }


# ---- music ----

SIXTEENTHS = 16  # per bar of 4/4
# Under the effects: the sound service plays music at half volume on top of this.
MUSIC_PEAK = 0.38


def hold(token, steps):
    """One note held for `steps` grid steps."""
    return [token] + ["-"] * (steps - 1)


def line(text):
    """A melody written as tokens; "name:n" holds a note or a rest for n steps."""
    out = []
    for token in text.split():
        name, _, steps = token.partition(":")
        n = int(steps or 1)
        out += ["."] * n if name == "." else hold(name, n)
    return out


def per_bar(chords, make):
    notes = []
    for chord in chords:
        bar = make(chord)
        assert len(bar) == SIXTEENTHS, (chord, len(bar))
        notes += bar
    return notes


def drums(pattern, bars):
    """A drum voice from one bar's pattern ("x" hits, "." rests), repeated."""
    assert len(pattern) == SIXTEENTHS, pattern
    return ["x" if c == "x" else "." for c in pattern] * bars


def kick(pattern, bars, volume=0.8):
    return {"wave": "sine", "freq": 150, "slide": -105, "sweep": 0.07, "decay": 0.22,
            "notes": drums(pattern, bars), "volume": volume}


def snare(pattern, bars, volume=0.45):
    return {"wave": "noise", "freq": 12000, "decay": 0.12, "highpass": 1200,
            "notes": drums(pattern, bars), "volume": volume}


def hat(pattern, bars, volume=0.2):
    return {"wave": "noise", "freq": 14000, "decay": 0.03, "highpass": 6000,
            "notes": drums(pattern, bars), "volume": volume}


def tom(pattern, bars, volume=0.5):
    return {"wave": "sine", "freq": 95, "slide": -35, "sweep": 0.15, "decay": 0.3,
            "notes": drums(pattern, bars), "volume": volume}


def theme(bpm, bars, voices):
    """A loop of `bars` bars; every voice gets the grid's step and must fill the loop."""
    step = 60.0 / bpm / 4
    for v in voices:
        assert len(v["notes"]) == bars * SIXTEENTHS, (bpm, len(v["notes"]))
        v["step"] = step
    return clip(bars * SIXTEENTHS * step, {"loop": True, "peak": MUSIC_PEAK, "layers": voices})


def bass_eighths(root_of, rhythm):
    """Eighth-note bass: rhythm of 8 entries, "R" the root, "O" its octave, "F" its fifth."""
    def bar(chord):
        root, octave, fifth = root_of[chord]
        pick = {"R": root, "O": octave, "F": fifth, ".": "."}
        out = []
        for r in rhythm:
            out += ["."] * 2 if r == "." else [pick[r], "-"]
        return out
    return bar


# Chords as the pad sounds them, and the bass's root, octave and fifth.
CHORDS = {
    "Am": (["A3", "C4", "E4"], ("A1", "A2", "E2")),
    "F": (["F3", "A3", "C4"], ("F1", "F2", "C2")),
    "C": (["C4", "E4", "G4"], ("C2", "C3", "G2")),
    "G": (["G3", "B3", "D4"], ("G1", "G2", "D2")),
    "E": (["E3", "G#3", "B3"], ("E1", "E2", "B1")),
    "Dm": (["D4", "F4", "A4"], ("D2", "D3", "A2")),
    "Em": (["E3", "G3", "B3"], ("E1", "E2", "B1")),
    "Bm": (["B3", "D4", "F#4"], ("B1", "B2", "F#2")),
    "D": (["D4", "F#4", "A4"], ("D2", "D3", "A2")),
    "Cm": (["C4", "Eb4", "G4"], ("C2", "C3", "G2")),
    "Ab": (["Ab3", "C4", "Eb4"], ("Ab1", "Ab2", "Eb2")),
    "Bb": (["Bb3", "D4", "F4"], ("Bb1", "Bb2", "F2")),
    "Fm": (["F3", "Ab3", "C4"], ("F1", "F2", "C2")),
    "G7": (["G3", "B3", "F4"], ("G1", "G2", "D2")),
    "F#m": (["F#3", "A3", "C#4"], ("F#1", "F#2", "C#2")),
    "Gmaj": (["G3", "B3", "D4"], ("G1", "G2", "D2")),
    "C#m": (["C#4", "E4", "G#4"], ("C#2", "C#3", "G#2")),
    "Fmaj7": (["F3", "A3", "C4", "E4"], ("F2", "F3", "C3")),
    "Cmaj": (["C4", "E4", "G4"], ("C2", "C3", "G2")),
    "Am7": (["A3", "C4", "E4", "G4"], ("A1", "A2", "E2")),
    "Dm7": (["D4", "F4", "A4", "C5"], ("D2", "D3", "A2")),
    "G6": (["G3", "B3", "D4", "E4"], ("G1", "G2", "D2")),
}


def pad(chords, wave="triangle", volume=0.3, lowpass=1800, attack=0.08):
    return {"wave": wave, "notes": per_bar(chords, lambda c: hold(CHORDS[c][0], SIXTEENTHS)),
            "attack": attack, "release": 0.12, "lowpass": lowpass, "volume": volume}


def stabs(chords, rhythm, volume=0.3):
    """Short chord hits on the grid: rhythm of 16 ("x" hit)."""
    return {"wave": "saw", "notes": per_bar(chords, lambda c: [CHORDS[c][0] if r == "x" else "."
                                                             for r in rhythm]),
            "decay": 0.09, "lowpass": 2200, "volume": volume}


def bass(chords, rhythm, wave="saw", volume=0.6, lowpass=700):
    roots = {c: CHORDS[c][1] for c in CHORDS}
    return {"wave": wave, "notes": per_bar(chords, bass_eighths(roots, rhythm)),
            "decay": 0.18, "sustain": 0.5, "release": 0.02, "lowpass": lowpass, "q": 1.2,
            "volume": volume}


def lead(text, wave="square", volume=0.35, lowpass=3000, decay=0.25, sustain=0.4):
    return {"wave": wave, "notes": line(text), "attack": 0.01, "decay": decay,
            "sustain": sustain, "release": 0.04, "lowpass": lowpass, "volume": volume}


def music():
    # Battle 1: A minor, driving, 150 beats a minute.
    b1 = ["Am", "F", "C", "G", "Am", "F", "E", "E"]
    battle1 = theme(150, 8, [
        kick("x.......x.......", 8), snare("....x.......x...", 8),
        hat("x.x.x.x.x.x.x.x.", 8),
        bass(b1, "RRORRROR"),
        stabs(b1, "..x...x...x..x.."),
        lead("A4:2 C5:2 E5:4 D5:2 C5:2 B4:4 "
             "A4:2 C5:2 F5:4 E5:2 D5:2 C5:4 "
             "G4:2 C5:2 E5:4 G5:4 E5:4 "
             "D5:2 B4:2 G4:4 B4:4 D5:4 "
             "A4:2 C5:2 E5:4 A5:4 G5:2 E5:2 "
             "F5:4 E5:2 D5:2 C5:4 A4:4 "
             "B4:2 G#4:2 E4:4 G#4:4 B4:4 "
             "E5:8 D5:4 B4:4"),
    ])
    # Battle 2: E minor, faster (160), a galloping bass and a saw lead.
    b2 = ["Em", "C", "D", "Bm", "Em", "C", "D", "D"]
    battle2 = theme(160, 8, [
        kick("x.....x...x.....", 8), snare("....x.......x..x", 8),
        hat("xxx.xxx.xxx.xxx.", 8, volume=0.15),
        bass(b2, "RROROROR", volume=0.55),
        pad(b2, volume=0.2, lowpass=1400),
        lead("E5:3 B4:1 E5:2 G5:2 F#5:4 E5:2 D5:2 "
             "E5:4 G5:4 C5:8 "
             "D5:3 A4:1 D5:2 F#5:2 A5:4 F#5:2 D5:2 "
             "B4:4 D5:4 F#5:8 "
             "G5:2 F#5:2 E5:2 B4:2 E5:4 G5:4 "
             "A5:4 G5:2 E5:2 C5:8 "
             "D5:2 E5:2 F#5:2 A5:2 G5:4 F#5:4 "
             "D5:8 F#5:8",
             wave="saw", volume=0.3, lowpass=2400),
    ])
    # Boss 1: C minor, heavy and slow (120): low saws, toms, a marching snare.
    k1 = ["Cm", "Cm", "Ab", "Ab", "Fm", "Fm", "G7", "G7"]
    boss1 = theme(120, 8, [
        kick("x..x..x.x.......", 8, volume=0.9),
        snare("....x.......x.x.", 8, volume=0.4),
        tom("..........x..x.x", 8),
        hat("x...x...x...x...", 8, volume=0.15),
        bass(k1, "RRRRRRFR", volume=0.7, lowpass=500),
        pad(k1, wave="saw", volume=0.3, lowpass=900, attack=0.2),
        lead("C5:6 D5:2 Eb5:4 D5:4 "
             "C5:4 G4:4 C5:8 "
             "Eb5:6 F5:2 G5:4 F5:4 "
             "Eb5:4 C5:4 Eb5:8 "
             "F5:6 Eb5:2 D5:4 C5:4 "
             "Ab4:4 C5:4 F5:8 "
             "G5:4 F5:4 Eb5:4 D5:4 "
             "B4:8 D5:8",
             wave="square", volume=0.3, lowpass=1600, decay=0.4, sustain=0.6),
    ])
    # Boss 2: F sharp minor, relentless (128): double kicks, a low ostinato, a high cry.
    k2 = ["F#m", "F#m", "D", "D", "Bm", "Bm", "C#m", "C#m"]
    boss2 = theme(128, 8, [
        kick("x.x...x.x.x...x.", 8, volume=0.9),
        snare("....x.......x...", 8, volume=0.45),
        tom("...............x", 8, volume=0.6),
        hat("..x...x...x...x.", 8, volume=0.15),
        bass(k2, "RRFRRRFO", wave="square", volume=0.55, lowpass=450),
        stabs(k2, "x.....x.....x...", volume=0.25),
        lead("C#6:8 B5:4 A5:4 "
             "G#5:8 F#5:8 "
             "A5:8 G#5:4 F#5:4 "
             "F#5:4 E5:4 D5:8 "
             "D5:8 F#5:4 B5:4 "
             "A5:8 F#5:8 "
             "G#5:4 A5:4 B5:4 C#6:4 "
             "G#5:16",
             wave="saw", volume=0.28, lowpass=2000, decay=0.6, sustain=0.5),
    ])
    # Home: C major, calm (96): a soft pad, a plucked arpeggio and a gentle tune, no drums.
    h = ["Cmaj", "Am7", "Fmaj7", "G6", "Cmaj", "Am7", "Dm7", "G6"]

    def arpeggio(c):
        tones = CHORDS[c][0]
        order = [0, 1, 2, 1] * 2
        return [x for i in order for x in (tones[i % len(tones)], ".")]

    home = theme(96, 8, [
        pad(h, wave="sine", volume=0.25, lowpass=1200, attack=0.15),
        {"wave": "triangle", "notes": per_bar(h, arpeggio), "decay": 0.3, "lowpass": 2500,
         "volume": 0.3},
        {"wave": "sine", "notes": per_bar(h, lambda c: hold(CHORDS[c][1][0], SIXTEENTHS)),
         "attack": 0.1, "release": 0.2, "volume": 0.35},
        lead("E5:6 D5:2 C5:8 "
             "E5:4 G5:4 A5:8 "
             "A5:6 G5:2 F5:4 E5:4 "
             "D5:12 .:4 "
             "E5:6 D5:2 C5:4 E5:4 "
             "A5:4 G5:4 E5:8 "
             "F5:4 E5:4 D5:4 C5:4 "
             "D5:12 .:4",
             wave="sine", volume=0.35, lowpass=4000, decay=0.8, sustain=0.5),
    ])
    # The opening jingle of the home screen: a bright rising C major flourish.
    jingle = clip(1.5, layers(
        {"wave": "triangle", "notes": ["G4", "C5", "E5", "G5", "-", "-", "-", "-", "-", "-",
                                       "-", "-", "-", "-", "-"],
         "step": 0.1, "decay": 0.5, "sustain": 0.3, "release": 0.2, "volume": 0.6},
        {"wave": "sine", "notes": [".", ".", ".", ["C5", "E5", "G5", "C6"], "-", "-", "-", "-",
                                   "-", "-", "-", "-", "-", "-", "-"],
         "step": 0.1, "attack": 0.02, "decay": 1.0, "sustain": 0.2, "release": 0.3,
         "volume": 0.6},
        {"wave": "sine", "freq": 65.4, "attack": 0.05, "decay": 1.3, "volume": 0.5},
        peak=0.7))
    victory = clip(1.7, layers(
        {"wave": "square", "notes": ["C5", "E5", "G5", "C6", "-", "-", "G5", "C6", "-", "-",
                                     "-", "-", "-", "-", "-", "-", "-"],
         "step": 0.1, "decay": 0.3, "sustain": 0.35, "release": 0.15, "lowpass": 3500,
         "volume": 0.5},
        {"wave": "triangle", "notes": ["C4", "-", "-", "-", "-", "-", ["E4", "G4"], ["C4", "E4"],
                                       "-", "-", "-", "-", "-", "-", "-", "-", "-"],
         "step": 0.1, "decay": 0.5, "sustain": 0.4, "release": 0.2, "volume": 0.6},
        {"wave": "noise", "freq": 14000, "start": 0.7, "decay": 0.6, "highpass": 6000,
         "volume": 0.15},
        peak=0.75))
    lose = clip(1.6, layers(
        {"wave": "saw", "notes": ["E4", "-", "D#4", "-", "D4", "-", "C#4", "-", "-", "-", "-",
                                  "-", "-", "-", "-", "-"],
         "step": 0.1, "decay": 0.3, "sustain": 0.5, "release": 0.3, "lowpass": 1400,
         "volume": 0.5},
        {"wave": "square", "notes": ["A2", "-", "-", "-", "-", "-", "A1", "-", "-", "-", "-",
                                     "-", "-", "-", "-", "-"],
         "step": 0.1, "decay": 0.8, "sustain": 0.3, "release": 0.3, "lowpass": 500,
         "volume": 0.5},
        peak=0.7))
    return {
        "music_enemy1": battle1, "music_enemy2": battle2, "music_boss1": boss1,
        "music_boss2": boss2, "music_menu": home, "home_jingle": jingle,
        "victory": victory, "lose": lose,
    }


def main():
    clips = {}
    for part in (ui_and_rewards(), weapons(), enemies(), music()):
        for name in part:
            assert name not in clips, name
        clips.update(part)
    lines = [f"    {json.dumps(name)}: {json.dumps(c, separators=(', ', ': '))}"
             for name, c in sorted(clips.items())]
    OUT.write_text("{\n  \"clips\": {\n" + ",\n".join(lines) + "\n  }\n}\n")
    print(f"wrote {len(clips)} clips to {OUT.relative_to(DATA.parent)}")


if __name__ == "__main__":
    main()
