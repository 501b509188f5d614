#!/usr/bin/env python3
"""Draws the game art that Quillrush looks for and the practice board shows.

Everything comes from the drawing code and pixel font below, so a run on any
machine writes the same bytes:

  resources/bitmaps/<id>.bmp       templates and glyphs by resource id
  resources/glyphs/set<N>/<L>.bmp  the full two-colour drawing of every letter
  resources/glyphs/glyphs.txt      which part of a drawing each glyph is
  practice/art.js                  the same pixels for the practice board

Letters are bold strokes rasterised without anti-aliasing, so each drawing
has exactly two colours. A glyph marked part in the glyph tables is the first
window of its size (in a preferred order) that appears in its own letter and
in no letter the reader tests after it; the run stops if any glyph breaks
that rule.

    python3 tools/make_art.py            # write everything
    python3 tools/make_art.py --check    # fail if the committed files differ
"""

import argparse
import json
import math
import struct
import sys
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
WHITE = (255, 255, 255)

# --------------------------------------------------------------------------
# BMP output: 24-bit, uncompressed, bottom-up, rows padded to four bytes.


def encode_bmp(pixels):
    """pixels: list of rows, top row first, each a list of (r, g, b)."""
    height = len(pixels)
    width = len(pixels[0])
    stride = (width * 24 + 31) // 32 * 4
    body = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += bytes(stride - len(line))
        body += line
    header = struct.pack('<2sIHHI', b'BM', 14 + 40 + len(body), 0, 0, 14 + 40)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(body), 3780, 3780, 0, 0)
    return header + info + bytes(body)


# --------------------------------------------------------------------------
# Stroke rasteriser: a pixel is ink when its centre lies within half the pen
# width of a stroke's centre line (round caps and joins), or inside a box.


class Drawing:
    def __init__(self, width, height, pen):
        self.width = width
        self.height = height
        self.pen = pen
        self.segments = []
        self.boxes = []
        half = pen / 2
        # The centre lines stay inside this box, so ink reaches every edge.
        self.L, self.R = half, width - half
        self.T, self.B = half, height - half
        self.cx = width / 2
        self.cy = height / 2

    def line(self, *points):
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            self.segments.append((x0, y0, x1, y1))

    def arc(self, cx, cy, rx, ry, start, end, steps_per_turn=96):
        """Elliptical arc; angles in degrees, 0 to the right, 90 downwards."""
        count = max(2, int(abs(end - start) / 360 * steps_per_turn) + 1)
        points = []
        for i in range(count + 1):
            a = math.radians(start + (end - start) * i / count)
            points.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
        self.line(*points)
        return points

    def box(self, left, top, right, bottom):
        """Filled pixels left..right-1, top..bottom-1."""
        self.boxes.append((left, top, right, bottom))

    def raster(self):
        limit = (self.pen / 2) ** 2 + 1e-9
        grid = [[False] * self.width for _ in range(self.height)]
        for y in range(self.height):
            py = y + 0.5
            for x in range(self.width):
                px = x + 0.5
                for (x0, y0, x1, y1) in self.segments:
                    dx, dy = x1 - x0, y1 - y0
                    length2 = dx * dx + dy * dy
                    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / length2))
                    ex, ey = x0 + t * dx - px, y0 + t * dy - py
                    if ex * ex + ey * ey <= limit:
                        grid[y][x] = True
                        break
        for (left, top, right, bottom) in self.boxes:
            for y in range(top, bottom):
                for x in range(left, right):
                    grid[y][x] = True
        return grid


