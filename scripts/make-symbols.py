#!/usr/bin/env python3
"""Writes the bundled circuit-diagram symbols (data/Symbols/CircuitDiagrams), the power-table
symbols (data/Symbols/InstallationDrawings/powertable*) and title blocks (data/Symbols/TitleBlocks)
as drawing XML files. Run again after a change and check in what it writes:  python3 scripts/make-symbols.py [data folder]

Conventions of every circuit-diagram symbol, so that the columns of a generated diagram line up:
- millimetres, y up; the insertion point (0,0) is the centre of a circuit cell (50 x 50 mm);
- the conductor enters at (0,25), where the generator draws the distribution line of the level,
  and leaves at (0,-25), where it draws the line down to the next level or to the label rows;
- every connection point lies on the 5 mm grid; the device body stays within 5..-5 mm of the
  cell centre, texts to the right of the conductor, mechanical links and releases to its left;
- the pole marks are drawn on the outgoing conductor below y = -12, so a base symbol, its
  decorations and the pole symbol compose at the same insertion point without overlapping;
- lines: conductors and contacts 0.35 mm, auxiliaries (links, releases, marks) 0.25 mm;
  texts 2.5 mm high.
"""

import math
import os
import sys
from xml.sax.saxutils import escape

CONDUCTOR = 0.35
AUX = 0.25
TEXT = 2.5
DASH = 1  # pen style of mechanical links

LEFT, CENTRE, RIGHT = 0, 1, 2
BOTTOM, MIDDLE, TOP = 0, 1, 2


def point(x, y):
    return "%.6f,%.6f" % (x, y)


class Drawing:
    def __init__(self):
        self.items = []

    def line(self, x1, y1, x2, y2, width=CONDUCTOR, style=0):
        body = ["\t\t<Start>%s</Start>" % point(x1, y1), "\t\t<End>%s</End>" % point(x2, y2),
                "\t\t<Width>%.6f</Width>" % width]
        if style:
            body.append("\t\t<Style>%d</Style>" % style)
        self.items.append("\t<Line>\n%s\n\t</Line>" % "\n".join(body))
        return self

    def polyline(self, points, width=CONDUCTOR):
        for (x1, y1), (x2, y2) in zip(points, points[1:]):
            self.line(x1, y1, x2, y2, width)
        return self

    def polygon(self, points, width=CONDUCTOR, filled=False, brush="0,0,0", color=None):
        body = ["\t\t<Point>%s</Point>" % point(x, y) for x, y in points]
        body.append("\t\t<Width>%.6f</Width>" % width)
        if color:
            body.append("\t\t<Color>%s</Color>" % color)
        body.append("\t\t<Filled>%s</Filled>" % ("On" if filled else "Off"))
        if filled:
            body.append("\t\t<BrushColor>%s</BrushColor>" % brush)
        self.items.append("\t<Polygon>\n%s\n\t</Polygon>" % "\n".join(body))
        return self

    def rect(self, left, top, right, bottom, width=CONDUCTOR, filled=False, brush="0,0,0", color=None):
        return self.polygon([(left, top), (right, top), (right, bottom), (left, bottom)], width, filled, brush, color)

    def ellipse(self, x, y, rx, ry=None, start=0.0, end=360.0, width=CONDUCTOR, filled=False, brush="0,0,0"):
        body = ["\t\t<Reference>%s</Reference>" % point(x, y), "\t\t<RadiusX>%.6f</RadiusX>" % rx,
                "\t\t<RadiusY>%.6f</RadiusY>" % (rx if ry is None else ry),
                "\t\t<StartAngle>%.6f</StartAngle>" % start, "\t\t<EndAngle>%.6f</EndAngle>" % end,
                "\t\t<Width>%.6f</Width>" % width]
        if filled:
            body.append("\t\t<Filled>On</Filled>")
            body.append("\t\t<BrushColor>%s</BrushColor>" % brush)
        self.items.append("\t<Ellipse>\n%s\n\t</Ellipse>" % "\n".join(body))
        return self

    def text(self, x, y, value="", formula="", height=TEXT, horizontal=LEFT, vertical=MIDDLE):
        body = ["\t\t<Reference>%s</Reference>" % point(x, y)]
        if formula:
            body.append("\t\t<Formula>%s</Formula>" % escape(formula))
        body += ["\t\t<Value>%s</Value>" % escape(value or formula), "\t\t<Height>%.6f</Height>" % height,
                 "\t\t<Width>%.6f</Width>" % height, "\t\t<Horizontal>%d</Horizontal>" % horizontal,
                 "\t\t<Vertical>%d</Vertical>" % vertical, "\t\t<Angle>0.000000</Angle>"]
        self.items.append("\t<Text>\n%s\n\t</Text>" % "\n".join(body))
        return self

    def metafile(self, name, left, top, right, bottom):
        self.items.append("\t<Metafile>\n\t\t<FileName>%s</FileName>\n\t\t<Rectangle>%.6f,%.6f,%.6f,%.6f</Rectangle>"
                          "\n\t</Metafile>" % (escape(name), left, top, right, bottom))
        return self

    def xml(self, root="Symbol"):
        return '<?xml version="1.0" encoding="UTF-8"?>\r\n<%s>\r\n%s\r\n</%s>\r\n' % (
            root, "\r\n".join(item.replace("\n", "\r\n") for item in self.items), root)


