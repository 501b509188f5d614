#!/usr/bin/env python3
"""Draws the skin of Quillrush's main window and writes it as bitmap resources.

    tools/make_skin.py [--out resources/bitmaps]

Writes 24-bit uncompressed bottom-up BMP files named by resource id:

    170  268 x 264  the expanded window above the panel: four framed
                    parchment panes for the word columns and ten wooden
                    tile signs on a board, beside an ink pot and a quill
    171  268 x 91   the button panel: a plank with six recessed sign places
    172  268 x 33   the status strip: a log with cut ends
    173-187, 188-190, 196-198  the buttons, 66 x 27, each as normal,
                    hovered (paler) and pressed (darker) signs with their
                    caption burnt in
    166, 168, 191   the dictionary editor's Remove (a cross), Search
                    (binoculars) and Add (a plus sign) buttons
    194, 195        the options dialog's browse (an opening folder) and
                    sound test (a play triangle) buttons
    169             the dictionary editor's "CHANGE" label button

The small image buttons are vertical strips of four frames of one size
(23 x 21, or 59 x 13 for 169): normal, pressed (darker, the face one pixel
down and right), hovered (paler) and greyed.

Everything comes from the drawing code, the seeded noise and the pixel font
below, so every run on every machine writes the same bytes. The places of
the panes, tiles and buttons are the main window's own (dialog units
converted with 6 x 13 pixel base units, corners rounded half away from zero).
"""

import argparse
import math
import os
import struct
import sys

# ---------------------------------------------------------------------------
# Geometry shared with the window


def mul_div(a, b, c):
    """a * b / c rounded to the nearest integer, halves away from zero."""
    product = a * b
    if product >= 0:
        return (product + c // 2) // c
    return -((-product + c // 2) // c)


def dlu_rect(left, top, width, height):
    """A dialog-unit rectangle as pixel (left, top, right, bottom), right and bottom exclusive."""
    return (mul_div(left, 6, 4), mul_div(top, 13, 8),
            mul_div(left + width, 6, 4), mul_div(top + height, 13, 8))


COLUMN_PANES = [dlu_rect(3, 1, 40, 83), dlu_rect(47, 1, 40, 83),
                dlu_rect(91, 1, 40, 83), dlu_rect(135, 1, 40, 83)]
TILES = [dlu_rect(*r) for r in (
    (54, 88, 20, 17), (85, 88, 20, 17), (115, 88, 20, 17),
    (40, 112, 20, 16), (71, 112, 20, 16), (101, 112, 20, 16), (129, 112, 20, 16),
    (55, 134, 20, 17), (86, 134, 20, 17), (116, 134, 20, 17))]

# Button places on the panel (left, top), 66 x 27 each; the games counter box
# lies in the sixth place.
BUTTON_W, BUTTON_H = 66, 27
PANEL_PLACES = [(22, 7), (22, 48), (102, 7), (182, 7), (182, 48), (102, 50)]

# The colour the window shows where the skin has no picture.
WINDOW_BACKGROUND = (92, 61, 38)
TILE_BEIGE = (220, 217, 184)

# ---------------------------------------------------------------------------
# Pictures


class Picture:
    def __init__(self, width, height, colour=(0, 0, 0)):
        self.width = width
        self.height = height
        self.px = [[tuple(float(c) for c in colour) for _ in range(width)] for _ in range(height)]

    def get(self, x, y):
        return self.px[y][x]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y][x] = colour

    def blend(self, x, y, colour, alpha):
        if 0 <= x < self.width and 0 <= y < self.height and alpha > 0:
            old = self.px[y][x]
            a = min(1.0, alpha)
            self.px[y][x] = tuple(o + (c - o) * a for o, c in zip(old, colour))

    def shade(self, x, y, factor):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y][x] = tuple(c * factor for c in self.px[y][x])

    def bmp_bytes(self):
        stride = (self.width * 3 + 3) & ~3
        rows = []
        for y in range(self.height - 1, -1, -1):
            row = bytearray()
            for r, g, b in self.px[y]:
                row += bytes((clamp8(b), clamp8(g), clamp8(r)))
            row += b"\0" * (stride - len(row))
            rows.append(bytes(row))
        image = b"".join(rows)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 24, 0, len(image), 3780, 3780, 0, 0)
        header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(image), 0, 0, 14 + len(info))
        return header + info + image