def letter_drawing(letter, width, height, pen):
    """The full drawing of one letter as a grid of booleans (True = ink)."""
    d = Drawing(width, height, pen)
    L, R, T, B, cx, cy = d.L, d.R, d.T, d.B, d.cx, d.cy
    w, h = R - L, B - T
    if letter == 'A':
        d.line((L, B), (cx, T), (R, B))
        y = T + 0.66 * h
        k = (y - T) / h
        d.line((cx - (cx - L) * k, y), (cx + (R - cx) * k, y))
    elif letter == 'B':
        mid = T + 0.46 * h
        x1 = L + 0.42 * w
        x2 = L + 0.48 * w
        d.line((L, T), (L, B))
        d.line((L, T), (x1, T))
        d.arc(x1, (T + mid) / 2, (R - 0.08 * w) - x1, (mid - T) / 2, -90, 90)
        d.line((x1, mid), (L, mid), (x2, mid))
        d.arc(x2, (mid + B) / 2, R - x2, (B - mid) / 2, -90, 90)
        d.line((x2, B), (L, B))
    elif letter == 'C':
        rx = w / (1 + math.cos(math.radians(42)))
        d.arc(L + rx, cy, rx, h / 2, 42, 318)
    elif letter == 'D':
        x1 = L + 0.42 * w
        d.line((x1, T), (L, T), (L, B), (x1, B))
        d.arc(x1, cy, R - x1, h / 2, -90, 90)
    elif letter == 'E':
        mid = T + 0.48 * h
        d.line((R, T), (L, T), (L, B), (R, B))
        d.line((L, mid), (R - 0.18 * w, mid))
    elif letter == 'F':
        mid = T + 0.5 * h
        d.line((R, T), (L, T), (L, B))
        d.line((L, mid), (R - 0.12 * w, mid))
    elif letter == 'G':
        end = d.arc(cx, cy, w / 2, h / 2, -38, -360)
        bar = cy + 0.08 * h
        d.line(end[-1], (R, bar), (cx + 0.1 * w, bar))
    elif letter == 'H':
        d.line((L, T), (L, B))
        d.line((R, T), (R, B))
        d.line((L, cy), (R, cy))
    elif letter == 'I':
        # Serifed, so that the narrow letter is no plain bar of one colour.
        serif = 4 if pen >= 5 else 3
        d.box(0, 0, width, serif)
        d.box(0, height - serif, width, height)
        d.box(1, 0, width - 1, height)
    elif letter == 'J':
        ry = 0.3 * h
        d.line((L + 0.3 * w, T), (R, T), (R, B - ry))
        d.arc(cx, B - ry, w / 2, ry, 0, 180)
        d.line((L, B - ry), (L, B - ry - 0.08 * h))
    elif letter == 'K':
        d.line((L, T), (L, B))
        d.line((R, T), (L + 0.05 * w, T + 0.64 * h))
        d.line((L + 0.32 * w, T + 0.44 * h), (R, B))
    elif letter == 'L':
        d.line((L, T), (L, B), (R, B))
    elif letter == 'M':
        d.line((L, B), (L, T), (cx, T + 0.72 * h), (R, T), (R, B))
    elif letter == 'N':
        d.line((L, B), (L, T), (R, B), (R, T))
    elif letter == 'O':
        d.arc(cx, cy, w / 2, h / 2, 0, 360)
    elif letter == 'P':
        mid = T + 0.56 * h
        x1 = L + 0.5 * w
        d.line((L, B), (L, T), (x1, T))
        d.arc(x1, (T + mid) / 2, R - x1, (mid - T) / 2, -90, 90)
        d.line((x1, mid), (L, mid))
    elif letter == 'Q':
        bowl = height - (2 if height > 26 else 2)
        bh = bowl - pen
        bcy = pen / 2 + bh / 2
        d.arc(cx, bcy, w / 2, bh / 2, 0, 360)
        d.line((cx + 0.12 * w, bcy + 0.2 * bh), (R, B))
    elif letter == 'R':
        mid = T + 0.54 * h
        x1 = L + 0.46 * w
        d.line((L, B), (L, T), (x1, T))
        d.arc(x1, (T + mid) / 2, (R - 0.1 * w) - x1, (mid - T) / 2, -90, 90)
        d.line((x1, mid), (L, mid))
        d.line((x1 - 0.04 * w, mid), (R, B))
    elif letter == 'S':
        ry = h / 4
        d.arc(cx, T + ry, w / 2, ry, -22, -270)
        d.arc(cx, B - ry, w / 2, ry, -90, 158)
    elif letter == 'T':
        d.line((L, T), (R, T))
        d.line((cx, T), (cx, B))
    elif letter == 'U':
        ry = 0.38 * h
        d.line((L, T), (L, B - ry))
        d.line((R, T), (R, B - ry))
        d.arc(cx, B - ry, w / 2, ry, 0, 180)
    elif letter == 'V':
        d.line((L, T), (cx, B), (R, T))
    elif letter == 'W':
        d.line((L, T), (L + 0.24 * w, B), (cx, T + 0.3 * h), (R - 0.24 * w, B), (R, T))
    elif letter == 'X':
        d.line((L, T), (R, B))
        d.line((R, T), (L, B))
    elif letter == 'Y':
        fork = T + 0.5 * h
        d.line((L, T), (cx, fork), (R, T))
        d.line((cx, fork), (cx, B))
    elif letter == 'Z':
        d.line((L, T), (R, T), (L, B), (R, B))
    else:
        raise ValueError(letter)
    grid = d.raster()
    bbox = ink_bbox(grid)
    if bbox != (0, 0, width, height):
        raise SystemExit(f'letter {letter} {width}x{height}: ink covers {bbox}, not the whole box')
    return grid


