#!/usr/bin/env python3
"""How well Quillrush reads the practice board at display scales and page
zooms: for every combination of Chromium's --force-device-scale-factor, a
page zoom (set with Ctrl+plus / Ctrl+minus, as a player does) and the two
drawing modes, it shows random boards of the regular, Easy and row layouts
(N presses a new board), captures each, reads the capture with
quillrush-scale-probe and compares with the letters the board reported on
its event log. It prints one line per combination and layout: boards,
boards read completely, misread letters (which must be 0), and the median
locate+scan time. Unread tiles are not misreads.

Run on an X display, best through tests/e2e/run-e2e.sh (with a screen large
enough for the largest scale, e.g. QUILLRUSH_E2E_SCREEN=2600x1600x24):

  bench/scale_reading.py --probe build/release/bench/quillrush-scale-probe \\
      [--boards 100] [--scales 1,1.25,1.5,2] [--zooms 80,110,125,150] [--drawings pixelated,smooth]
"""

import argparse
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / 'tests' / 'e2e'))
import practice_board as pb  # noqa: E402

# Chromium's zoom steps from 100 %.
ZOOM_UP = [110, 125, 150, 175, 200]
ZOOM_DOWN = [90, 80, 75, 67, 50]


def zoom_keys(zoom):
    if zoom == 100:
        return []
    if zoom in ZOOM_UP:
        return ['ctrl+plus'] * (ZOOM_UP.index(zoom) + 1)
    if zoom in ZOOM_DOWN:
        return ['ctrl+minus'] * (ZOOM_DOWN.index(zoom) + 1)
    raise SystemExit(f'zoom {zoom} is not one of Chromium\'s steps')


def key(window, name):
    subprocess.run(['xdotool', 'key', '--window', str(window), name], check=True, capture_output=True, timeout=10)


def expected_letters(event):
    # The probe shows the Easy layout's hidden tiles as '_'.
    return event['letters'].replace(' ', '_')


def probe(probe_path, shots):
    result = subprocess.run([probe_path, *map(str, shots)], capture_output=True, text=True, timeout=600)
    rows = {}
    for line in result.stdout.splitlines():
        name, *fields = line.split(' ')
        values = dict(f.split('=', 1) for f in fields if '=' in f)
        rows[name] = values
    return rows


def run_combination(args, scale, zoom, drawing, base, boards, workdir):
    """Reads `boards` boards (about a third of them bonus rows); returns per-layout results."""
    results = {}
    with pb.LogServer() as log:
        query = {'layout': base, 'seconds': 3600, 'seed': int(scale * 100) * 1000 + zoom, 'drawing': drawing,
                 'log': log.url}
        size = (int(args.width / scale), int(args.height / scale))
        with pb.Browser(pb.board_url(query), size=size, position=(0, 0), scale=scale) as browser:
            window = browser.window()
            first = log.wait_for('round', timeout=30)
            if first is None:
                raise pb.BoardError('the board sent no round event')
            time.sleep(1.5)
            subprocess.run(['xdotool', 'windowactivate', '--sync', str(window)], capture_output=True, timeout=10)
            for name in zoom_keys(zoom):
                key(window, name)
                time.sleep(0.4)
            time.sleep(1.0)
            shots = []
            event = first
            for n in range(boards):
                if n > 0:
                    key(window, 'n')
                    event = log.wait_for('round', timeout=10)
                    if event is None:
                        raise pb.BoardError('no new board after N')
                time.sleep(0.25)
                shot = Path(workdir) / f'{scale}-{zoom}-{drawing}-{base}-{n}.bmp'
                browser.capture(shot)
                shots.append((shot, event))
    rows = probe(args.probe, [s for s, _ in shots])
    for shot, event in shots:
        row = rows.get(str(shot), {})
        want = expected_letters(event)
        got = row.get('letters', '-')
        layout = event['layout']
        r = results.setdefault(layout, {'boards': 0, 'complete': 0, 'misread': 0, 'ms': []})
        r['boards'] += 1
        if got == want:
            r['complete'] += 1
        if len(got) == 10:
            r['misread'] += sum(1 for g, w in zip(got, want) if 'A' <= g <= 'Z' and g != w)
        if 'ms' in row:
            r['ms'].append(float(row['ms']))
        if got != want and args.keep_failures:
            kept = Path(args.keep_failures) / shot.name
            shutil.copy(shot, kept)
            print(f'  not read completely: {kept} want {want!r} got {got!r} ({row})', flush=True)
        shot.unlink(missing_ok=True)
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--probe', required=True)
    parser.add_argument('--boards', type=int, default=100, help='boards per combination and base layout')
    parser.add_argument('--scales', default='1,1.25,1.5,2')
    parser.add_argument('--zooms', default='80,110,125,150')
    parser.add_argument('--drawings', default='pixelated,smooth')
    parser.add_argument('--layouts', default='regular,easy', help='base layouts (every third board is a bonus row)')
    parser.add_argument('--width', type=int, default=1800, help='window width in screen pixels')
    parser.add_argument('--height', type=int, default=1250, help='window height in screen pixels')
    parser.add_argument('--keep-failures', metavar='DIR', help='copy captures not read completely into DIR')
    args = parser.parse_args()
    misread_total = 0
    print('scale zoom drawing layout boards complete misread median_ms', flush=True)
    with tempfile.TemporaryDirectory(prefix='quillrush-scale-') as workdir:
        for drawing in args.drawings.split(','):
            for scale in [float(s) for s in args.scales.split(',')]:
                for zoom in [int(z) for z in args.zooms.split(',')]:
                    merged = {}
                    for base in args.layouts.split(','):
                        try:
                            got = run_combination(args, scale, zoom, drawing, base, args.boards, workdir)
                        except pb.BoardError as e:
                            print(f'{scale:g} {zoom} {drawing} {base} failed: {e}', flush=True)
                            continue
                        for layout, r in got.items():
                            m = merged.setdefault(layout, {'boards': 0, 'complete': 0, 'misread': 0, 'ms': []})
                            for k in ('boards', 'complete', 'misread'):
                                m[k] += r[k]
                            m['ms'] += r['ms']
                    for layout, m in sorted(merged.items()):
                        misread_total += m['misread']
                        median = statistics.median(m['ms']) if m['ms'] else float('nan')
                        print(f'{scale:g} {zoom} {drawing} {layout} {m["boards"]} {m["complete"]} {m["misread"]} '
                              f'{median:.2f}', flush=True)
    print(f'misread letters in all: {misread_total}')
    return 1 if misread_total else 0


if __name__ == '__main__':
    sys.exit(main())
