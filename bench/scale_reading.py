#!/usr/bin/env python3
"""How well Quillrush reads the practice board at display scales and page
zooms: for every combination of Chromium's --force-device-scale-factor, a
page zoom (set with Ctrl+plus / Ctrl+minus, as a player does) and the two
drawing modes, it shows random boards of the regular, Easy and row layouts
(N presses a new board) and has quillrush-scale-probe read each board
from the browser window itself, through Quillrush's own X11 layer (one
probe process per combination, told each board's window on stdin; it reads
a board once its tiles changed and held still for a frame). It compares
what was read with the letters the board reported on its event log and
prints one line per combination and layout, and one for all layouts of the
combination: boards, boards read completely, misread letters (which must
be 0), and the median locate+scan time (the captures of the window
included). Unread tiles are not misreads. Exit status 1 when a letter was
misread or a browser run failed (its boards are then missing).

Run on an X display, best through tests/e2e/run-e2e.sh (with a screen large
enough for the largest scale, e.g. QUILLRUSH_E2E_SCREEN=2600x1600x24):

  bench/scale_reading.py --probe build/release/bench/quillrush-scale-probe \\
      [--boards 100 | --per-layout 100] [--scales 1,1.25,1.5,2] [--zooms 80,110,125,150]
      [--drawings pixelated,smooth] [--keep-failures DIR]

--boards N shows N boards per base layout (a third of them bonus rows);
--per-layout N as many as it takes for N of every layout (150 per base
layout for 100 each of regular, Easy and row).
"""

import argparse
import select
import statistics
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / 'tests' / 'e2e'))
import practice_board as pb  # noqa: E402

def key(window, name):
    subprocess.run(['xdotool', 'key', '--window', str(window), name], check=True, capture_output=True, timeout=10)


def expected_letters(event):
    # The probe shows the Easy layout's hidden tiles as '_'.
    return event['letters'].replace(' ', '_')


class LiveProbe:
    """quillrush-scale-probe --live, one board a request; stopped by its pid."""

    def __init__(self, path, keep_failures):
        args = [path, '--live'] + (['--keep-failures', keep_failures] if keep_failures else [])
        self.process = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        try:
            self.process.stdin.close()
        except BrokenPipeError:
            pass  # it has stopped already
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait(timeout=10)

    def read(self, window, name, want, timeout=30):
        """The probe's fields for one board (letters, ms, drawn, kept...)."""
        try:
            self.process.stdin.write(f'{window} {name} {want}\n')
            self.process.stdin.flush()
        except BrokenPipeError:
            raise pb.BoardError(f'the probe stopped (exit status {self.process.poll()})') from None
        ready, _, _ = select.select([self.process.stdout], [], [], timeout)
        line = self.process.stdout.readline() if ready else ''
        if not line:
            raise pb.BoardError(f'the probe gave no answer for {name} (exit status {self.process.poll()})')
        _, *fields = line.split()
        return dict(f.split('=', 1) for f in fields if '=' in f)


