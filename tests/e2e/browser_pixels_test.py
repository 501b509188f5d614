#!/usr/bin/env python3
"""The practice board shows the same pixels in Firefox ESR (fresh profile,
practice_board.FIREFOX_PREFS) as in Chromium: the board's picture around
the anchor marker, captured from both windows, differs in no pixel.

    browser_pixels_test.py --checker PATH

Exit status 0 passed, 1 failed, 77 skipped (no X display: run through
tests/e2e/run-e2e.sh).
"""

import argparse
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import practice_board as pb  # noqa: E402

SKIP = 77
# Round the anchor: the title, tiles, labels and the Enter button of every
# layout, down to just above the line with the round's clock (which ticks
# between the two captures).
LEFT, ABOVE, WIDTH, HEIGHT = 600, 70, 640, 480


def board_picture(kind, query, checker, workdir):
    pb.BROWSER_KIND = kind
    with pb.Browser(pb.board_url(query), size=(1000, 750), position=(40, 30)) as browser:
        ax, ay = pb.wait_until_drawn(browser, checker, workdir, query['layout'])
        shot = os.path.join(workdir, f'{kind}.bmp')
        browser.capture(shot)
    crop = os.path.join(workdir, f'{kind}.png')
    subprocess.run(['convert', shot, '-crop', f'{WIDTH}x{HEIGHT}+{ax - LEFT}+{ay - ABOVE}', '+repage', crop],
                   check=True, capture_output=True, timeout=30)
    size = subprocess.run(['identify', '-format', '%wx%h', crop], capture_output=True, text=True, timeout=30).stdout
    return crop, size


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--checker', required=True)
    args = parser.parse_args()
    if not os.environ.get('DISPLAY'):
        print('skipped: no DISPLAY (run through tests/e2e/run-e2e.sh)')
        return SKIP
    failures = []
    with tempfile.TemporaryDirectory(prefix='quillrush-pixels-') as workdir:
        # One layout: the others are drawn from the same bitmaps by the same code.
        for query in ({'letters': 'QUICKVYNGT', 'layout': 'regular', 'seconds': 600},):
            chromium, chromium_size = board_picture('chromium', query, args.checker, workdir)
            firefox, firefox_size = board_picture('firefox', query, args.checker, workdir)
            if chromium_size != f'{WIDTH}x{HEIGHT}' or firefox_size != chromium_size:
                failures.append(f'{query["layout"]}: pictures of {chromium_size} and {firefox_size}')
                continue
            result = subprocess.run(['compare', '-metric', 'AE', chromium, firefox, os.path.join(workdir, 'diff.png')],
                                    capture_output=True, text=True, timeout=60)
            print(f'{query["layout"]}: {result.stderr.strip()} differing pixels')
            if result.stderr.strip() != '0':
                failures.append(f'{query["layout"]}: {result.stderr.strip()} pixels differ')
    for failure in failures:
        print('FAILED:', failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