# The parts of a contact: the fixed contact at (0,5), the pivot of the moving contact at (0,-5),
# the blade drawn at 30 degrees to the conductor, open, towards the left.
FIXED = 5.0
PIVOT = -5.0
BLADE_TIP = (-PIVOT + FIXED) * math.tan(math.radians(30))
BLADE_MIDDLE = (-BLADE_TIP / 2, (FIXED + PIVOT) / 2 + 0.5)


def conductor_with_gap(d, top=FIXED, bottom=PIVOT):
    d.line(0, 25, 0, top)
    d.line(0, bottom, 0, -25)


def make_contact(d):
    conductor_with_gap(d)
    d.line(0, PIVOT, -BLADE_TIP, FIXED + 0.5)


def break_contact(d):
    # The blade rests against a contact piece reaching across from the fixed side.
    conductor_with_gap(d)
    d.line(0, FIXED, 2.5, FIXED)
    d.line(0, PIVOT, 3.2, FIXED + 1.0)


def breaker_cross(d, y=FIXED):
    d.line(-1.5, y - 1.5, 1.5, y + 1.5)
    d.line(-1.5, y + 1.5, 1.5, y - 1.5)


def disconnector_bar(d, y=FIXED):
    d.line(-2.0, y, 2.0, y)


def load_break_circle(d, y=FIXED):
    d.ellipse(0, y + 1.2, 1.2, width=CONDUCTOR)


def contactor_arc(d, y=FIXED):
    # The contactor function: a half circle on the fixed contact, open towards the blade.
    d.ellipse(0, y - 1.5, 1.5, start=0.0, end=180.0, width=CONDUCTOR)


def link_to_left(d, to_x, from_x=BLADE_MIDDLE[0]):
    # The mechanical link from the middle of the blade to an operating device on the left.
    d.line(from_x, BLADE_MIDDLE[1], to_x, BLADE_MIDDLE[1], width=AUX, style=DASH)


OPERATOR_X = -8.0


def manual_operator(d):
    # General manual operation: a short bar at the end of the link.
    y = BLADE_MIDDLE[1]
    d.line(OPERATOR_X, y - 2.0, OPERATOR_X, y + 2.0, width=AUX)


def push_operator(d):
    x, y = OPERATOR_X, BLADE_MIDDLE[1]
    d.polyline([(x + 1.0, y - 2.0), (x, y - 2.0), (x, y + 2.0), (x + 1.0, y + 2.0)], width=AUX)


