#!/usr/bin/env python3
"""Writes the bundled plan symbols of the building elements, channel pieces and rooms
(data/Symbols/InstallationDrawings: Building*, WallDuct*, Channel*, Reference, Room) and the floor
plans of the example flat (data/Drawings) as drawing XML files. Run again after a change and check in
what it writes:  python3 scripts/make-plans.py [data folder]

Conventions, so that the catalog rows of data/Databases/BuildingElements.xml fit them:
- millimetres, y up, drawn at the size the row gives (Length along x, Width across), so that a
  scaled element keeps its proportions;
- a wall's outline is its first polygon and its insertion point its lower-left corner; a window,
  door or wall duct stands on its centre, which the snapping puts on the wall's centre line;
  the inside of the room is towards +y;
- a straight channel piece starts at its insertion point on its centre line; corner pieces stand
  on the corner of the walls they follow.
The floor plans are the walls of the flat's two pages as lines: faces of the outer walls 300 mm
and of the partitions 100 mm thick around the rooms of the example, broken at the openings.
"""

import importlib.util
import math
import os
import sys

_here = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("make_symbols", os.path.join(_here, "make-symbols.py"))
_symbols = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_symbols)
Drawing = _symbols.Drawing

OUTLINE = 0.35
THIN = 0.18
WALL_FILL = "128,128,128"
OPENING_FILL = "255,255,255"
CHANNEL_FILL = "160,160,192"
ROOM_COLOUR = "164,128,96"


def wall(length, thickness):
    return lambda: Drawing().rect(0, 0, length, thickness, OUTLINE, True, WALL_FILL)


def window(width, thickness, leaves):
    def make():
        d = Drawing().rect(-width / 2, -thickness / 2, width / 2, thickness / 2, OUTLINE, True, OPENING_FILL)
        d.line(-width / 2, -20, width / 2, -20, THIN).line(-width / 2, 20, width / 2, 20, THIN)
        for n in range(1, leaves):
            x = -width / 2 + n * width / leaves
            d.line(x, -20, x, 20, THIN)
        return d
    return make


def french_window(width, thickness):
    """Two leaves opening into the room, each drawn open at a right angle with its swing."""
    def make():
        d = window(width, thickness, 2)()
        half = width / 2
        inside = thickness / 2
        d.line(-half, inside, -half, inside + half, THIN).ellipse(-half, inside, half, start=0, end=90, width=THIN)
        d.line(half, inside, half, inside + half, THIN).ellipse(half, inside, half, start=90, end=180, width=THIN)
        return d
    return make


def door(width, thickness):
    """A hinged leaf on the left jamb, open into the room, with its swing."""
    def make():
        d = Drawing().rect(-width / 2, -thickness / 2, width / 2, thickness / 2, OUTLINE, True, OPENING_FILL)
        inside = thickness / 2
        d.line(-width / 2, inside, -width / 2, inside + width, OUTLINE)
        d.ellipse(-width / 2, inside, width, start=0, end=90, width=THIN)
        return d
    return make


def sliding_door(width, thickness):
    """A leaf running into the wall on the left, dashed where the wall hides it."""
    def make():
        d = Drawing().rect(-width / 2, -thickness / 2, width / 2, thickness / 2, OUTLINE, True, OPENING_FILL)
        d.rect(-width / 2 - width, -12, -width / 2, 12, THIN)
        d.line(-width / 2, 0, width / 2 - 20, 0, OUTLINE, style=1)
        return d
    return make


def round_duct(diameter):
    def make():
        r = diameter / 2
        d = Drawing().ellipse(0, 0, r, width=OUTLINE, filled=True, brush=OPENING_FILL)
        k = r * math.sqrt(0.5)
        return d.line(-k, -k, k, k, THIN).line(-k, k, k, -k, THIN)
    return make


def square_duct(length, width):
    def make():
        d = Drawing().rect(-length / 2, -width / 2, length / 2, width / 2, OUTLINE, True, OPENING_FILL)
        return d.line(-length / 2, -width / 2, length / 2, width / 2, THIN)
    return make


def channel_straight(length, width):
    return lambda: Drawing().rect(0, -width / 2, length, width / 2, OUTLINE, True, CHANNEL_FILL)


def channel_riser(width):
    """A vertical run seen from above: the section with its diagonals."""
    def make():
        h = width / 2
        d = Drawing().rect(-h, -h, h, h, OUTLINE, True, CHANNEL_FILL)
        return d.line(-h, -h, h, h, THIN).line(-h, h, h, -h, THIN)
    return make


def channel_polygon(points):
    return lambda: Drawing().polygon(points, OUTLINE, True, CHANNEL_FILL)