def run_combination(args, scale, zoom, drawing, base, boards):
    """Reads `boards` boards (about a third of them bonus rows); returns per-layout results."""
    results = {}
    with pb.LogServer() as log:
        query = {'layout': base, 'seconds': 3600, 'seed': int(scale * 100) * 1000 + zoom, 'drawing': drawing,
                 'log': log.url}
        size = (int(args.width / scale), int(args.height / scale))
        with pb.Browser(pb.board_url(query), size=size, position=(0, 0), scale=scale) as browser, \
                LiveProbe(args.probe, args.keep_failures) as reader:
            window = browser.window()
            first = log.wait_for('round', timeout=30)
            if first is None:
                raise pb.BoardError('the board sent no round event')
            # Once per window: the window manager settles its size, then the
            # zoom keys each rescale the page.
            time.sleep(1.5)
            subprocess.run(['xdotool', 'windowactivate', '--sync', str(window)], capture_output=True, timeout=10)
            for name in pb.zoom_keys(zoom):
                key(window, name)
                time.sleep(0.4)
            time.sleep(1.0)
            event = first
            for n in range(boards):
                if n > 0:
                    # The board's round event says when N has been taken;
                    # xdotool's own exit is not waited for before that.
                    pressing = subprocess.Popen(['xdotool', 'key', '--window', str(window), 'n'],
                                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                    event = log.wait_for('round', timeout=10)
                    try:
                        pressing.wait(timeout=10)
                    except subprocess.TimeoutExpired:
                        pressing.kill()
                        pressing.wait()
                    if event is None:
                        raise pb.BoardError('no new board after N')
                want = expected_letters(event)
                name = f'{scale:g}-{zoom}-{drawing}-{base}-{n}'
                row = reader.read(window, name, want)
                got = row.get('letters', '-')
                layout = event['layout']
                r = results.setdefault(layout, {'boards': 0, 'complete': 0, 'misread': 0, 'ms': []})
                r['boards'] += 1
                if got == want:
                    r['complete'] += 1
                if len(got) == 10:
                    r['misread'] += sum(1 for g, w in zip(got, want) if 'A' <= g <= 'Z' and g != w)
                if 'ms' in row and row.get('drawn') == '1':
                    r['ms'].append(float(row['ms']))
                if row.get('drawn') != '1':
                    print(f'  {name}: no new board came to read (counted as not read)', flush=True)
                elif got != want and args.keep_failures:
                    print(f'  not read completely: {row.get("kept")} want {want!r} got {got!r} ({row})', flush=True)
    return results


def boards_for(per_layout, bases):
    """Boards per base layout so that every layout gets `per_layout`: round
    1 and two of every three are the base layout, every third a bonus row."""
    n = per_layout
    while n - n // 3 < per_layout or (n // 3) * len(bases) < per_layout:
        n += 1
    return n


def print_line(scale, zoom, drawing, layout, m):
    median = statistics.median(m['ms']) if m['ms'] else float('nan')
    print(f'{scale:g} {zoom} {drawing} {layout} {m["boards"]} {m["complete"]} {m["misread"]} {median:.2f}',
          flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--probe', required=True)
    count = parser.add_mutually_exclusive_group()
    count.add_argument('--boards', type=int, default=100, help='boards per combination and base layout')
    count.add_argument('--per-layout', type=int, metavar='N',
                       help='boards per combination and layout (regular, Easy, row); sets --boards')
    parser.add_argument('--scales', default='1,1.25,1.5,2')
    parser.add_argument('--zooms', default='80,110,125,150')
    parser.add_argument('--drawings', default='pixelated,smooth')
    parser.add_argument('--layouts', default='regular,easy', help='base layouts (every third board is a bonus row)')
    parser.add_argument('--width', type=int, default=1800, help='window width in screen pixels')
    parser.add_argument('--height', type=int, default=1250, help='window height in screen pixels')
    parser.add_argument('--keep-failures', metavar='DIR', help='save captures not read completely into DIR')
    args = parser.parse_args()
    bases = args.layouts.split(',')
    for zoom in [int(z) for z in args.zooms.split(',')]:
        try:
            pb.zoom_keys(zoom)
        except ValueError as error:
            parser.error(str(error))
    boards = boards_for(args.per_layout, bases) if args.per_layout else args.boards
    if args.keep_failures:
        Path(args.keep_failures).mkdir(parents=True, exist_ok=True)
        args.keep_failures = str(Path(args.keep_failures).resolve())
    misread_total = 0
    failed = 0
    print('scale zoom drawing layout boards complete misread median_ms', flush=True)
    for drawing in args.drawings.split(','):
        for scale in [float(s) for s in args.scales.split(',')]:
            for zoom in [int(z) for z in args.zooms.split(',')]:
                merged = {}
                for base in bases:
                    try:
                        got = run_combination(args, scale, zoom, drawing, base, boards)
                    except pb.BoardError as e:
                        print(f'{scale:g} {zoom} {drawing} {base} failed: {e}', flush=True)
                        failed += 1
                        continue
                    for layout, r in got.items():
                        m = merged.setdefault(layout, {'boards': 0, 'complete': 0, 'misread': 0, 'ms': []})
                        for k in ('boards', 'complete', 'misread'):
                            m[k] += r[k]
                        m['ms'] += r['ms']
                total = {'boards': 0, 'complete': 0, 'misread': 0, 'ms': []}
                for layout, m in sorted(merged.items()):
                    misread_total += m['misread']
                    print_line(scale, zoom, drawing, layout, m)
                    for k in ('boards', 'complete', 'misread', 'ms'):
                        total[k] += m[k]
                print_line(scale, zoom, drawing, 'all', total)
    print(f'misread letters in all: {misread_total}')
    if failed:
        # A run that left boards out has not measured what it was asked to.
        print(f'runs that failed: {failed}')
    return 1 if misread_total or failed else 0


if __name__ == '__main__':
    sys.exit(main())