def ink_bbox(grid):
    ys = [y for y, row in enumerate(grid) if any(row)]
    xs = [x for x in range(len(grid[0])) if any(row[x] for row in grid)]
    return (min(xs), min(ys), max(xs) + 1, max(ys) + 1)


# --------------------------------------------------------------------------
# The two glyph sets. Each entry: letter, resource id, glyph size, size of the
# full drawing, and for a part the preferred corner to start looking from.
# Order is the order in which the reader tests them.

SETS = {
    1: dict(
        key=(148, 0, 214), pen=5, tile=(45, 40),
        glyphs=[
            ('A', 139, (25, 26), None), ('E', 144, (19, 26), None),
            ('C', 142, (22, 12), ((22, 26), 'bottom')), ('D', 143, (21, 26), None),
            ('B', 141, (13, 26), ((20, 26), 'left')), ('F', 145, (17, 26), None),
            ('G', 146, (14, 20), ((22, 26), 'bottom-right')), ('H', 147, (20, 26), None),
            ('I', 148, (7, 28), None), ('J', 149, (16, 22), ((16, 26), 'bottom')),
            ('K', 150, (22, 26), None), ('L', 151, (18, 26), None),
            ('M', 152, (23, 26), None), ('N', 153, (20, 26), None),
            ('O', 154, (24, 26), None), ('P', 155, (19, 26), None),
            ('Q', 163, (25, 28), None), ('R', 156, (23, 26), None),
            ('S', 158, (21, 13), ((21, 26), 'top')), ('T', 138, (21, 26), None),
            ('U', 159, (20, 19), ((20, 26), 'bottom')), ('V', 160, (25, 26), None),
            ('W', 161, (35, 26), None), ('X', 162, (22, 26), None),
            ('Y', 157, (23, 26), None), ('Z', 140, (21, 27), None),
        ]),
    2: dict(
        key=(0, 0, 0), pen=4, tile=(41, 37),
        glyphs=[
            ('A', 232, (23, 24), None), ('B', 251, (14, 24), ((19, 24), 'right')),
            ('C', 233, (21, 10), ((21, 24), 'bottom')), ('D', 234, (20, 24), None),
            ('E', 235, (18, 24), None), ('F', 236, (16, 24), None),
            ('G', 237, (14, 18), ((21, 24), 'bottom-right')), ('H', 238, (19, 24), None),
            ('I', 239, (7, 26), None), ('J', 254, (15, 20), ((15, 24), 'bottom')),
            ('K', 253, (21, 24), None), ('L', 252, (17, 24), None),
            ('M', 240, (23, 24), None), ('N', 241, (19, 24), None),
            ('O', 242, (23, 12), ((23, 24), 'top')), ('P', 243, (18, 24), None),
            ('Q', 256, (9, 18), ((23, 26), 'bottom-right')), ('R', 244, (22, 24), None),
            ('S', 245, (19, 11), ((19, 24), 'top')), ('T', 246, (19, 24), None),
            ('U', 250, (19, 24), None), ('V', 255, (21, 24), None),
            ('W', 249, (31, 24), None), ('X', 248, (20, 24), None),
            ('Y', 231, (21, 24), None), ('Z', 247, (19, 24), None),
        ]),
}


