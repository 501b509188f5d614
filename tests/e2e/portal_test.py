#!/usr/bin/env python3
"""End to end through the desktop portal: the practice board in a Chromium
that runs natively on Wayland (no X window shows it), Quillrush with its
portal desktop (QUILLRUSH_DESKTOP=portal) beside it, under headless mutter
with the GNOME portal. The portal's consent dialogs are answered the way a
player would, by clicks that go through mutter's own remote-desktop
interface (mutter_driver); nothing else of the test reaches the portal.

    portal_test.py --program PATH --checker PATH --driver PATH --case NAME   (NAME: see CASES)

Run it through tests/e2e/run-wayland.sh mutter-portal. Exit status 0 passed,
1 failed, 77 skipped (not in such a session).
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import practice_board as pb  # noqa: E402
import scan_solve_test as sst  # noqa: E402
from scan_solve_test import Failed, expect  # noqa: E402

SKIP = 77
SCREEN = (1920, 1300)  # run-wayland.sh's virtual monitor
ASKING_TO_SHARE = 'status Sharing dialog'
ASKING_TO_CLICK = 'status Allow remote interaction'


class Driver:
    """mutter_driver: screenshots, clicks and keys through mutter's D-Bus API."""

    def __init__(self, path, workdir):
        self.path = path
        self.workdir = workdir
        self.shots = 0

    def run(self, *args):
        result = subprocess.run([self.path, '--size', f'{SCREEN[0]}x{SCREEN[1]}', *args], capture_output=True,
                                text=True, timeout=30)
        expect(result.returncode == 0, f'mutter_driver {args}: {result.stderr.strip()}')

    def click(self, x, y):
        self.run('click', str(x), str(y))

    def shot(self, name=None):
        self.shots += 1
        path = os.path.join(self.workdir, name or f'screen-{self.shots}.bmp')
        self.run('shot', path)
        return path

    def pixel(self, x, y):
        """(red, green, blue) of the screen at (x, y), from a fresh screenshot."""
        path = self.shot('pixel.bmp')
        with open(path, 'rb') as f:
            data = f.read()
        offset = int.from_bytes(data[10:14], 'little')
        width = int.from_bytes(data[18:22], 'little', signed=True)
        height = int.from_bytes(data[22:26], 'little', signed=True)
        stride = (width * 3 + 3) // 4 * 4
        at = offset + (height - 1 - y) * stride + x * 3
        blue, green, red = data[at:at + 3]
        return red, green, blue

    def wait_for_pixel(self, x, y, test, what, timeout=20):
        for _ in pb.deadline_loop(timeout, 0.2):
            colour = self.pixel(x, y)
            if test(colour):
                return colour
        raise Failed(f'{what}: the screen at ({x}, {y}) shows {colour}')

    def answer_dialog(self, dialog):
        """Picks the monitor in one of GNOME's sharing dialogs and presses its
        Share button, each once the dialog shows it."""
        (row_x, row_y), (share_x, share_y) = dialog
        self.wait_for_pixel(row_x, row_y, lambda c: min(c) > 235, 'no sharing dialog')
        # The button turns from pale to full blue once a monitor is chosen.
        # A dialog that has just appeared may still ignore a click: try again.
        for attempt in range(3):
            time.sleep(0.5)
            self.click(row_x, row_y)
            try:
                self.wait_for_pixel(share_x, share_y, lambda c: c[2] > 200 and c[0] < 120, 'Share did not turn on',
                                    timeout=3)
                break
            except Failed:
                if attempt == 2:
                    raise
        self.click(share_x, share_y)


def start_app(program, workdir, settings='', words=sst.SCAN_WORDS):
    app = sst.Quillrush(program, workdir, settings=settings, words=words)
    os.environ['QUILLRUSH_DESKTOP'] = 'portal'
    return app


def press(app, button_id, place=(1560, 40)):
    """Clicks one of Quillrush's play buttons; the first call waits for the
    loaded dictionary and puts the window right of the board (mutter centres
    the browser on the screen). Returns the trace lines' count before the click."""
    line = app.wait_for(lambda line: line.startswith(f'button {button_id} '), f'button {button_id} place') \
        if not any(line.startswith(f'button {button_id} ') for line in app.seen) else \
        next(line for line in app.seen if line.startswith(f'button {button_id} '))
    x, y = (int(v) for v in line.split()[2:4])
    if 'status Searching Completed' not in app.seen:
        app.wait_for(lambda line: line == 'status Searching Completed', 'end of the dictionary load')
    window = app.window()
    if place:
        pb.move_window(window, *place)
    before = len(app.seen)
    subprocess.run(['xdotool', 'mousemove', '--window', str(window), str(x), str(y), 'click', '1'],
                   check=True, capture_output=True, timeout=10)
    return before


# Where GNOME's dialogs show on this screen: (monitor row, Share button).
SHARE_DIALOG = ((1000, 676), (1139, 531))


def run_explore(args, workdir):
    driver = Driver(args.driver, os.environ.get('QUILLRUSH_SHOTS', workdir))
    with pb.Browser(pb.board_url({'letters': sst.LETTERS, 'layout': 'regular', 'seconds': 600}),
                    platform='wayland') as browser, start_app(args.program, workdir) as app:
        time.sleep(4)
        press(app, 1035)
        app.wait_for(lambda line: line.startswith(ASKING_TO_SHARE), 'share')
        driver.answer_dialog(SHARE_DIALOG)
        time.sleep(1)
        press(app, 1035, place=None)
        app.wait_for(lambda line: line.startswith('tiles C'), 'tiles')
        press(app, 1034, place=None)
        time.sleep(3)
        driver.shot('e2.bmp')
        print(app.seen)


CASES = {'explore': run_explore}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--program', required=True)
    parser.add_argument('--checker', required=True)
    parser.add_argument('--driver', required=True, help='e2e_mutter_driver')
    parser.add_argument('--case', choices=sorted(CASES), required=True)
    args = parser.parse_args()
    if not os.environ.get('WAYLAND_DISPLAY') or os.environ.get('XDG_CURRENT_DESKTOP') != 'GNOME':
        print('skipped: run through tests/e2e/run-wayland.sh mutter-portal')
        return SKIP
    with tempfile.TemporaryDirectory(prefix='quillrush-portal-') as workdir:
        try:
            CASES[args.case](args, workdir)
        except (Failed, pb.BoardError) as error:
            print(f'FAILED: {error}')
            return 1
    print('passed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