def clamp8(v):
    return max(0, min(255, int(round(v))))


def lerp(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def scale(colour, factor):
    return tuple(c * factor for c in colour)

# ---------------------------------------------------------------------------
# Seeded noise


def hash01(ix, iy, seed):
    h = (ix * 374761393 + iy * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    h ^= h >> 16
    return (h & 0xFFFFFF) / float(0x1000000)


def value_noise(x, y, seed):
    ix, iy = math.floor(x), math.floor(y)
    fx, fy = x - ix, y - iy
    sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    a = hash01(ix, iy, seed)
    b = hash01(ix + 1, iy, seed)
    c = hash01(ix, iy + 1, seed)
    d = hash01(ix + 1, iy + 1, seed)
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy


def fbm(x, y, seed, octaves=3):
    total, amplitude, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        total += value_noise(x, y, seed + o * 101) * amplitude
        norm += amplitude
        x, y, amplitude = x * 2.03, y * 2.03, amplitude * 0.5
    return total / norm

# ---------------------------------------------------------------------------
# Materials


DARK_OAK = ((134, 86, 48), (84, 50, 26))
HONEY_PINE = ((222, 172, 108), (170, 112, 58))
WALNUT = ((160, 104, 58), (104, 64, 32))
CHERRY = ((196, 112, 78), (132, 62, 38))


def wood(x, y, seed, tones, period=9.0, stretch=0.025):
    """Wood with its grain running left to right."""
    light, dark = tones
    warp = fbm(x * stretch, y * 0.09, seed) * 7.0
    ring = 0.5 + 0.5 * math.sin((y + warp) * 2 * math.pi / period)
    ring = ring ** 3
    streak = fbm(x * 0.25, y * 1.3, seed + 7, 2)
    knot = value_noise(x * 0.04, y * 0.12, seed + 13)
    t = 0.18 + 0.42 * ring + 0.3 * (streak - 0.5) + 0.15 * (knot - 0.5)
    return lerp(light, dark, max(0.0, min(1.0, t)))


def parchment(x, y, seed, left, top, right, bottom):
    base = (246, 234, 202)
    blot = fbm(x * 0.07, y * 0.07, seed, 3)
    fibre = value_noise(x * 0.6, y * 0.15, seed + 3)
    colour = lerp(base, (222, 196, 146), 0.55 * blot + 0.12 * fibre)
    # Browner towards the edges, as old paper is.
    edge = min(x - left, right - 1 - x, y - top, bottom - 1 - y)
    if edge < 6:
        colour = lerp(colour, (190, 150, 96), (6 - edge) / 6.0 * 0.45)
    return colour


def rounded_inside(x, y, left, top, right, bottom, radius):
    """Coverage (0 to 1) of pixel (x, y) by a rounded rectangle, right/bottom exclusive."""
    cx, cy = x + 0.5, y + 0.5
    qx = max(left + radius - cx, 0, cx - (right - radius))
    qy = max(top + radius - cy, 0, cy - (bottom - radius))
    distance = math.hypot(qx, qy) - radius
    if left <= cx <= right and top <= cy <= bottom and qx == 0 and qy == 0:
        distance = -min(cx - left, right - cx, cy - top, bottom - cy)
    return max(0.0, min(1.0, 0.5 - distance))


def bevel(pic, left, top, right, bottom, width, light=1.22, dark=0.7, radius=0):
    """Lights the top and left edges of a rectangle and darkens the bottom and right ones."""
    for y in range(top, bottom):
        for x in range(left, right):
            if radius and rounded_inside(x, y, left, top, right, bottom, radius) <= 0:
                continue
            from_left, from_top = x - left, y - top
            from_right, from_bottom = right - 1 - x, bottom - 1 - y
            near = min(from_left, from_top, from_right, from_bottom)
            if near >= width:
                continue
            strength = (width - near) / float(width)
            if min(from_left, from_top) <= min(from_right, from_bottom):
                pic.shade(x, y, 1 + (light - 1) * strength)
            else:
                pic.shade(x, y, 1 - (1 - dark) * strength)


def drop_shadow(pic, left, top, right, bottom, offset=2, radius=3, strength=0.45):
    for y in range(top + offset - 1, bottom + offset + 2):
        for x in range(left + offset - 1, right + offset + 2):
            cover = rounded_inside(x, y, left + offset, top + offset, right + offset, bottom + offset, radius)
            if cover > 0:
                pic.shade(x, y, 1 - strength * cover)


def nail(pic, cx, cy):
    for y in range(cy - 2, cy + 3):
        for x in range(cx - 2, cx + 3):
            d = math.hypot(x - cx, y - cy)
            if d <= 1.6:
                pic.set(x, y, (70, 64, 58) if d > 0.9 else (150, 144, 136))
            elif d <= 2.3:
                pic.shade(x, y, 0.8)
    pic.set(cx - 1, cy - 1, (214, 208, 198))

# ---------------------------------------------------------------------------
# Pixel font: rows top to bottom, cap height 9, descenders 2 rows below.

GLYPHS = {
    "A": [".###.", "#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#", "#...#"],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#....", "#....", "#...#", ".###."],
    "E": ["#####", "#....", "#....", "#....", "####.", "#....", "#....", "#....", "#####"],
    "G": [".###.", "#...#", "#....", "#....", "#.###", "#...#", "#...#", "#...#", ".###."],
    "H": ["#...#", "#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "##..#", "#.#.#", "#.#.#", "#.#.#", "#..##", "#..##", "#...#"],
    "P": ["####.", "#...#", "#...#", "#...#", "####.", "#....", "#....", "#....", "#...."],
    "S": [".###.", "#...#", "#....", "#....", ".###.", "....#", "....#", "#...#", ".###."],
    "a": ["....", "....", "....", ".##.", "...#", ".###", "#..#", "#..#", ".###"],
    "c": ["....", "....", "....", ".###", "#...", "#...", "#...", "#...", ".###"],
    "d": ["....#", "....#", "....#", ".##.#", "#..##", "#...#", "#...#", "#..##", ".##.#"],
    "e": ["....", "....", "....", ".##.", "#..#", "####", "#...", "#...", ".###"],
    "h": ["#...", "#...", "#...", "#.#.", "##.#", "#..#", "#..#", "#..#", "#..#"],
    "i": [".", "#", ".", "#", "#", "#", "#", "#", "#"],
    "l": ["#", "#", "#", "#", "#", "#", "#", "#", "#"],
    "n": ["....", "....", "....", "#.#.", "##.#", "#..#", "#..#", "#..#", "#..#"],
    "o": ["....", "....", "....", ".##.", "#..#", "#..#", "#..#", "#..#", ".##."],
    "p": ["....", "....", "....", "#.#.", "##.#", "#..#", "#..#", "##.#", "#.#.", "#...", "#..."],
    "s": ["....", "....", "....", ".###", "#...", ".##.", "...#", "...#", "###."],
    "t": ["...", ".#.", ".#.", "###", ".#.", ".#.", ".#.", ".#.", "..#"],
    "u": ["....", "....", "....", "#..#", "#..#", "#..#", "#..#", "#.##", ".#.#"],
    "v": [".....", ".....", ".....", "#...#", "#...#", ".#.#.", ".#.#.", "..#..", "..#.."],
    "w": [".......", ".......", ".......", "#.....#", "#.....#", "#..#..#", "#..#..#", "#.#.#.#", ".#...#."],
    "x": ["....", "....", "....", "#..#", "#..#", ".##.", ".##.", "#..#", "#..#"],
    "y": ["....", "....", "....", "#..#", "#..#", "#..#", "#..#", "#.##", ".#.#", "...#", ".##."],
    # Narrow, so "Scan+Solve" keeps clear of the sign's nails.
    "+": ["...", "...", "...", "...", ".#.", "###", ".#.", "...", "..."],
    " ": ["...", "...", "...", "...", "...", "...", "...", "...", "..."],
}


def text_width(text):
    return sum(len(GLYPHS[c][0]) for c in text) + (len(text) - 1)


def draw_text(pic, left, top, text, colour, highlight=None):
    """Draws `text` with its cap line at `top`; `highlight` is a lighter edge one pixel below each stroke."""
    strokes = []
    x = left
    for c in text:
        glyph = GLYPHS[c]
        for row, line in enumerate(glyph):
            for col, bit in enumerate(line):
                if bit == "#":
                    strokes.append((x + col, top + row))
        x += len(glyph[0]) + 1
    if highlight is not None:
        on = set(strokes)
        for sx, sy in strokes:
            if (sx, sy + 1) not in on:
                pic.blend(sx, sy + 1, highlight, 0.7)
    for sx, sy in strokes:
        pic.set(sx, sy, colour)

# ---------------------------------------------------------------------------
# The pictures


def window_background():
    """Bitmap 170: the panes and the tile board on dark oak planks."""
    pic = Picture(268, 264)
    plank = 33
    for y in range(pic.height):
        for x in range(pic.width):
            board = y // plank
            colour = wood(x + board * 57, y, 11 + board, DARK_OAK, period=7.5)
            seam = y % plank
            if seam == 0:
                colour = scale(colour, 0.55)
            elif seam == 1:
                colour = scale(colour, 1.12)
            pic.set(x, y, colour)

    # Framed parchment panes behind the word columns.
    for i, (l, t, r, b) in enumerate(COLUMN_PANES):
        fl, ft, fr, fb = l - 3, max(0, t - 2), r + 3, b + 4
        drop_shadow(pic, fl, ft, fr, fb, offset=2, radius=2)
        for y in range(ft, fb):
            for x in range(fl, fr):
                pic.set(x, y, wood(x, y * 1.0 + i * 31, 40 + i, WALNUT, period=5.0))
        bevel(pic, fl, ft, fr, fb, 2)
        for y in range(t, b):
            for x in range(l, r):
                pic.set(x, y, parchment(x, y, 60 + i, l, t, r, b))
        # The frame's inner edge casts a little shadow on the paper.
        for x in range(l, r):
            pic.shade(x, t, 0.8)
        for y in range(t, b):
            pic.shade(l, y, 0.85)

    # The tile board: a honey-pine plaque with nails at its corners.
    bl, bt, br, bb = 44, 138, 240, 254
    drop_shadow(pic, bl, bt, br, bb, offset=3, radius=10, strength=0.5)
    for y in range(bt, bb):
        for x in range(bl, br):
            cover = rounded_inside(x, y, bl, bt, br, bb, 10)
            if cover > 0:
                pic.blend(x, y, wood(x, y, 90, WALNUT, period=11.0, stretch=0.015), cover)
    bevel(pic, bl, bt, br, bb, 3, radius=10)
    for cx, cy in ((bl + 7, bt + 7), (br - 8, bt + 7), (bl + 7, bb - 8), (br - 8, bb - 8)):
        nail(pic, cx, cy)

    # Ten wooden tile signs; the window paints each tile's colour and letter
    # into the plate inside.
    for i, (l, t, r, b) in enumerate(TILES):
        sl, st, sr, sb = l - 4, t - 4, r + 4, b + 4
        drop_shadow(pic, sl, st, sr, sb, offset=2, radius=4)
        for y in range(st, sb):
            for x in range(sl, sr):
                cover = rounded_inside(x, y, sl, st, sr, sb, 4)
                if cover > 0:
                    pic.blend(x, y, wood(x + i * 40, y, 120 + i, HONEY_PINE, period=6.0), cover)
        bevel(pic, sl, st, sr, sb, 2, radius=4)
        for y in range(t, b):
            for x in range(l, r):
                pic.set(x, y, TILE_BEIGE)
        for x in range(l - 1, r + 1):
            pic.shade(x, t - 1, 0.75)
            pic.shade(x, b, 1.15)

    draw_ink_pot(pic, 6, 176)
    draw_quill(pic)
    return pic


def draw_ink_pot(pic, left, top):
    """A squat glass ink pot with a cork, left of the tile board."""
    # Glass body.
    bl, bt, br, bb = left, top + 24, left + 32, top + 66
    drop_shadow(pic, bl, bt, br, bb, offset=2, radius=8)
    for y in range(bt, bb):
        for x in range(bl, br):
            cover = rounded_inside(x, y, bl, bt, br, bb, 8)
            if cover <= 0:
                continue
            across = (x - bl) / float(br - bl)
            glass = lerp((44, 52, 96), (14, 16, 34), 0.3 + 0.7 * abs(across - 0.35))
            pic.blend(x, y, glass, cover)
    for y in range(bt + 5, bb - 8):  # a highlight down the glass
        pic.blend(bl + 7, y, (170, 184, 230), 0.7)
        pic.blend(bl + 8, y, (120, 136, 200), 0.4)
    # Neck and cork.
    for y in range(top + 14, bt + 1):
        for x in range(left + 10, left + 22):
            pic.set(x, y, lerp((36, 42, 80), (18, 20, 40), (x - left - 10) / 12.0))
    for y in range(top + 4, top + 15):
        for x in range(left + 9, left + 23):
            cover = rounded_inside(x, y, left + 9, top + 4, left + 23, top + 15, 3)
            if cover > 0:
                grain = value_noise(x * 0.7, y * 0.7, 300)
                pic.blend(x, y, lerp((200, 160, 110), (150, 112, 70), grain), cover)
    # A paper label with a wavy ink line.
    for y in range(bt + 16, bt + 28):
        for x in range(bl + 5, br - 5):
            pic.set(x, y, parchment(x, y, 310, bl + 5, bt + 16, br - 5, bt + 28))
    for x in range(bl + 8, br - 8):
        pic.set(x, bt + 22 + int(round(1.5 * math.sin(x * 0.9))), (60, 40, 30))


def draw_quill(pic):
    """A feather quill leaning right of the tile board."""
    # Shaft from the tip (bottom) to the top of the feather.
    x0, y0, x1, y1 = 249.0, 252.0, 262.0, 142.0
    length = math.hypot(x1 - x0, y1 - y0)
    ux, uy = (x1 - x0) / length, (y1 - y0) / length
    nx, ny = -uy, ux
    for y in range(138, 258):
        for x in range(238, 268):
            px, py = x + 0.5 - x0, y + 0.5 - y0
            along = px * ux + py * uy
            side = px * nx + py * ny
            t = along / length
            if t < 0 or t > 1.0:
                continue
            if t < 0.22:  # the bare, cut end of the shaft
                half = 1.0 if t > 0.03 else 0.6
                if abs(side) <= half:
                    pic.set(x, y, (60, 40, 26) if t < 0.06 else (226, 214, 186))
                continue
            width = 8.0 * math.sin(math.pi * min(1.0, (t - 0.22) / 0.78)) ** 0.7 + 0.8
            if side < -width * 0.75 or side > width:
                continue
            barb = 0.5 + 0.5 * math.sin((along * 1.6 + abs(side) * 1.2))
            colour = lerp((250, 246, 236), (188, 180, 168), 0.25 * barb + 0.35 * (abs(side) / width))
            if side < 0:
                colour = scale(colour, 0.86)
            if abs(side) < 0.6:
                colour = (214, 200, 170)
            # The notches real feathers have.
            if hash01(int(along), int(side > 0), 77) < 0.08 and abs(side) > width * 0.5:
                continue
            pic.set(x, y, colour)


def panel():
    """Bitmap 171: a plank with six recessed sign places."""
    pic = Picture(268, 91)
    for y in range(pic.height):
        for x in range(pic.width):
            pic.set(x, y, wood(x, y + 17, 500, WALNUT, period=8.5))
    bevel(pic, 0, 0, pic.width, pic.height, 3)
    for left, top in PANEL_PLACES:
        # A recess a little larger than the sign that sits in it.
        rl, rt, rr, rb = left - 2, top - 2, left + BUTTON_W + 2, top + BUTTON_H + 2
        for y in range(rt, rb):
            for x in range(rl, rr):
                cover = rounded_inside(x, y, rl, rt, rr, rb, 5)
                if cover > 0:
                    pic.blend(x, y, scale(pic.get(x, y), 0.55), cover)
        bevel(pic, rl, rt, rr, rb, 2, light=0.7, dark=1.25, radius=5)
    for cx, cy in ((8, 8), (259, 8), (8, 82), (259, 82), (95, 82), (175, 82)):
        nail(pic, cx, cy)
    # A carved rule between the two rows of signs.
    for x in range(12, 256):
        if not (20 <= x < 90 or 100 <= x < 170 or 180 <= x < 250):
            continue
        pic.shade(x, 41, 0.7)
        pic.shade(x, 42, 1.15)
    return pic


def status_strip():
    """Bitmap 172: a log with cut ends, dark enough for white text."""
    pic = Picture(268, 33, WINDOW_BACKGROUND)
    for y in range(pic.height):
        for x in range(pic.width):
            pic.set(x, y, wood(x, y + 300, 900, DARK_OAK, period=7.5))
    top, bottom = 2, 31
    mid = (top + bottom) / 2.0
    half = (bottom - top) / 2.0
    end_rx = 7.0
    for y in range(top, bottom):
        dy = (y + 0.5 - mid) / half
        roundness = math.sqrt(max(0.0, 1 - dy * dy))
        for x in range(0, pic.width):
            # Bark rounds off towards the top and bottom of the log.
            bark = fbm(x * 0.12, y * 0.9, 910, 3)
            colour = lerp((92, 58, 32), (46, 28, 14), 0.35 + 0.5 * bark)
            colour = scale(colour, 0.65 + 0.45 * roundness)
            left_end = end_rx * roundness + 2
            right_end = pic.width - 3 - end_rx * roundness
            if x < left_end - 1 or x > right_end + 1:
                continue
            pic.set(x, y, colour)
        # The cut ends show their rings.
        for cx in (2 + end_rx, pic.width - 3 - end_rx):
            for x in range(int(cx - end_rx) - 1, int(cx + end_rx) + 2):
                ex = (x + 0.5 - cx) / end_rx
                r = math.hypot(ex, dy)
                if r <= 1.0:
                    ring = 0.5 + 0.5 * math.sin(r * 14 + fbm(x * 0.3, y * 0.3, 920) * 2)
                    colour = lerp((214, 170, 112), (160, 110, 62), ring * 0.8)
                    if r > 0.85:
                        colour = (74, 46, 24)
                    pic.set(x, y, colour)
    # Shadow under the log.
    for x in range(6, pic.width - 6):
        pic.shade(x, bottom, 0.7)
        pic.shade(x, bottom + 1, 0.85)
    return pic


def button(caption, look, tones=HONEY_PINE, ink=(58, 30, 12), seed=0):
    # Dark ink sits in a burnt groove with a light lower edge; light ink on
    # dark wood gets a dark one.
    """A wooden sign with its caption burnt in; look 0 normal, 1 hovered, 2 pressed."""
    pic = Picture(BUTTON_W, BUTTON_H, (52, 34, 20))
    shift = 1 if look == 2 else 0
    radius = 5
    for y in range(BUTTON_H):
        for x in range(BUTTON_W):
            cover = rounded_inside(x, y, 0, 0, BUTTON_W, BUTTON_H, radius)
            if cover <= 0:
                continue
            colour = wood(x + seed * 23, y + seed * 7, 700 + seed, tones, period=6.5)
            # Smoother in the middle, where the caption is.
            colour = lerp(colour, lerp(tones[0], tones[1], 0.25), 0.35)
            pic.blend(x, y, colour, cover)
    if look == 2:
        bevel(pic, 0, 0, BUTTON_W, BUTTON_H, 3, light=0.7, dark=1.1, radius=radius)
    else:
        bevel(pic, 0, 0, BUTTON_W, BUTTON_H, 3, radius=radius)
    nail(pic, 4, BUTTON_H // 2)
    nail(pic, BUTTON_W - 5, BUTTON_H // 2)

    width = text_width(caption)
    left = (BUTTON_W - width) // 2 + shift
    # A caption that touches a nail reads as one word with it: two clear
    # pixels each side of the resting sign (pressed, it moves one right).
    assert shift or (left >= 4 + 2 + 3 and left + width - 1 <= BUTTON_W - 5 - 2 - 3), f"{caption} runs into the nails"
    top = (BUTTON_H - 9) // 2 + shift
    if look == 1:  # paler: light falls on the sign, and the caption stays readable
        for y in range(BUTTON_H):
            for x in range(BUTTON_W):
                if rounded_inside(x, y, 0, 0, BUTTON_W, BUTTON_H, radius) > 0:
                    pic.blend(x, y, (255, 244, 214), 0.3)
        ink = lerp(ink, (255, 244, 214), 0.15)
    dark_ink = sum(ink) < 3 * 128
    draw_text(pic, left, top, caption, ink, highlight=(250, 226, 178) if dark_ink else (70, 24, 12))
    if look == 2:  # darker: pressed into its recess
        for y in range(BUTTON_H):
            for x in range(BUTTON_W):
                pic.shade(x, y, 0.78)
    return pic


BUTTONS = [
    # (ids normal/hovered/pressed, caption, wood, ink)
    ((173, 174, 175), "Play Hint", HONEY_PINE, (58, 30, 12)),
    ((176, 177, 178), "Collapse", HONEY_PINE, (58, 30, 12)),
    ((188, 189, 190), "Expand", HONEY_PINE, (58, 30, 12)),
    ((185, 186, 187), "Show Hint", HONEY_PINE, (58, 30, 12)),
    ((179, 180, 181), "Autoplay", HONEY_PINE, (58, 30, 12)),
    ((196, 197, 198), "Stop", CHERRY, (250, 236, 200)),
    ((182, 183, 184), "Scan+Solve", HONEY_PINE, (58, 30, 12)),
]


# ---------------------------------------------------------------------------
# Image buttons: four-frame strips

FRAME_NORMAL, FRAME_PRESSED, FRAME_HOVER, FRAME_GREY = range(4)


def supersampled(inside, x, y, samples=4):
    """Coverage of pixel (x, y) by the shape `inside(px, py)`, sampled on a grid."""
    hits = 0
    for sy in range(samples):
        for sx in range(samples):
            if inside(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples):
                hits += 1
    return hits / float(samples * samples)


def paint_shape(pic, left, top, width, height, inside, colour):
    for y in range(top, top + height):
        for x in range(left, left + width):
            pic.blend(x, y, colour, supersampled(lambda px, py: inside(px - left, py - top), x, y))


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / float(dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def icon_cross(px, py, w, h):
    cx, cy, r = w / 2.0, h / 2.0, min(w, h) * 0.28
    return (segment_distance(px, py, cx - r, cy - r, cx + r, cy + r) <= 1.7 or
            segment_distance(px, py, cx - r, cy + r, cx + r, cy - r) <= 1.7)


def icon_plus(px, py, w, h):
    cx, cy, r = w / 2.0, h / 2.0, min(w, h) * 0.32
    return ((abs(px - cx) <= 1.6 and abs(py - cy) <= r) or
            (abs(py - cy) <= 1.6 and abs(px - cx) <= r))


def icon_binoculars(px, py, w, h):
    cy = h / 2.0 + 1.5
    for cx in (w / 2.0 - 4.5, w / 2.0 + 4.5):
        d = math.hypot(px - cx, py - cy)
        if 1.6 <= d <= 3.6:  # the rims of the lenses
            return True
        if abs(px - cx) <= 2.6 and cy - 7.0 <= py <= cy - 2.5:  # the barrels
            return True
    return abs(px - w / 2.0) <= 1.2 and cy - 5.5 <= py <= cy - 0.5  # the bridge


def icon_play(px, py, w, h):
    left, right, top, bottom = w / 2.0 - 4.0, w / 2.0 + 5.0, h / 2.0 - 5.5, h / 2.0 + 5.5
    if px < left or px > right:
        return False
    half = (bottom - top) / 2.0 * (1 - (px - left) / (right - left))
    return abs(py - (top + bottom) / 2.0) <= half


def icon_folder(px, py, w, h):
    # The back of the folder with its tab, and its front flap swung open.
    back = (4.0 <= px <= w - 6.0 and 6.0 <= py <= h - 5.0) or (4.0 <= px <= 10.0 and 4.5 <= py <= 6.0)
    flap_top, flap_bottom = 10.0, h - 5.0
    if flap_top <= py <= flap_bottom:
        t = (py - flap_top) / (flap_bottom - flap_top)
        if 7.5 - 3.5 * t <= px <= w - 3.0 - 3.5 * t:
            return "flap"
    return back


def plate(pic, top, width, height, look, seed):
    """The wooden face of a small button, drawn into frame rows top to top + height."""
    tones = HONEY_PINE
    for y in range(height):
        for x in range(width):
            cover = rounded_inside(x, y, 0, 0, width, height, 3)
            if cover <= 0:
                continue
            colour = wood(x + seed * 13, y + seed * 5, 1200 + seed, tones, period=5.5)
            colour = lerp(colour, lerp(tones[0], tones[1], 0.25), 0.4)
            pic.blend(x, top + y, colour, cover)
    for y in range(height):
        for x in range(width):
            if rounded_inside(x, y, 0, 0, width, height, 3) <= 0:
                continue
            from_left, from_top = x, y
            from_right, from_bottom = width - 1 - x, height - 1 - y
            near = min(from_left, from_top, from_right, from_bottom)
            if near >= 2:
                continue
            strength = (2 - near) / 2.0
            lit = min(from_left, from_top) <= min(from_right, from_bottom)
            if look == FRAME_PRESSED:
                lit = not lit
            pic.shade(x, top + y, 1 + 0.22 * strength if lit else 1 - 0.3 * strength)


def finish_frame(pic, top, width, height, look):
    for y in range(top, top + height):
        for x in range(width):
            if look == FRAME_HOVER:
                pic.blend(x, y, (255, 244, 214), 0.3)
            elif look == FRAME_PRESSED:
                pic.shade(x, y, 0.78)
            elif look == FRAME_GREY:
                r, g, b = pic.get(x, y)
                grey = 0.3 * r + 0.59 * g + 0.11 * b
                pic.set(x, y, lerp((grey, grey, grey), (200, 200, 200), 0.45))


def icon_strip(width, height, shape, ink, seed, accent=None):
    """A strip of the four frames of a small button showing `shape` in `ink`."""
    pic = Picture(width, height * 4, WINDOW_BACKGROUND)
    for look in range(4):
        top = look * height
        plate(pic, top, width, height, look, seed)
        shift = 1 if look == FRAME_PRESSED else 0

        def inside(px, py, part=True):
            return shape(px - shift, py - shift, width, height) is part

        def outline(px, py):
            return bool(shape(px - shift, py - shift, width, height))

        # A light edge below every stroke, as on the burnt captions.
        paint_shape(pic, 0, top + 1, width, height - 1, outline, (250, 226, 178))
        paint_shape(pic, 0, top, width, height, inside, ink)
        if accent is not None:
            paint_shape(pic, 0, top, width, height, lambda px, py: inside(px, py, "flap"), accent)
        finish_frame(pic, top, width, height, look)
    return pic


def label_strip(caption, width, height, ink, seed):
    """A strip of the four frames of a small sign with `caption` burnt in."""
    pic = Picture(width, height * 4, WINDOW_BACKGROUND)
    for look in range(4):
        top = look * height
        plate(pic, top, width, height, look, seed)
        shift = 1 if look == FRAME_PRESSED else 0
        left = (width - text_width(caption)) // 2 + shift
        draw_text(pic, left, top + (height - 9) // 2 + shift, caption, ink, highlight=(250, 226, 178))
        finish_frame(pic, top, width, height, look)
    return pic


SMALL_W, SMALL_H = 23, 21


def small_buttons():
    ink = (58, 30, 12)
    return {
        166: icon_strip(SMALL_W, SMALL_H, icon_cross, (150, 28, 18), 1),
        168: icon_strip(SMALL_W, SMALL_H, icon_binoculars, ink, 2),
        169: label_strip("CHANGE", 59, 13, ink, 3),
        191: icon_strip(SMALL_W, SMALL_H, icon_plus, (30, 110, 34), 4),
        194: icon_strip(SMALL_W, SMALL_H, icon_folder, ink, 5, accent=(236, 190, 84)),
        195: icon_strip(SMALL_W, SMALL_H, icon_play, (30, 110, 34), 6),
    }


def all_pictures():
    pictures = {170: window_background(), 171: panel(), 172: status_strip()}
    for seed, (ids, caption, tones, ink) in enumerate(BUTTONS):
        for look, resource in enumerate(ids):
            pictures[resource] = button(caption, look, tones, ink, seed)
    pictures.update(small_buttons())
    return pictures


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--out", default=os.path.join(here, "..", "resources", "bitmaps"))
    args = parser.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    for resource, pic in sorted(all_pictures().items()):
        path = os.path.join(args.out, "%d.bmp" % resource)
        with open(path, "wb") as f:
            f.write(pic.bmp_bytes())
        print("wrote %s (%d x %d)" % (os.path.relpath(path), pic.width, pic.height))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