def channel_end_cap(width):
    def make():
        d = Drawing().rect(0, -width / 2, 15, width / 2, OUTLINE, True, CHANNEL_FILL)
        return d.line(5, -width / 2, 5, width / 2, THIN)
    return make


def room(length, width):
    """A room as the room tool draws one: its outline alone, in the room colour, from the lower-left
    corner, so that a placed room and a drawn one measure alike; its tags (name, area) sit at its
    centre. A placed room takes the room tool's pen; the symbol keeps the outline pen, so that it
    reads at whatever scale a list or sheet fits it to."""
    return lambda: Drawing().rect(0, 0, length, width, OUTLINE, color=ROOM_COLOUR)


def reference():
    """A run that continues on another page: an arrow onto a bar, at the paper size of the
    device symbols."""
    def make():
        d = Drawing().line(-6, 0, 0, 0, 0.5).polygon([(0, -2.5), (5, 0), (0, 2.5)], 0.5, True)
        return d.line(6, -4, 6, 4, 0.5)
    return make


C = 60  # width of the bundled trunking
ARM = 120  # arm of its fittings, from the corner they turn at

SYMBOLS = {
    "BuildingWall": wall(1000, 300),
    "BuildingPartition": wall(1000, 100),
    "BuildingPlasterboard": wall(1000, 125),
    "BuildingWindow": window(800, 300, 1),
    "BuildingWindowDouble": window(1200, 300, 2),
    "BuildingFrenchWindow": french_window(1400, 300),
    "BuildingDoor": door(800, 100),
    "BuildingEntranceDoor": door(900, 300),
    "BuildingSlidingDoor": sliding_door(800, 100),
    "WallDuctRound": round_duct(50),
    "WallDuctSquare": square_duct(200, 100),
    "ChannelHorizontal": channel_straight(2000, C),
    "ChannelVertical": channel_riser(C),
    "ChannelInnerCorner": channel_polygon([(0, 0), (ARM, 0), (ARM, C), (C, C), (C, ARM), (0, ARM)]),
    "ChannelOuterCorner": channel_polygon([(-ARM, 0), (0, 0), (0, -ARM), (C, -ARM), (C, C), (-ARM, C)]),
    "ChannelElbow": channel_polygon([(-C / 2, -C / 2), (ARM, -C / 2), (ARM, C / 2), (C / 2, C / 2), (C / 2, ARM),
                                     (-C / 2, ARM)]),
    "ChannelTee": channel_polygon([(-ARM, -C / 2), (ARM, -C / 2), (ARM, C / 2), (C / 2, C / 2), (C / 2, ARM),
                                   (-C / 2, ARM), (-C / 2, C / 2), (-ARM, C / 2)]),
    "ChannelEndCap": channel_end_cap(C),
    "Reference": reference(),
    "Room": room(4000, 3000),
}

# The flat, as the example project draws its rooms (mm): the inside of the outer walls.
FLAT = (1000, 3000, 11000, 9500)
OUTER = 300
INNER = 100
FACE = 0.5
PARTITION = 0.35
GLASS = 0.18


class Plan:
    def __init__(self):
        self.d = Drawing()

    def face(self, axis, at, start, end, gaps, width):
        """A wall face along x (axis "x", at y = at) or y, broken at the gaps (from, to)."""
        cuts = [start] + [v for gap in sorted(gaps) for v in gap] + [end]
        for a, b in zip(cuts[0::2], cuts[1::2]):
            if b > a:
                self.d.line(*self.xy(axis, at, a), *self.xy(axis, at, b), width)

    @staticmethod
    def xy(axis, at, along):
        return (along, at) if axis == "x" else (at, along)

    def opening(self, axis, low, high, gap, kind, width):
        """The jambs that close the wall at the gap, and the glazing of a window."""
        for v in gap:
            self.d.line(*self.xy(axis, low, v), *self.xy(axis, high, v), width)
        if kind == "window":
            middle = (low + high) / 2
            for offset in (-20, 20):
                self.d.line(*self.xy(axis, middle + offset, gap[0]), *self.xy(axis, middle + offset, gap[1]), GLASS)

    def outer_walls(self, openings, junctions):
        """The outer walls round the flat. Openings by side ("south", "north", "west", "east"):
        (gap, kind) with kind "window", "door" or "bay"; junctions by side: where a partition
        meets the inner face, which is left open there."""
        left, bottom, right, top = FLAT
        sides = {"south": ("x", bottom, bottom - OUTER, left, right),
                 "north": ("x", top, top + OUTER, left, right),
                 "west": ("y", left, left - OUTER, bottom, top),
                 "east": ("y", right, right + OUTER, bottom, top)}
        for side, (axis, inner, outer, start, end) in sides.items():
            gaps = [gap for gap, _ in openings.get(side, [])]
            self.face(axis, inner, start, end, gaps + junctions.get(side, []), FACE)
            self.face(axis, outer, start - OUTER, end + OUTER, gaps, FACE)
            for gap, kind in openings.get(side, []):
                self.opening(axis, min(inner, outer), max(inner, outer), gap, kind, FACE)

    def partition(self, axis, centre, start, end, doors, junctions=()):
        for at in (centre - INNER / 2, centre + INNER / 2):
            self.face(axis, at, start, end, list(doors) + list(junctions), PARTITION)
        for gap in doors:
            self.opening(axis, centre - INNER / 2, centre + INNER / 2, gap, "door", PARTITION)

    def door_swing(self, hinge, width, start_angle, leaf_angle):
        """The open leaf at its angle and the quarter circle it sweeps from the closed position."""
        x, y = hinge
        a = math.radians(leaf_angle)
        self.d.line(x, y, x + width * math.cos(a), y + width * math.sin(a), PARTITION)
        self.d.ellipse(x, y, width, start=start_angle, end=start_angle + 90, width=GLASS)