def as_rows(grid):
    """Rows as integers, bit x set where column x is ink."""
    return [sum(1 << x for x, ink in enumerate(row) if ink) for row in grid]


def crop(grid, x, y, w, h):
    return [row[x:x + w] for row in grid[y:y + h]]


def contains(big, small):
    """Is `small` (a grid) anywhere inside `big` surrounded by a wide white margin?

    A tile shows its letter on a background that reduces to white, so a
    search in any tile is a search in a cut-out of this padded picture.
    """
    bw, bh = len(big[0]), len(big)
    sw, sh = len(small[0]), len(small)
    srows = as_rows(small)
    # Shift the big drawing right by sw so negative offsets become plain shifts.
    brows = [0] * sh + [r << sw for r in as_rows(big)] + [0] * sh
    mask = (1 << sw) - 1
    for y in range(0, bh + sh + 1):
        for x in range(0, bw + sw + 1):
            if all(((brows[y + k] >> x) & mask) == srows[k] for k in range(sh)):
                return True
    return False


def has_both_colours(grid):
    flat = [ink for row in grid for ink in row]
    return any(flat) and not all(flat)


def part_candidates(full_w, full_h, w, h, prefer):
    xs = list(range(full_w - w + 1))
    ys = list(range(full_h - h + 1))
    if 'right' in prefer:
        xs.reverse()
    if 'bottom' in prefer:
        ys.reverse()
    if prefer in ('top', 'bottom'):
        # Centred across first, then outwards.
        mid = (full_w - w) // 2
        xs.sort(key=lambda x: abs(x - mid))
    if prefer in ('left', 'right'):
        mid = (full_h - h) // 2
        ys.sort(key=lambda y: abs(y - mid))
    return [(x, y) for y in ys for x in xs]


def build_set(number):
    spec = SETS[number]
    pen = spec['pen']
    drawings = {}
    for letter, _id, size, part in spec['glyphs']:
        full = part[0] if part else size
        drawings[letter] = letter_drawing(letter, full[0], full[1], pen)
    glyphs = {}
    order = [g[0] for g in spec['glyphs']]
    for index, (letter, gid, size, part) in enumerate(spec['glyphs']):
        later = order[index + 1:]
        full = drawings[letter]
        if part is None:
            window = (0, 0)
            chosen = full
        else:
            chosen = None
            for (x, y) in part_candidates(len(full[0]), len(full), size[0], size[1], part[1]):
                candidate = crop(full, x, y, size[0], size[1])
                if not has_both_colours(candidate):
                    continue
                if not any(contains(drawings[other], candidate) for other in later):
                    chosen, window = candidate, (x, y)
                    break
            if chosen is None:
                raise SystemExit(f'set {number}: no part of {letter} of size {size} is free of later letters')
        if not has_both_colours(chosen):
            raise SystemExit(f'set {number}: glyph {letter} is not two-coloured')
        clashes = [other for other in later if contains(drawings[other], chosen)]
        if clashes:
            raise SystemExit(f'set {number}: glyph {letter} is also found in {", ".join(clashes)}')
        glyphs[letter] = dict(id=gid, grid=chosen, window=window, size=size, part=part is not None)
    return drawings, glyphs


def grid_pixels(grid, ink, paper=WHITE):
    return [[ink if v else paper for v in row] for row in grid]


# --------------------------------------------------------------------------
# Pixel font for labels, buttons and the board's own text: 9 rows (cap height
# 7, two rows of descender), drawn without smoothing so labels stay exact.

