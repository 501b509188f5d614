#!/usr/bin/env python3
"""Latency from pressing Scan+Solve to the word columns filled, with Chromium
showing the practice board and a big word list loaded. Each run starts
Quillrush afresh (so every press reads a new board and runs the search),
clicks its button through XTest and takes the time Quillrush measured
itself (trace line "scan_us", see src/app/dictionary_dlg_play.h).

    tests/e2e/run-e2e.sh bench/scan_solve_latency.py --program build/src/app/quillrush \\
        --checker build/tests/e2e/e2e_board_check [--dictionary FILE] [--runs 11]
"""

import argparse
import os
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'e2e'))
import practice_board as pb  # noqa: E402
import scan_solve_test as sst  # noqa: E402

# A letter-rich board: many words to find and file.
LETTERS = 'STARELINTO'


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--program', required=True)
    parser.add_argument('--checker', required=True)
    parser.add_argument('--dictionary', default='/usr/share/dict/american-english-insane')
    parser.add_argument('--runs', type=int, default=11)
    args = parser.parse_args()
    if not os.environ.get('DISPLAY'):
        print('no DISPLAY: run through tests/e2e/run-e2e.sh')
        return 77
    query = {'letters': LETTERS, 'layout': 'regular', 'seconds': 600}
    times = []
    with tempfile.TemporaryDirectory(prefix='quillrush-latency-') as workdir, \
            pb.Browser(pb.board_url(query), size=(1000, 750), position=(40, 30)) as browser:
        pb.wait_until_drawn(browser, args.checker, workdir, 'regular')
        for run in range(args.runs):
            with sst.Quillrush(args.program, os.path.join(workdir, str(run)), args.dictionary) as app:
                sst.press_scan_solve(app)
                line = app.wait_for(lambda l: l.startswith('scan_us '), 'scan time')
                tiles = app.wait_for(lambda l: l.startswith('tiles '), 'scan after the press')
                found = [l for l in app.seen if 'word(s) found' in l][-1]
                if tiles != 'tiles ' + '|'.join(LETTERS):
                    print(f'run {run}: read {tiles!r}')
                    return 1
                times.append(int(line.split()[1]) / 1000)
                print(f'run {run}: {times[-1]:.2f} ms ({found[7:]})')
    print(f'median {statistics.median(times):.2f} ms, min {min(times):.2f} ms, max {max(times):.2f} ms '
          f'over {len(times)} runs')
    return 0


if __name__ == '__main__':
    sys.exit(main())