def coil(d):
    # The operating coil of a contactor, with its two connections.
    x, y = OPERATOR_X, BLADE_MIDDLE[1]
    d.rect(x - 6.0, y + 2.5, x, y - 2.5)
    d.line(x - 3.0, y + 2.5, x - 3.0, y + 4.5, width=AUX)
    d.line(x - 3.0, y - 2.5, x - 3.0, y - 4.5, width=AUX)


def overcurrent_release(d):
    # Thermal-magnetic release (I>) of a circuit breaker, closer to the blade than an operator.
    y = BLADE_MIDDLE[1]
    link_to_left(d, -7.0)
    d.rect(-13.0, y + 2.5, -7.0, y - 2.5, width=AUX)
    d.text(-10.0, y, "I>", height=2.0, horizontal=CENTRE)


def fuse_on_blade(d):
    # The fuse body along the blade of a fuse-disconnector, 2.4 mm wide and 7 mm long.
    angle = math.atan2(FIXED + 0.5 - PIVOT, -BLADE_TIP)
    ux, uy = math.cos(angle), math.sin(angle)
    nx, ny = -uy, ux
    start, length, half = 2.0, 7.0, 1.2
    d.polygon([(ux * along + nx * across, PIVOT + uy * along + ny * across)
               for along, across in ((start, half), (start + length, half), (start + length, -half),
                                     (start, -half))])


def device_texts(d, *formulas, x=4.0, top=7.5):
    for index, formula in enumerate(formulas):
        d.text(x, top - index * 4.0, formula=formula)


# Catalog values are plain numbers; the symbols add their units.
RATED = ("[DeviceName]", "[RatedCurrent] A")


def contact_symbol(*marks, operator=None, contact=make_contact, link_from=BLADE_MIDDLE[0], texts=RATED):
    """A switching device on the conductor: its contact, the marks of its function on the fixed
    contact, the operating device linked to the blade, and its texts."""
    d = Drawing()
    contact(d)
    for mark in marks:
        mark(d)
    if operator:
        link_to_left(d, OPERATOR_X, link_from)
        operator(d)
    device_texts(d, *texts)
    return d


def circuit_breaker():
    """Miniature circuit breaker: breaker contact with an overcurrent release (I>)."""
    return contact_symbol(breaker_cross, overcurrent_release, texts=("[DeviceName]", "[AutomaticTripping][RatedCurrent] A"))


def residual_current_circuit_breaker():
    """Residual-current circuit breaker without overcurrent release: breaker contact only; the
    residual-current release comes with the decoration."""
    return contact_symbol(breaker_cross)


def residual_current_release():
    """Decoration of a residual-current device: a summation current transformer around the
    outgoing conductor, linked to the residual-current release (I\u0394) and from it to the
    mechanism. It stays below the overcurrent release of a breaker, so an RCBO shows both."""
    d = Drawing()
    y = -9.5
    d.ellipse(0, y, 3.0, 1.2, width=AUX)
    d.line(-3.0, y, -10.0, y, width=AUX)
    d.line(-10.0, y, -10.0, -7.0, width=AUX)
    d.rect(-13.0, -4.0, -7.0, -7.0, width=AUX)
    d.text(-10.0, -5.5, "I\u0394", height=2.0, horizontal=CENTRE)
    d.line(-7.0, -5.5, -4.0, -5.5, width=AUX, style=DASH)
    d.line(-4.0, -5.5, -4.0, BLADE_MIDDLE[1], width=AUX, style=DASH)
    d.line(-4.0, BLADE_MIDDLE[1], BLADE_MIDDLE[0], BLADE_MIDDLE[1], width=AUX, style=DASH)
    d.text(4.0, -0.5, formula="I\u0394n [ResidualCurrentProtectionSensitivity] mA")
    d.text(4.0, -4.5, formula="tipo [ResidualCurrentProtectionClass]")
    return d