FONT_SOURCE = r"""
A .###. #...# #...# ##### #...# #...# #...#
B ####. #...# #...# ####. #...# #...# ####.
C .###. #...# #.... #.... #.... #...# .###.
D ####. #...# #...# #...# #...# #...# ####.
E #### #... #... ###. #... #... ####
F #### #... #... ###. #... #... #...
G .###. #...# #.... #.### #...# #...# .###.
H #...# #...# #...# ##### #...# #...# #...#
I ### .#. .#. .#. .#. .#. ###
J ..### ...#. ...#. ...#. ...#. #..#. .##..
K #...# #..#. #.#.. ##... #.#.. #..#. #...#
L #... #... #... #... #... #... ####
M #...# ##.## #.#.# #.#.# #...# #...# #...#
N #...# ##..# #.#.# #..## #...# #...# #...#
O .###. #...# #...# #...# #...# #...# .###.
P ####. #...# #...# ####. #.... #.... #....
Q .###. #...# #...# #...# #.#.# #..#. .##.#
R ####. #...# #...# ####. #.#.. #..#. #...#
S .#### #.... #.... .###. ....# ....# ####.
T ##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#..
U #...# #...# #...# #...# #...# #...# .###.
V #...# #...# #...# #...# #...# .#.#. ..#..
W #...# #...# #...# #.#.# #.#.# #.#.# .#.#.
X #...# #...# .#.#. ..#.. .#.#. #...# #...#
Y #...# #...# .#.#. ..#.. ..#.. ..#.. ..#..
Z ##### ....# ...#. ..#.. .#... #.... #####
a .... .... .##. ...# .### #..# .###
b #... #... ###. #..# #..# #..# ###.
c ... ... .## #.. #.. #.. .##
d ...# ...# .### #..# #..# #..# .###
e .... .... .##. #..# #### #... .###
f .## #.. ### #.. #.. #.. #..
g .... .... .### #..# #..# #..# .### ...# .##.
h #... #... ###. #..# #..# #..# #..#
i # . # # # # #
j ..# ... ..# ..# ..# ..# ..# #.# .#.
k #... #... #..# #.#. ##.. #.#. #..#
l #. #. #. #. #. #. .#
m ..... ..... ##.#. #.#.# #.#.# #.#.# #.#.#
n .... .... ###. #..# #..# #..# #..#
o .... .... .##. #..# #..# #..# .##.
p .... .... ###. #..# #..# #..# ###. #... #...
q .... .... .### #..# #..# #..# .### ...# ...#
r ... ... #.# ##. #.. #.. #..
s .... .... .### #... .##. ...# ###.
t .#. .#. ### .#. .#. .#. ..#
u .... .... #..# #..# #..# #..# .###
v ..... ..... #...# #...# .#.#. .#.#. ..#..
w ..... ..... #...# #.#.# #.#.# #.#.# .#.#.
x .... .... #..# #..# .##. #..# #..#
y .... .... #..# #..# #..# #..# .### ...# .##.
z .... .... #### ...# .##. #... ####
0 .##. #..# #..# #..# #..# #..# .##.
1 .#. ##. .#. .#. .#. .#. ###
2 .##. #..# ...# ..#. .#.. #... ####
3 ###. ...# ...# .##. ...# ...# ###.
4 #..# #..# #..# #### ...# ...# ...#
5 #### #... #... ###. ...# ...# ###.
6 .##. #... #... ###. #..# #..# .##.
7 #### ...# ...# ..#. .#.. .#.. .#..
8 .##. #..# #..# .##. #..# #..# .##.
9 .##. #..# #..# .### ...# ...# .##.
: . . # . . # .
. . . . . . . #
, .. .. .. .. .. .# #.
! # # # # # . #
- ... ... ... ### ... ... ...
' # # . . . . .
/ ..# ..# .#. .#. .#. #.. #..
( .# #. #. #. #. #. .#
) #. .# .# .# .# .# #.
+ ... ... .#. ### .#. ... ...
? .##. #..# ...# ..#. .#.. .... .#..
"""

FONT_HEIGHT = 9
SPACE_WIDTH = 3


def parse_font():
    font = {}
    for line in FONT_SOURCE.strip().splitlines():
        char, *rows = line.split(' ')
        rows = rows + ['.' * len(rows[0])] * (FONT_HEIGHT - len(rows))
        font[char] = [[c == '#' for c in r] for r in rows]
    return font


FONT = parse_font()


def text_mask(text, scale=1):
    """Ink grid of a line of text, glyphs one pixel apart (scaled as a whole)."""
    columns = []
    for i, char in enumerate(text):
        if i:
            columns.append([False] * FONT_HEIGHT)
        if char == ' ':
            columns.extend([[False] * FONT_HEIGHT] * SPACE_WIDTH)
            continue
        rows = FONT[char]
        for x in range(len(rows[0])):
            columns.append([rows[y][x] for y in range(FONT_HEIGHT)])
    grid = [[columns[x][y] for x in range(len(columns))] for y in range(FONT_HEIGHT)]
    if scale > 1:
        grid = [[v for v in row for _ in range(scale)] for row in grid for _ in range(scale)]
    return grid


