#!/usr/bin/env python3
"""Assembles resources/icons/ProjectTree.png, the project tree's 16 x 16 images side by side, and
resources/icons/GridHeader.png, the images of the viewpoint list's column headers.

The images come from Debian's tango-icon-theme (public domain, see resources/icons/README.md);
the tree images and the images of the trees' items are drawn here. Run it again only to change an image:
    apt-get install tango-icon-theme && scripts/make-project-tree-icons.py
"""
import os
import struct
import sys
import zlib

TANGO = "/usr/share/icons/Tango/16x16/"
SIZE = 16
COUNT = 31
# Index in the strip: the image the project tree gives its items at that index.
SOURCES = {
    0: "categories/applications-office.png",   # the project
    2: "mimetypes/package-x-generic.png",      # assemblies
    5: "mimetypes/x-office-document.png",      # documents of the installation and of a panel
    8: "status/folder-open.png",               # documents of the project
    12: "mimetypes/x-office-drawing.png",      # installation drawings, circuit diagrams, cabinet drawings
    15: "places/network-server.png",           # a distribution panel
    21: "devices/camera-photo.png",            # viewpoints
    25: "categories/preferences-desktop.png",  # the category tree
    26: "actions/document-properties.png",     # properties
    28: "actions/go-home.png",                 # the installation of the building
}
# The installation and circuit trees (blue) and the cabinet tree (grey): a parent box with two
# children hanging from its trunk.
TREES = {6: ((0x20, 0x4A, 0x87), (0x72, 0x9F, 0xCF)), 13: ((0x55, 0x57, 0x53), (0xBA, 0xBD, 0xB6))}


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    pos, idat = 8, b""
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (width, height, depth, colour, interlace) != (SIZE, SIZE, 8, 6, 0):
                sys.exit(f"{path}: not a 16 x 16 RGBA image")
        elif kind == b"IDAT":
            idat += body
    raw, stride, rows, previous, i = zlib.decompress(idat), SIZE * 4, [], bytearray(SIZE * 4), 0
    for _ in range(SIZE):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - 4] if x >= 4 else 0
            b = previous[x]
            c = previous[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    return rows


def draw_tree(outline, fill):
    rows = [bytearray(SIZE * 4) for _ in range(SIZE)]

    def put(x, y, colour):
        rows[y][4 * x:4 * x + 4] = bytes(colour) + b"\xff"

    def box(left, top, right, bottom):
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                edge = x in (left, right) or y in (top, bottom)
                put(x, y, outline if edge else fill)

    box(0, 0, 7, 4)
    for y in range(5, 14):
        put(3, y, outline)
    for x in range(4, 9):
        put(x, 7, outline)
        put(x, 13, outline)
    box(8, 5, 15, 9)
    box(8, 11, 15, 15)
    return rows


# The images of the installation, circuit and cabinet trees' items, drawn here as pixel maps:
# a character per pixel, "." transparent.
PALETTE = {
    "k": (0x2E, 0x34, 0x36), "g": (0x88, 0x8A, 0x85), "l": (0xD3, 0xD7, 0xCF), "w": (0xFF, 0xFF, 0xFF),
    "b": (0x34, 0x65, 0xA4), "c": (0x72, 0x9F, 0xCF), "y": (0xFC, 0xE9, 0x4F), "o": (0xC4, 0xA0, 0x00),
    "r": (0xCC, 0x00, 0x00), "G": (0x4E, 0x9A, 0x06), "e": (0x8A, 0xE2, 0x34),
}
DRAWN = {
    3: [  # a cable or a channel piece: a sheathed run with its cores at the end
        "................", "................", "..............rr", ".............rbb", "............kbb.",
        "...........kbb..", "..........kbb...", ".........kbb....", "........kbb.....", ".......kbb......",
        "......kbb.......", ".....kbb........", "....kbb.........", "...kbb..........", "..kbb...........",
        "................"],
    4: [  # a modular device: its body with the lever
        "................", "....kkkkkkkk....", "....klllllll....", "....klkkkkkl....", "....klkwwwkl....",
        "....klkkkkkl....", "....klllllll....", "....klggggll....", "....klgrrgll....", "....klgrrgll....",
        "....klggggll....", "....klllllll....", "....klkkkkkl....", "....klllllll....", "....kkkkkkkk....",
        "................"],
    16: [  # a front plate with its four screws
        "................", ".kkkkkkkkkkkkkk.", ".kllllllllllllk.", ".klgllllllllglk.", ".kllllllllllllk.",
        ".kllllllllllllk.", ".kllllllllllllk.", ".kllllllllllllk.", ".kllllllllllllk.", ".kllllllllllllk.",
        ".kllllllllllllk.", ".kllllllllllllk.", ".klgllllllllglk.", ".kllllllllllllk.", ".kkkkkkkkkkkkkk.",
        "................"],
    17: [  # the opening of a front plate where the devices show
        "................", ".kkkkkkkkkkkkkk.", ".kllllllllllllk.", ".kllllllllllllk.", ".kllkkkkkkkkllk.",
        ".kllkggggggkllk.", ".kllkgwwwwgkllk.", ".kllkgwwwwgkllk.", ".kllkgwwwwgkllk.", ".kllkgwwwwgkllk.",
        ".kllkggggggkllk.", ".kllkkkkkkkkllk.", ".kllllllllllllk.", ".kllllllllllllk.", ".kkkkkkkkkkkkkk.",
        "................"],
    18: [  # a distribution board: its door, hinge side and lock
        "................", "..kkkkkkkkkkkk..", "..kggggggggggk..", "..kgllllllllgk..", "..kgllllllllgk..",
        "..kgllllllllgk..", "..kgllllllllgk..", "..kgllllllrlgk..", "..kgllllllrlgk..", "..kgllllllllgk..",
        "..kgllllllllgk..", "..kgllllllllgk..", "..kgllllllllgk..", "..kggggggggggk..", "..kkkkkkkkkkkk..",
        "................"],
    19: [  # an output of the panel: the circuit leaving it
        "................", "................", "................", ".........G......", ".........GG.....",
        ".........GeG....", "..GGGGGGGGeeG...", "..GeeeeeeeeeeG..", "..GeeeeeeeeeeG..", "..GGGGGGGGeeG...",
        ".........GeG....", ".........GG.....", ".........G......", "................", "................",
        "................"],
    20: [  # a consumer: the lamp symbol of the plans
        "................", ".....kkkkkk.....", "...kkyyyyyykk...", "..kkkyyyyyykkk..", "..kykkyyyykkyk..",
        ".kyyykkyykkyyyk.", ".kyyyykkkkyyyyk.", ".kyyyyykkyyyyyk.", ".kyyyyykkyyyyyk.", ".kyyyykkkkyyyyk.",
        ".kyyykkyykkyyyk.", "..kykkyyyykkyk..", "..kkkyyyyyykkk..", "...kkyyyyyykk...", ".....kkkkkk.....",
        "................"],
    22: [  # the active viewpoint: a tick
        "................", "................", "................", ".............GG.", "............GeG.",
        "...........GeG..", "..........GeG...", ".GG......GeG....", ".GeG....GeG.....", "..GeG..GeG......",
        "...GeGGeG.......", "....GeeG........", ".....GG.........", "................", "................",
        "................"],
    23: [  # a viewpoint used in the drawings: a plan on its sheet
        "................", "..kkkkkkkkk.....", "..kwwwwwwwkk....", "..kwwwwwwwkwk...", "..kwwwwwwwkkkk..",
        "..kwbbbbbbbwwk..", "..kwbwwwwwbwwk..", "..kwbwwwwwbwwk..", "..kwbwwbbbbwwk..", "..kwbwwbwwwwwk..",
        "..kwbwwbwwwwwk..", "..kwbbbbwwwwwk..", "..kwwwwwwwwwwk..", "..kwwwwwwwwwwk..", "..kkkkkkkkkkkk..",
        "................"],
    24: [  # a viewpoint printed with everything: a printer with its sheet
        "................", "....kkkkkkkk....", "....kwwwwwwk....", "....kwggggwk....", "....kwwwwwwk....",
        ".kkkkkkkkkkkkkk.", ".kllllllllllllk.", ".klllllllllGGlk.", ".kllllllllllllk.", ".kggggggggggggk.",
        ".kgkkkkkkkkkkgk.", ".kgkwwwwwwwwkgk.", ".kkkwggggggwkkk.", "...kwwwwwwwwk...", "...kkkkkkkkkk...",
        "................"],
    29: [  # the default category: a folder with its mark
        "................", "................", ".oooo...........", ".oyyyo..........", ".oyyyyoooooooo..",
        ".oyyyyyyyyyyyo..", ".oyyyyyyyyyyyo..", ".oyyyyyyrryyyo..", ".oyyyyyrrrryyo..", ".oyyyyyrrrryyo..",
        ".oyyyyyyrryyyo..", ".oyyyyyyyyyyyo..", ".oyyyyyyyyyyyo..", ".ooooooooooooo..", "................",
        "................"],
    30: [  # the main part of an assembly: a device with the star of the part it is named after
        "................", "..kkkkkkkk...o..", "..kllllllk..oyo.", "..klkkkklk.oyyyo", "..klkwwklk..oyo.",
        "..klkkkklk...o..", "..kllllllk......", "..klgggglk......", "..klgrrglk......", "..klgrrglk......",
        "..klgggglk......", "..kllllllk......", "..klkkkklk......", "..kllllllk......", "..kkkkkkkk......",
        "................"],
}
# The viewpoint list's column headers, in the order their columns name them: the drawing, the
# active viewpoint and the print-all switch, each as the mark its column shows.
HEADERS = [23, 22, 24]


def draw_map(pixels):
    rows = [bytearray(SIZE * 4) for _ in range(SIZE)]
    for y, line in enumerate(pixels):
        for x, key in enumerate(line):
            if key != ".":
                rows[y][4 * x:4 * x + 4] = bytes(PALETTE[key]) + b"\xff"
    return rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    strip = [bytearray(COUNT * SIZE * 4) for _ in range(SIZE)]
    images = {index: read_png(os.path.realpath(TANGO + name)) for index, name in SOURCES.items()}
    images.update({index: draw_tree(*colours) for index, colours in TREES.items()})
    images.update({index: draw_map(pixels) for index, pixels in DRAWN.items()})
    for index, rows in images.items():
        for y in range(SIZE):
            strip[y][index * SIZE * 4:(index + 1) * SIZE * 4] = rows[y]
    icons = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "icons"))
    write_png(os.path.join(icons, "ProjectTree.png"), COUNT * SIZE, SIZE, strip)
    headers = [bytearray(len(HEADERS) * SIZE * 4) for _ in range(SIZE)]
    for place, index in enumerate(HEADERS):
        for y in range(SIZE):
            headers[y][place * SIZE * 4:(place + 1) * SIZE * 4] = images[index][y]
    write_png(os.path.join(icons, "GridHeader.png"), len(HEADERS) * SIZE, SIZE, headers)


if __name__ == "__main__":
    main()