def switch_disconnector():
    """Switch-disconnector: make contact with the disconnector bar and the load-break circle,
    manually operated."""
    return contact_symbol(disconnector_bar, load_break_circle, operator=manual_operator)


def disconnector():
    return contact_symbol(disconnector_bar)


def manual_switch():
    """Switch, manually operated."""
    return contact_symbol(operator=manual_operator)


def push_button():
    """Push-button, make contact."""
    return contact_symbol(operator=push_operator, texts=("[DeviceName]",))


def fuse():
    d = Drawing()
    d.line(0, 25, 0, -25)
    d.rect(-1.5, 5.0, 1.5, -5.0)
    device_texts(d, *RATED)
    return d


def fuse_disconnector():
    """Fuse-disconnector: the fuse carried by the blade of a disconnector."""
    return contact_symbol(disconnector_bar, fuse_on_blade)


def contactor():
    """Contactor main contact (make) with its operating coil."""
    return contact_symbol(contactor_arc, operator=coil)


def contactor_nc():
    """Contactor main contact (break) with its operating coil; the link crosses the conductor to
    the blade, which rests on the right."""
    return contact_symbol(contactor_arc, operator=coil, contact=break_contact, link_from=1.6)


def auxiliary_contact():
    """Auxiliary make contact beside the main conductor, worked by the main device's mechanism.
    It carries no conductor of the circuit: it sits 10 mm to the right of the insertion point."""
    d = Drawing()
    x = 10.0
    d.line(x, 10.0, x, FIXED)
    d.line(x, PIVOT, x, -10.0)
    d.line(x, PIVOT, x - BLADE_TIP, FIXED + 0.5)
    d.line(x - BLADE_TIP / 2, BLADE_MIDDLE[1], 1.0, BLADE_MIDDLE[1], width=AUX, style=DASH)
    d.ellipse(x, 10.0, 0.6, width=AUX)
    d.ellipse(x, -10.0, 0.6, width=AUX)
    d.text(x + 2.0, -8.0, formula="[DeviceName]")
    return d


def surge_arrester():
    """Surge protective device between the conductor and earth."""
    d = Drawing()
    d.line(0, 25, 0, -25)
    d.ellipse(0, 10.0, 0.6, width=AUX, filled=True)
    d.polyline([(0, 10.0), (10.0, 10.0), (10.0, 5.0)])
    d.rect(8.5, 5.0, 11.5, -3.0)
    d.polygon([(10.0, -1.5), (9.0, 1.0), (11.0, 1.0)], width=AUX, filled=True)
    d.line(10.0, 3.0, 10.0, 1.0, width=AUX)
    d.line(10.0, -3.0, 10.0, -7.0)
    for half, y in ((2.5, -7.0), (1.5, -8.0), (0.5, -9.0)):
        d.line(10.0 - half, y, 10.0 + half, y)
    d.text(13.0, 7.5, formula="[DeviceName]")
    return d


def body_symbol(reach, *texts):
    """A device whose body sits on the conductor between reach and -reach, named to its right."""
    d = Drawing()
    conductor_with_gap(d, reach, -reach)
    device_texts(d, *(texts or ("[DeviceName]",)), x=7.0)
    return d


def rectifier():
    d = body_symbol(5.0)
    d.rect(-5.0, 5.0, 5.0, -5.0)
    d.line(-5.0, -5.0, 5.0, 5.0, width=AUX)
    d.text(-2.5, 2.5, "~", height=2.0, horizontal=CENTRE)
    d.text(2.5, -2.5, "=", height=2.0, horizontal=CENTRE)
    return d


def tele_variator():
    """Remote dimmer: a box with the sign of adjustability."""
    d = body_symbol(5.0)
    d.rect(-5.0, 5.0, 5.0, -5.0)
    d.line(-4.0, -4.0, 4.0, 4.0, width=AUX)
    d.polygon([(4.0, 4.0), (2.2, 3.4), (3.4, 2.2)], width=AUX, filled=True)
    return d


