#!/usr/bin/env python3
"""Captures the scaled practice-board fixtures (tests/data/fixtures/scaled/):
the board in Chromium at a display scale, pixelated and smoothed, cut to the
part around the anchor marker that the scaled tests read. Pixelated captures
are RLE8 BMPs (few colours); smoothed ones blend colours and are stored as
plain 24-bit BMPs. Each file's marker lies at the place its README line
gives, found in the capture (the marker's colour block, its centre).

Run on an X display:  tests/e2e/run-e2e.sh python3 tools/capture_scaled_fixtures.py
"""

import struct
import subprocess
import sys
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(REPO / 'tests' / 'e2e'))
sys.path.insert(0, str(REPO / 'tools'))
import practice_board as pb  # noqa: E402
from capture_fixtures import decode_rle8, encode_rle8, read_bmp24  # noqa: E402

OUT = REPO / 'tests' / 'data' / 'fixtures' / 'scaled'
# 100 % offsets from the anchor kept in each file: every tile of the
# regular layout, the labels and the marker.
CROP = (-525, -90, 12, 330)
MARKER = (255, 151, 1)

FIXTURES = [
    # name, display scale, drawing, query
    ('regular-150-pixelated', 1.5, 'pixelated', {'letters': 'QUICKVYNGT', 'layout': 'regular'}),
    ('regular-200-pixelated', 2, 'pixelated', {'letters': 'QUICKVYNGT', 'layout': 'regular'}),
    ('easy-150-pixelated', 1.5, 'pixelated', {'letters': 'JOYFULBACK', 'layout': 'easy'}),
    ('regular-150-smooth', 1.5, 'smooth', {'letters': 'WHELPSMADZ', 'layout': 'regular'}),
    ('regular-200-smooth', 2, 'smooth', {'letters': 'EBOQCGJFRX', 'layout': 'regular'}),
    # A bonus row's bold black letters blend along their whole outline.
    ('row-150-smooth', 1.5, 'smooth', {'letters': 'TALERS    ', 'layout': 'row', 'row': 3}),
    # At 165 % the blended marker gives the factor a little high.
    ('row-165-smooth', 1.65, 'smooth', {'letters': 'PLANTS    ', 'layout': 'row', 'row': 1}),
    # A page zoom of 110 % (Ctrl+plus) in a window where the marker covers
    # exactly 8 x 6 screen pixels, as if drawn at 100 %.
    ('regular-110-zoom-pixelated', 1, 'pixelated', {'letters': 'CATSDOGBIR', 'layout': 'regular'},
     {'zoom': 110, 'size': (780, 659)}),
]


def write_bmp24(rows):
    width, height = len(rows[0]), len(rows)
    stride = (width * 3 + 3) // 4 * 4
    body = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        body += line + b'\0' * (stride - len(line))
    header = struct.pack('<2sIHHI', b'BM', 54 + len(body), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(body), 3780, 3780, 0, 0)
    return header + info + bytes(body)


def marker_centre(width, height, rows):
    """Centre of the marker block (unmixed pixels) in the top-right quarter."""
    for y in range(height // 2):
        for x in range(width // 2, width):
            if rows[y][x] == MARKER:
                right, bottom = x, y
                while rows[y][right] == MARKER:
                    right += 1
                while rows[bottom][x] == MARKER:
                    bottom += 1
                return (x + right) / 2, (y + bottom) / 2
    raise SystemExit('no anchor marker in the capture')


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    lines = []
    with tempfile.TemporaryDirectory(prefix='quillrush-scaled-') as workdir:
        for name, scale, drawing, query, *more in FIXTURES:
            options = more[0] if more else {}
            zoom = options.get('zoom', 100)
            q = dict(query, drawing=drawing, seconds=600)
            shot = Path(workdir) / f'{name}.bmp'
            size = options.get('size', (int(1500 / scale), int(1100 / scale)))
            with pb.Browser(pb.board_url(q), size=size, position=(0, 0), scale=scale) as browser:
                window = browser.window()
                time.sleep(4)
                for key in pb.zoom_keys(zoom):
                    subprocess.run(['xdotool', 'windowactivate', '--sync', str(window)], capture_output=True, timeout=10)
                    subprocess.run(['xdotool', 'key', '--window', str(window), key], check=True,
                                   capture_output=True, timeout=10)
                    time.sleep(2)
                browser.capture(shot)
            width, height, rows = read_bmp24(shot)
            cx, cy = marker_centre(width, height, rows)
            # The page is drawn at the display scale times the zoom.
            drawn = scale * zoom / 100
            left, top = int(cx + CROP[0] * drawn), int(cy + CROP[1] * drawn)
            right, bottom = int(cx + CROP[2] * drawn), int(cy + CROP[3] * drawn)
            crop = [r[left:right] for r in rows[top:bottom]]
            data = encode_rle8(crop) if drawing == 'pixelated' else None
            if data is not None and decode_rle8(data) != crop:
                raise SystemExit(f'{name}: the RLE8 encoding does not give the pixels back')
            if data is None:
                data = write_bmp24(crop)
            (OUT / f'{name}.bmp').write_bytes(data)
            zoomed = f' x {zoom} % zoom' if zoom != 100 else ''
            lines.append(f'| {name}.bmp | {scale:g}{zoomed} | {drawing} | {query["layout"]} | `{query["letters"]}` | '
                         f'({width}, {height}) | ({left}, {top}) | {right - left}x{bottom - top} |')
            print(name, 'done', flush=True)
    readme = OUT / 'README.md'
    readme.write_text(
        '# Scaled practice-board fixtures\n\n'
        'Captured by `tools/capture_scaled_fixtures.py` from `practice/index.html` in Chromium at the\n'
        'display scale given (`--force-device-scale-factor`), with the `drawing=` parameter given,\n'
        'under Xvfb. Each file is the part of the window capture around the anchor marker from\n'
        f'100 % offsets ({CROP[0]}, {CROP[1]}) to ({CROP[2]}, {CROP[3]}) times the scale. Pixelated files are RLE8\n'
        'BMPs, smoothed ones plain 24-bit BMPs (their blended edges have many colours).\n\n'
        '| File | Scale | Drawing | Layout | Letters | Window | Crop offset | Size |\n'
        '|---|---|---|---|---|---|---|---|\n' + '\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