# --------------------------------------------------------------------------
# Labels and buttons. Each is one picture drawn by the board at a fixed place
# relative to the anchor; its templates are windows of that picture.

ANCHOR = dict(id=200, colour=(255, 151, 1), size=(8, 6))


def label_picture(text, ink, paper, border, pad_x, pad_top, pad_bottom, scale=1, face_size=None):
    """A box: `border` one pixel round a face of `paper` holding the text."""
    mask = text_mask(text, scale)
    tw, th = len(mask[0]), len(mask)
    if face_size:
        fw, fh = face_size
    else:
        fw, fh = tw + 2 * pad_x, th + pad_top + pad_bottom
    face_x = (fw - tw) // 2 if face_size else pad_x
    face_y = pad_top
    width, height = fw + 2, fh + 2
    pixels = [[border] * width for _ in range(height)]
    for y in range(fh):
        for x in range(fw):
            pixels[1 + y][1 + x] = paper
    for y in range(th):
        for x in range(tw):
            if mask[y][x]:
                pixels[1 + face_y + y][1 + face_x + x] = ink
    return pixels, (1 + face_x, 1 + face_y, tw, th)


def build_labels():
    """Returns the label pictures with their placement and their templates."""
    labels = {}

    # Easy: dark letters on yellow. Template 229 is the word with two pixels of
    # yellow either side; 260 is its first part ("Ea").
    pic, (tx, ty, tw, th) = label_picture('Easy', (54, 38, 8), (255, 214, 10), (176, 128, 0), 4, 2, 2)
    labels['easy'] = dict(
        pixels=pic, at=(-59, -34),
        templates=[(229, (tx - 2, ty, 23, 9)), (260, (tx - 2, ty, 13, 9))],
        region=(-60, -37, -25, -17))

    # Row board: the label ends in "ord"; 230 and 259 are windows round it.
    text = 'Bonus Word'
    pic, (tx, ty, tw, th) = label_picture(text, (60, 40, 10), (255, 246, 190), (190, 170, 110), 3, 2, 2)
    ord_x = tx + len(text_mask(text[:-3])[0]) + 1
    labels['row'] = dict(
        pixels=pic, at=None,
        templates=[(230, (ord_x - 3, ty, 20, 9)), (259, (ord_x - 3, ty, 17, 9))],
        region=(-155, -85, -100, -55))
    # Place it so that template 230 starts at (ax - 140, ay - 75).
    labels['row']['at'] = (-140 - (ord_x - 3), -75 - ty)

    # Play Again: white on green; 227 is the whole button face, 258 the top of "Play".
    pic, (tx, ty, tw, th) = label_picture('Play Again', (255, 255, 255), (46, 160, 67), (20, 100, 40), 0, 4, 0,
                                          face_size=(78, 17))
    labels['playagain'] = dict(
        pixels=pic, at=(-414, 160),
        templates=[(227, (1, 1, 78, 17)), (258, (tx - 4, ty, 27, 8))],
        region=(-420, 155, -325, 185))

    # OK: the button of the message box, letters at twice the size.
    pic, (tx, ty, tw, th) = label_picture('OK', (20, 40, 120), (225, 225, 225), (120, 120, 120), 0, 2, 0,
                                          scale=2, face_size=(29, 18))
    labels['ok'] = dict(
        pixels=pic, at=(-395, -6),
        templates=[(228, (1, 1, 29, 18)), (257, (1, 1, 17, 17))],
        region=(-404, -15, -354, 24))

    for name, label in labels.items():
        ax, ay = label['at']
        rl, rt, rr, rb = label['region']
        for tid, (x, y, w, h) in label['templates']:
            left, top = ax + x, ay + y
            if not (rl <= left and left + w <= rr and rt <= top and top + h <= rb):
                raise SystemExit(f'template {tid} of {name} falls outside its search region')
            if y + h > len(label['pixels']) or x + w > len(label['pixels'][0]):
                raise SystemExit(f'template {tid} of {name} is larger than its picture')
    return labels