def watt_hour_meter():
    d = body_symbol(5.0)
    d.rect(-5.0, 5.0, 5.0, -5.0)
    d.line(-5.0, 3.0, 5.0, 3.0, width=AUX)
    d.text(0, -1.0, "Wh", height=TEXT, horizontal=CENTRE)
    return d


def black_box():
    d = body_symbol(5.0, "[DeviceName]", "[Description]")
    d.rect(-5.0, 5.0, 5.0, -5.0)
    return d


def meter(letter):
    d = body_symbol(5.0)
    d.ellipse(0, 0, 5.0)
    d.text(0, 0, letter, height=3.5, horizontal=CENTRE)
    return d


def indicator_lamp():
    d = body_symbol(5.0)
    d.ellipse(0, 0, 5.0)
    r = 5.0 / math.sqrt(2)
    d.line(-r, -r, r, r)
    d.line(-r, r, r, -r)
    return d


def buzzer():
    d = body_symbol(3.0)
    # The half circle with its flat side towards the incoming conductor.
    d.ellipse(0, 3.0, 5.0, start=180.0, end=360.0)
    d.line(-5.0, 3.0, 5.0, 3.0)
    return d


def socket_outlet():
    """Socket (female contact) with the protective contact."""
    d = Drawing()
    d.line(0, 25, 0, 1.0)
    d.ellipse(0, -3.0, 4.0, start=0.0, end=180.0)
    d.line(0, -3.0, 0, -25)
    d.line(-4.0, 3.0, 4.0, 3.0, width=AUX)
    d.text(7.0, 7.5, formula="[DeviceName]")
    d.text(7.0, 3.5, formula="[RatedCurrent] A")
    return d


def terminal():
    d = Drawing()
    d.line(0, 25, 0, 1.0)
    d.line(0, -1.0, 0, -25)
    d.ellipse(0, 0, 1.0)
    d.text(3.0, 0, formula="[DeviceName]")
    return d


def end_terminal():
    """A strip of terminals: the terminal with its strip name and numbers."""
    d = terminal()
    d.text(3.0, -4.0, formula="[TerminalName]:[TerminalID1]")
    return d


# The outgoing terminal stands at the lower edge of the cell, where the outgoing line leaves the
# grid, clear of the pole marks of a device that shares the cell on the last level.
OUTGOING_TERMINAL = -23.6


def outgoing_circuit():
    """An outgoing circuit: the panel's terminal the cable leaves from, named with the circuit's
    designation. It draws no conductor of its own: the generator draws the outgoing line from the
    feeding device down to the label rows, and the white terminal lies over it."""
    d = Drawing()
    d.ellipse(0, OUTGOING_TERMINAL, 0.8, filled=True, brush="255,255,255")
    d.line(0, OUTGOING_TERMINAL - 0.8, 0, -25)
    d.text(2.5, OUTGOING_TERMINAL, formula="[DeviceName]")
    return d


def jumper():
    """A link that short-circuits the device's place in the column."""
    d = Drawing()
    d.line(0, 25, 0, -25)
    d.ellipse(0, 2.5, 0.6, width=AUX, filled=True)
    d.ellipse(0, -2.5, 0.6, width=AUX, filled=True)
    d.text(3.0, 0, formula="[DeviceName]")
    return d


def transformer():
    d = body_symbol(7.5)
    d.ellipse(0, 3.0, 4.5)
    d.ellipse(0, -3.0, 4.5)
    return d


