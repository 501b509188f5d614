#!/usr/bin/env python3
"""Captures screenshot fixtures of the practice board in Chromium.

Each fixture is the game area of the board's window (the client area, cut
to the rectangle round the anchor that the program reads), saved as an
RLE8-compressed BMP: the board draws few colours, so this keeps every file
small, and ReadBmp expands it to the 24-bit picture a capture gives. Before a
file is written the capture is checked with e2e_board_check, so a fixture
always shows what its README line says.

Run it on an X display, best through tools/capture-fixtures.sh.
"""

import argparse
import os
import struct
import sys
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(REPO / 'tests' / 'e2e'))
import practice_board as pb  # noqa: E402

WINDOW = (1000, 750)
# The game area relative to the anchor: every tile of every layout, the
# labels, the buttons and the submit points, with a small margin.
CROP = (-610, -95, 20, 424)

FIXTURES = [
    # name, query, layout, row, state, letters the tiles show
    ('regular', {'letters': 'QUICKVYNGT', 'layout': 'regular'}, 'regular', 1, 'play'),
    ('regular-blank-tile', {'letters': 'CAT DOGBIR', 'layout': 'regular'}, 'regular', 1, 'play'),
    ('easy', {'letters': 'JOYFULBACK', 'layout': 'easy'}, 'easy', 1, 'play'),
    ('row1', {'letters': 'ABCDEFGHIJ', 'layout': 'row', 'row': 1}, 'row', 1, 'play'),
    ('row2', {'letters': 'KLMNOPQRS', 'layout': 'row', 'row': 2}, 'row', 2, 'play'),
    ('row3', {'letters': 'TUVWXYZ', 'layout': 'row', 'row': 3}, 'row', 3, 'play'),
    ('playagain', {'letters': 'ZEBRAHSWXM', 'layout': 'regular', 'seconds': 1}, 'regular', 1, 'playagain'),
    ('ok', {'letters': 'PDARESIUVO', 'layout': 'regular', 'ok': 0}, 'regular', 1, 'ok'),
]


def read_bmp24(path):
    """Width, height and top-down rows of (r, g, b) bytes of a 24-bit BMP."""
    data = Path(path).read_bytes()
    offset = struct.unpack_from('<I', data, 10)[0]
    width, height, _planes, depth, compression = struct.unpack_from('<iiHHI', data, 18)
    if depth != 24 or compression != 0:
        raise SystemExit(f'{path}: expected an uncompressed 24-bit BMP')
    stride = (width * 3 + 3) // 4 * 4
    rows = []
    for y in range(abs(height)):
        stored = abs(height) - 1 - y if height > 0 else y
        line = data[offset + stored * stride: offset + stored * stride + width * 3]
        rows.append([(line[3 * x + 2], line[3 * x + 1], line[3 * x]) for x in range(width)])
    return width, abs(height), rows


def rle8_row(indices):
    out = bytearray()
    i, n = 0, len(indices)
    while i < n:
        run = 1
        while i + run < n and run < 255 and indices[i + run] == indices[i]:
            run += 1
        if run >= 2:
            out += bytes((run, indices[i]))
            i += run
            continue
        # A stretch of changing pixels, until the next pair of equal ones.
        j = i
        while j < n and j - i < 255 and not (j + 1 < n and indices[j] == indices[j + 1]):
            j += 1
        literal = indices[i:j]
        if len(literal) < 3:  # absolute mode needs three or more
            for value in literal:
                out += bytes((1, value))
        else:
            out += bytes((0, len(literal))) + bytes(literal)
            if len(literal) % 2:
                out += b'\0'
        i = j
    return out + b'\0\0'  # end of line


def encode_rle8(rows):
    """An RLE8 BMP of the pixels (top-down rows); None when over 256 colours."""
    palette, index = [], {}
    for row in rows:
        for colour in row:
            if colour not in index:
                index[colour] = len(palette)
                palette.append(colour)
    if len(palette) > 256:
        return None
    width, height = len(rows[0]), len(rows)
    body = bytearray()
    for row in reversed(rows):  # bottom line first
        body += rle8_row([index[c] for c in row])
    body += b'\0\1'  # end of bitmap
    table = b''.join(bytes((b, g, r, 0)) for (r, g, b) in palette)
    offset = 14 + 40 + len(table)
    header = struct.pack('<2sIHHI', b'BM', offset + len(body), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 8, 1, len(body), 3780, 3780, len(palette), 0)
    return header + info + table + bytes(body)


def decode_rle8(data):
    """Top-down rows of colours; used to prove each file before it is kept."""
    offset = struct.unpack_from('<I', data, 10)[0]
    width, height = struct.unpack_from('<ii', data, 18)
    colours = struct.unpack_from('<I', data, 46)[0]
    palette = [(data[54 + 4 * i + 2], data[54 + 4 * i + 1], data[54 + 4 * i]) for i in range(colours)]
    rows = [[palette[0]] * width for _ in range(height)]
    i, x, y = offset, 0, 0
    while i + 1 < len(data):
        count, value = data[i], data[i + 1]
        i += 2
        if count:
            for _ in range(count):
                rows[height - 1 - y][x] = palette[value]
                x += 1
        elif value == 0:
            x, y = 0, y + 1
        elif value == 1:
            break
        elif value == 2:
            x, y, i = x + data[i], y + data[i + 1], i + 2
        else:
            for k in range(value):
                rows[height - 1 - y][x] = palette[data[i + k]]
                x += 1
            i += value + (value & 1)
    return rows