# --------------------------------------------------------------------------
# Output.


def palette_image(pixels):
    """Compact form for art.js: a palette and one character per pixel."""
    palette = []
    index = {}
    rows = []
    alphabet = '0123456789abcdefghijklmnopqrstuvwxyz'
    for row in pixels:
        line = ''
        for colour in row:
            if colour not in index:
                index[colour] = len(palette)
                palette.append(list(colour))
            line += alphabet[index[colour]]
        rows.append(line)
    return dict(w=len(pixels[0]), h=len(pixels), palette=palette, rows=rows)


def bit_rows(grid):
    return [''.join('#' if v else '.' for v in row) for row in grid]


def build_outputs():
    files = {}
    art = dict(anchor=dict(colour=list(ANCHOR['colour']), w=ANCHOR['size'][0], h=ANCHOR['size'][1]))

    anchor_pixels = [[ANCHOR['colour']] * ANCHOR['size'][0] for _ in range(ANCHOR['size'][1])]
    files[f'resources/bitmaps/{ANCHOR["id"]}.bmp'] = encode_bmp(anchor_pixels)

    labels = build_labels()
    art['labels'] = {}
    for name, label in labels.items():
        entry = palette_image(label['pixels'])
        entry['at'] = list(label['at'])
        art['labels'][name] = entry
        for tid, (x, y, w, h) in label['templates']:
            files[f'resources/bitmaps/{tid}.bmp'] = encode_bmp([row[x:x + w] for row in label['pixels'][y:y + h]])

    manifest = ['# set order letter id glyph-size full-size window(x,y) kind  (generated by tools/make_art.py)']
    art['sets'] = {}
    for number, spec in SETS.items():
        drawings, glyphs = build_set(number)
        key = spec['key']
        art['sets'][str(number)] = dict(
            key=list(key), tile=list(spec['tile']),
            order=[g[0] for g in spec['glyphs']],
            letters={letter: dict(w=len(grid[0]), h=len(grid), rows=bit_rows(grid))
                     for letter, grid in sorted(drawings.items())})
        for order, (letter, gid, size, part) in enumerate(spec['glyphs'], start=1):
            glyph = glyphs[letter]
            files[f'resources/bitmaps/{gid}.bmp'] = encode_bmp(grid_pixels(glyph['grid'], key))
            full = drawings[letter]
            files[f'resources/glyphs/set{number}/{letter}.bmp'] = encode_bmp(grid_pixels(full, key))
            manifest.append(f'{number} {order:2} {letter} {gid} {size[0]}x{size[1]} '
                            f'{len(full[0])}x{len(full)} {glyph["window"][0]},{glyph["window"][1]} '
                            f'{"part" if glyph["part"] else "whole"}')
    files['resources/glyphs/glyphs.txt'] = ('\n'.join(manifest) + '\n').encode()

    font = {}
    for char, rows in sorted(FONT.items()):
        font[char] = bit_rows(rows)
    art['font'] = dict(height=FONT_HEIGHT, space=SPACE_WIDTH, glyphs=font)

    text = ('// Generated by tools/make_art.py from the same drawings as resources/bitmaps;\n'
            '// edit the generator, not this file.\n'
            'const ART = ' + json.dumps(art, separators=(',', ':'), sort_keys=True) + ';\n')
    files['practice/art.js'] = text.encode()
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--check', action='store_true', help='compare with the files in the tree instead of writing')
    parser.add_argument('--out', type=Path, default=REPO, help='root to write into (default: the repository)')
    args = parser.parse_args()
    files = build_outputs()
    stale = []
    for rel, data in sorted(files.items()):
        path = args.out / rel
        if args.check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(rel)
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        if not path.exists() or path.read_bytes() != data:
            path.write_bytes(data)
    if args.check:
        if stale:
            print('out of date: ' + ', '.join(stale), file=sys.stderr)
            return 1
        print(f'{len(files)} files up to date')
    else:
        print(f'{len(files)} files written under {args.out}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