# Pole marks (conductor group): one oblique stroke per conductor across the outgoing conductor,
# a small circle at the end of the neutral's stroke, a short bar at the end of the protective
# conductor's.
def pole_marks(phases, neutral, earth):
    d = Drawing()
    marks = ["L"] * phases + (["N"] if neutral else []) + (["PE"] if earth else [])
    top = -13.0
    step = 2.0
    for index, kind in enumerate(marks):
        y = top - index * step
        d.line(-2.0, y - 1.2, 2.0, y + 1.2, width=AUX)
        if kind == "N":
            d.ellipse(-2.5, y - 1.5, 0.5, width=AUX)
        elif kind == "PE":
            d.line(-2.6, y - 0.2, -1.4, y - 2.2, width=AUX)
    return d


POLE_SYMBOLS = [
    ("S00002-1P", 1, False, False),
    ("S00002-2P", 2, False, False),
    ("S00002-3P", 3, False, False),
    ("S00002-4P", 4, False, False),
    ("S00002-1NP", 1, True, False),
    ("S00002-1NP+PE", 1, True, True),
    ("S00002-3NP", 3, True, False),
    ("S00002-3NP+PE", 3, True, True),
]


# Cross references: the insertion point is the centre of the cell the generator names; the mark
# stands where the generator's line leaves or reaches the cell, with the sheet it continues on.
def arrow(d, tip, direction):
    x, y = tip
    dx, dy = direction
    nx, ny = -dy, dx
    d.polygon([(x, y), (x - dx * 2.5 + nx * 1.0, y - dy * 2.5 + ny * 1.0),
               (x - dx * 2.5 - nx * 1.0, y - dy * 2.5 - ny * 1.0)], width=AUX, filled=True)


def reference_to_right():
    """Ref0: the level's line runs on to the next sheet at the right edge of the grid."""
    d = Drawing()
    d.line(20.0, 25.0, 25.0, 25.0)
    arrow(d, (25.0, 25.0), (1, 0))
    d.text(24.0, 27.0, formula="[RefPageID]", horizontal=RIGHT, vertical=BOTTOM)
    return d


def reference_from_left():
    """Ref180: the level's line comes from the previous sheet at the left edge of the grid."""
    d = Drawing()
    d.line(-25.0, 25.0, -20.0, 25.0)
    arrow(d, (-22.0, 25.0), (1, 0))
    d.text(-24.0, 27.0, formula="[RefPageID]", horizontal=LEFT, vertical=BOTTOM)
    return d


def reference_down():
    """Ref270: the device's outgoing line goes on to its branches on the next sheet."""
    d = Drawing()
    arrow(d, (0.0, -25.0), (0, -1))
    d.text(2.0, -24.0, formula="[RefPageID]", horizontal=LEFT, vertical=MIDDLE)
    return d


def reference_from_above():
    """Ref90: the branches on this sheet are fed from the device on the sheet named; the mark
    stands at the start of the first level's line, to the left of the grid."""
    d = Drawing()
    d.line(25.0, 30.0, 25.0, 25.0)
    arrow(d, (25.0, 25.0), (0, -1))
    d.text(23.0, 28.0, formula="[RefPageID]", horizontal=RIGHT, vertical=MIDDLE)
    return d


def reference_root():
    """RefRoot: the panel's supply, arriving from above at the start of the first sheet's first
    level."""
    d = Drawing()
    d.line(-25.0, 33.0, -25.0, 25.0)
    arrow(d, (-25.0, 25.0), (0, -1))
    d.ellipse(-25.0, 25.0, 0.6, width=AUX, filled=True)
    return d


# Power table symbols (data/Symbols/InstallationDrawings, beside the plan symbols drawn by hand
# and by make-plans.py): the panel's supply at the head of the table's device tree and the three
# column headers (socket outlets, luminaires, switches), drawn like the installation plan symbols
# at the size the table inserts them (it scales them by 0.5, 0.4, 0.5 and 0.3), each centred on its
# insertion point; the supply's conductor leaves at (200,0) towards the first-level devices.
def power_table_main():
    d = Drawing()
    d.ellipse(0.0, 0.0, 160.0)
    d.polyline([(x, 50.0 * math.sin(math.pi * x / 50.0)) for x in range(-100, 101, 10)])
    d.line(160.0, 0.0, 200.0, 0.0)
    return d