def around(centre):
    return (centre - INNER / 2, centre + INNER / 2)


def day_area():
    """Living room, hall and kitchen; a bay window with oblique sides on the living room."""
    p = Plan()
    bay = (5000, 7500)
    p.outer_walls({"south": [((2500, 3700), "window"), ((8600, 9500), "door")],
                   "north": [((3000, 4400), "window"), ((8400, 9600), "window")],
                   "west": [(bay, "bay")],
                   "east": [((7000, 7800), "window")]},
                  {"south": [around(7000)], "north": [around(7000)], "east": [around(5500)]})
    # The bay: its sides at 45 degrees, 600 mm out from the outer face, glazed all round.
    depth = 600
    for x in (FLAT[0] - OUTER, FLAT[0], FLAT[0] - OUTER / 2):
        p.d.polyline([(x, bay[0]), (x - depth, bay[0] + depth), (x - depth, bay[1] - depth), (x, bay[1])],
                     GLASS if x == FLAT[0] - OUTER / 2 else FACE)
    # Partitions: living room | hall and kitchen, hall | kitchen.
    p.partition("y", 7000, FLAT[1], FLAT[3], [(3800, 4600)], [(5500 - INNER / 2, 5500 + INNER / 2)])
    p.partition("x", 5500, 7000 + INNER / 2, FLAT[2], [(9900, 10700)])
    p.door_swing((9500, FLAT[1]), 900, 90, 90)  # the entrance, into the hall
    p.door_swing((7000 - INNER / 2, 3800), 800, 90, 180)  # hall to living room, into the living room
    p.door_swing((9900, 5500 + INNER / 2), 800, 0, 90)  # hall to kitchen
    return p.d


def night_area():
    """Hall, bedroom, children's room and bathroom; an oblique shower wall in the bathroom."""
    p = Plan()
    p.outer_walls({"south": [((2000, 3200), "window")],
                   "north": [((2500, 3700), "window"), ((6400, 7600), "window"), ((9300, 10100), "window")],
                   "west": [((3300, 4200), "door")]},
                  {"west": [around(4500)], "east": [around(4500)], "north": [around(5500), around(8500)]})
    p.partition("x", 4500, FLAT[0], FLAT[2], [(2000, 2800), (6200, 7000), (9000, 9800)],
                [around(5500), around(8500)])
    for x in (5500, 8500):
        p.partition("y", x, 4500 + INNER / 2, FLAT[3], [])
    for x in (2000, 6200, 9000):
        p.door_swing((x, 4500 + INNER / 2), 800, 0, 90)
    p.door_swing((FLAT[0], 3300), 900, 0, 0)  # from the day area's hall
    # The shower: a wall at 45 degrees across the bathroom's far corner, both faces to the walls.
    right, top = FLAT[2], FLAT[3]
    for reach in (800, 800 + INNER * math.sqrt(2)):
        p.d.line(right - reach, top, right, top - reach, PARTITION)
    return p.d


PLANS = {
    "Appartamento-ZonaGiorno": day_area,
    "Appartamento-ZonaNotte": night_area,
}


def write(folder, name, text):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".xml"), "w", encoding="utf-8", newline="") as file:
        file.write(text)


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(_here, "..", "data")
    for name, make in SYMBOLS.items():
        write(os.path.join(data, "Symbols", "InstallationDrawings"), name, make().xml("Symbol"))
    for name, make in PLANS.items():
        write(os.path.join(data, "Drawings"), name, make().xml("Drawing"))
    print("%d plan symbols, %d floor plans" % (len(SYMBOLS), len(PLANS)))


if __name__ == "__main__":
    main()