def capture(name, query, layout, row, state, checker, workdir):
    query = dict(query)
    query.setdefault('seconds', 600)
    shot = Path(workdir) / f'{name}.bmp'
    with pb.Browser(pb.board_url(query), size=WINDOW, position=(0, 0)) as browser:
        pb.wait_until_drawn(browser, checker, workdir, layout, row)
        for _ in pb.deadline_loop(20, 0.3):
            browser.capture(shot)
            status, points, output = pb.run_checker(checker, shot, layout, row, query['letters'], state)
            if status == 0:
                break
        else:
            raise SystemExit(f'{name}: the board does not show the {state} state\n{output}')
    width, height, rows = read_bmp24(shot)
    ax, ay = points['anchor']
    left, top, right, bottom = ax + CROP[0], ay + CROP[1], ax + CROP[2], ay + CROP[3]
    if left < 0 or top < 0 or right > width or bottom > height:
        raise SystemExit(f'{name}: the game area does not fit in the {width}x{height} window')
    crop = [r[left:right] for r in rows[top:bottom]]
    data = encode_rle8(crop)
    if data is None:
        raise SystemExit(f'{name}: more than 256 colours in the game area')
    if decode_rle8(data) != crop:
        raise SystemExit(f'{name}: the RLE8 encoding does not give the pixels back')
    return dict(name=name, data=data, window=(width, height), anchor=(ax, ay), offset=(left, top),
                size=(right - left, bottom - top), letters=query['letters'], layout=layout, row=row, state=state)


README_HEAD = """# Screenshot fixtures of the practice board

Captured by `tools/capture-fixtures.sh` from `practice/index.html` in Chromium
(flags in tests/e2e/practice_board.py) under Xvfb, in an app window whose
client area is {window}. Each file is the game area cut out of that client
area: the pixels from (anchor x {l}, anchor y {t}) to (anchor x + {r},
anchor y + {b}), exclusive. The files are RLE8-compressed BMPs (the board
draws few colours); `ReadBmp` expands them to 24-bit pictures, exactly the
pixels of the capture.

To rebuild a window capture, put the file at the crop offset in a picture of
the window's size. Anchor positions are the centre of the anchor marker
(template 200), in window (client area) coordinates and in the file.

Letters list tile 0 first; in the Easy layout tiles 2, 6 and 9 are not
shown; in the row layout `"` is an empty place. The board's tiles: three-row
layouts draw each letter's full drawing (resources/glyphs) centred in the
tile rectangle on a tile-coloured background, letter pixels within 8 of the
key colour.

| File | Layout | Row | State | Letters | Anchor in window | Crop offset | Anchor in file | Size |
|---|---|---|---|---|---|---|---|---|
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--checker', required=True, help='path of e2e_board_check')
    parser.add_argument('--out', type=Path, default=REPO / 'tests' / 'data' / 'fixtures')
    args = parser.parse_args()
    if not os.environ.get('DISPLAY'):
        raise SystemExit('no X display: run through tools/capture-fixtures.sh')
    results = []
    with tempfile.TemporaryDirectory(prefix='quillrush-fixtures-') as workdir:
        for name, query, layout, row, state in FIXTURES:
            results.append(capture(name, query, layout, row, state, args.checker, workdir))
            print(f'{name}: {len(results[-1]["data"])} bytes')
            time.sleep(0.2)
    args.out.mkdir(parents=True, exist_ok=True)
    lines = []
    for r in results:
        (args.out / f'{r["name"]}.bmp').write_bytes(r['data'])
        ax, ay = r['anchor']
        ox, oy = r['offset']
        shown = r['letters'].ljust(10, '"' if r['layout'] == 'row' else ' ').replace(' ', '·')
        lines.append(f'| {r["name"]}.bmp | {r["layout"]} | {r["row"] if r["layout"] == "row" else "-"} | '
                     f'{r["state"]} | `{shown}` | ({ax}, {ay}) | ({ox}, {oy}) | ({ax - ox}, {ay - oy}) | '
                     f'{r["size"][0]}x{r["size"][1]} |')
    window = results[0]['window']
    head = README_HEAD.format(window=f'{window[0]}x{window[1]}', l=CROP[0], t=CROP[1], r=CROP[2], b=CROP[3])
    (args.out / 'README.md').write_text(head + '\n'.join(lines) + '\n\n`·` marks a tile without a letter. The playagain fixture shows the end of\n'
                                          'its round: the tiles are covered by the results box.\n')
    total = sum(len(r['data']) for r in results)
    print(f'{len(results)} fixtures, {total} bytes, in {args.out}')


if __name__ == '__main__':
    main()