def power_table_socket_outlet():
    d = Drawing()
    d.ellipse(0.0, -60.0, 150.0, start=0.0, end=180.0)
    d.line(-150.0, -60.0, 150.0, -60.0)
    d.line(0.0, -60.0, 0.0, -210.0)
    return d


def power_table_lamp():
    d = Drawing()
    d.ellipse(0.0, 0.0, 120.0)
    d.line(-85.0, -85.0, 85.0, 85.0)
    d.line(-85.0, 85.0, 85.0, -85.0)
    return d


def power_table_switch():
    d = Drawing()
    d.ellipse(-130.0, -130.0, 100.0)
    d.line(-58.0, -58.0, 150.0, 150.0)
    d.line(150.0, 150.0, 230.0, 70.0)
    return d


CIRCUIT_DIAGRAMS = {
    "cd-interruttore": circuit_breaker,
    "cd-differenziale-puro": residual_current_circuit_breaker,
    "cd-differenziale": residual_current_release,
    "cd-sezionatore": switch_disconnector,
    "cd-sezionatore-semplice": disconnector,
    "cd-interruttore-manuale": manual_switch,
    "cd-pulsante": push_button,
    "cd-fusibile": fuse,
    "cd-sezionatore-fusibile": fuse_disconnector,
    "cd-contattore": contactor,
    "cd-contattore-nc": contactor_nc,
    "cd-contatto-aux": auxiliary_contact,
    "cd-scaricatore": surge_arrester,
    "cd-raddrizzatore": rectifier,
    "cd-variatore": tele_variator,
    "cd-contatore": watt_hour_meter,
    "cd-blackbox": black_box,
    "cd-voltmetro": lambda: meter("V"),
    "cd-amperometro": lambda: meter("A"),
    "cd-lampada": indicator_lamp,
    "cd-cicalino": buzzer,
    "cd-presa": socket_outlet,
    "cd-morsetto": terminal,
    "cd-morsettiera": end_terminal,
    "cd-uscita": outgoing_circuit,
    "cd-ponte": jumper,
    "cd-trasformatore": transformer,
    "Ref0": reference_to_right,
    "Ref180": reference_from_left,
    "Ref270": reference_down,
    "Ref90": reference_from_above,
    "RefRoot": reference_root,
}
# The language variants of the rules name the residual-current decoration differently.
CIRCUIT_DIAGRAMS["S00108-4"] = residual_current_release
CIRCUIT_DIAGRAMS["A01"] = residual_current_release
for _name, _phases, _neutral, _earth in POLE_SYMBOLS:
    CIRCUIT_DIAGRAMS[_name] = (lambda p=_phases, n=_neutral, e=_earth: pole_marks(p, n, e))


# Title blocks: strips that replace the program's default strip when the project names them; the
# program places a strip at the lower right corner of the page frame and fills the bracketed
# fields from the page and project properties.
def field(d, x, y, label, formula, value_height=3.5):
    d.text(x + 1.5, y - 2.2, label, height=TEXT, vertical=MIDDLE)
    d.text(x + 1.5, y - 6.7, formula=formula, height=value_height, vertical=MIDDLE)


def title_block_full():
    """The full width of the circuit page (475 mm), 30 mm high."""
    d = Drawing()
    width, height = 475.0, 30.0
    d.rect(0, height, width, 0, width=0.5)
    for x in (100.0, 300.0, 400.0):
        d.line(x, height, x, 0, width=0.5)
    d.line(300.0, 20.0, width, 20.0, width=AUX)
    d.line(300.0, 10.0, width, 10.0, width=AUX)
    d.metafile("Logo.emf", 3.0, 3.0, 97.0, 27.0)
    d.text(200.0, 23.5, formula="[ProjectName]", height=5.0, horizontal=CENTRE)
    d.text(200.0, 15.0, formula="[PageLabelID]", height=3.5, horizontal=CENTRE)
    d.text(200.0, 7.0, formula="[PageDescriptionID]", height=3.5, horizontal=CENTRE)
    field(d, 300.0, 30.0, "Numero progetto", "[ProjectNumber]")
    field(d, 300.0, 20.0, "Disegnato da", "[DesignerContact]")
    field(d, 300.0, 10.0, "Cliente", "[CustomerName]")
    field(d, 400.0, 30.0, "Data", "[Date]")
    field(d, 400.0, 20.0, "Revisione", "[Revision]")
    field(d, 400.0, 10.0, "Foglio", "[PageID] / [NumberOfPagesID]")
    return d


def title_block_compact():
    """A strip 180 mm wide for drawings printed on small sheets."""
    d = Drawing()
    width, height = 180.0, 30.0
    d.rect(0, height, width, 0, width=0.5)
    d.line(0, 20.0, width, 20.0, width=AUX)
    d.line(0, 10.0, width, 10.0, width=AUX)
    d.line(110.0, 20.0, 110.0, 0, width=AUX)
    d.line(145.0, 20.0, 145.0, 0, width=AUX)
    d.text(2.0, 25.0, formula="[ProjectName]", height=3.5)
    d.text(2.0, 15.0, formula="[PageLabelID] - [PageDescriptionID]", height=3.5, vertical=MIDDLE)
    field(d, 0.0, 10.0, "Cliente", "[CustomerName]", 3.0)
    field(d, 110.0, 20.0, "Numero progetto", "[ProjectNumber]", 3.0)
    field(d, 110.0, 10.0, "Disegnato da", "[DesignerContact]", 3.0)
    field(d, 145.0, 20.0, "Data", "[Date]", 3.0)
    field(d, 145.0, 10.0, "Foglio", "[PageID] / [NumberOfPagesID]", 3.0)
    d.text(150.0, 25.0, formula="Rev. [Revision]", height=3.0)
    return d


POWER_TABLE = {
    "powertablemain": power_table_main,
    "powertablesocketoutlet": power_table_socket_outlet,
    "powertablelamp": power_table_lamp,
    "powertableswitch": power_table_switch,
}


TITLE_BLOCKS = {
    "cartiglio": title_block_full,
    "cartiglio-compatto": title_block_compact,
}


def write_folder(folder, drawings, root):
    os.makedirs(folder, exist_ok=True)
    wanted = {name.lower() + ".xml" for name in drawings}
    # The folder is the script's own: symbols it no longer makes go.
    for existing in os.listdir(folder):
        if existing.lower().endswith(".xml") and existing.lower() not in wanted:
            os.remove(os.path.join(folder, existing))
    for name, make in drawings.items():
        with open(os.path.join(folder, name + ".xml"), "w", encoding="utf-8", newline="") as file:
            file.write(make().xml(root))


def write_files(folder, drawings, root):
    """Writes the drawings into a folder that others write into as well, removing nothing."""
    for name, make in drawings.items():
        with open(os.path.join(folder, name + ".xml"), "w", encoding="utf-8", newline="") as file:
            file.write(make().xml(root))


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    write_folder(os.path.join(data, "Symbols", "CircuitDiagrams"), CIRCUIT_DIAGRAMS, "Symbol")
    write_folder(os.path.join(data, "Symbols", "TitleBlocks"), TITLE_BLOCKS, "DataCollection")
    write_files(os.path.join(data, "Symbols", "InstallationDrawings"), POWER_TABLE, "Symbol")
    print("%d circuit-diagram symbols, %d power-table symbols, %d title blocks"
          % (len(CIRCUIT_DIAGRAMS), len(POWER_TABLE), len(TITLE_BLOCKS)))


if __name__ == "__main__":
    main()
