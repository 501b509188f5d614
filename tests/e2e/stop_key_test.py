#!/usr/bin/env python3
"""End to end: the stop key. Chromium shows the practice board in
fullscreen over Quillrush while auto-play runs; the player presses
Ctrl+Alt+Shift+S with the browser in front, and auto-play stops within one
tick and clicks nothing more. And when another program holds the chord,
the status line says so.

    stop_key_test.py --program PATH --checker PATH --grabber PATH --case fullscreen|taken|wayland

The wayland case runs inside tests/e2e/run-wayland.sh: there the key is
Xwayland's grab alone, which the status line says when auto-play starts,
and it still stops auto-play while the (X11) browser has the focus.

Exit status 0 passed, 1 failed, 77 skipped (no X display: run through
tests/e2e/run-e2e.sh).
"""

import argparse
import os
import signal
import subprocess
import sys
import tempfile
from contextlib import contextmanager

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import practice_board as pb  # noqa: E402
import scan_solve_test as sst  # noqa: E402
import safe_play_test as spt  # noqa: E402

SKIP = 77
Failed = sst.Failed
expect = sst.expect
xdotool = spt.xdotool
TAKEN = 'status Stop key Ctrl+Alt+Shift+S is taken by another program'
X_FOCUS_ONLY = 'Stop key works only while an X11 window has the focus'
# Longer than several auto-play ticks at speed 1 (0.5 s idle, 1 s after a word).
QUIET_SECONDS = 4


def fullscreen(window):
    out = subprocess.run(['xprop', '-id', str(window), '_NET_WM_STATE'], capture_output=True, text=True,
                         timeout=10).stdout
    return '_NET_WM_STATE_FULLSCREEN' in out


def tiles_lines(app, since):
    return [line for line in app.seen[since:] if line.startswith('tiles ')]


@contextmanager
def autoplay_started(args, workdir):
    """The board in a browser and Quillrush beside it, its Autoplay button
    just pressed: yields (log, browser, app)."""
    with pb.LogServer() as log:
        query = {'letters': sst.LETTERS, 'layout': 'regular', 'seconds': 600, 'log': log.url}
        with pb.Browser(pb.board_url(query), size=spt.BOARD_RECT[2:], position=spt.BOARD_RECT[:2]) as browser, \
                sst.Quillrush(args.program, workdir, settings=spt.settings(1)) as app:
            expect(log.wait_for('round', timeout=30) is not None, 'no round event')
            pb.wait_until_drawn(browser, args.checker, workdir, 'regular')
            sst.press_scan_solve(app, button_id=1034)
            yield log, browser, app


def run_fullscreen(args, workdir):
    with autoplay_started(args, workdir) as (log, browser, app):
        app.wait_for(lambda line: line == 'autoplay on', 'the Autoplay press')
        expect(log.wait_for('word', timeout=30) is not None, f'auto-play played nothing: {log.received}')

        # The player puts the browser in fullscreen: it now covers Quillrush and its Stop button.
        window = browser.window()
        xdotool('windowactivate', '--sync', window)
        xdotool('key', 'F11')
        for _ in pb.deadline_loop(20, 0.1):
            if fullscreen(window):
                break
        else:
            raise Failed('the browser did not go fullscreen')
        # Auto-play goes on in fullscreen: a word after the window has its new size.
        pb.wait_until_drawn(browser, args.checker, workdir, 'regular')
        since_fullscreen = len(log.received)
        for _ in range(2):
            expect(log.wait_for('word', timeout=30) is not None,
                   f'no word in fullscreen: {log.received[since_fullscreen:]}; trace {app.seen[-20:]}')
        expect(int(xdotool('getactivewindow').strip()) == window, 'the browser does not have the focus')

        spt.drain(app)
        before_key = len(app.seen)
        xdotool('key', 'ctrl+alt+shift+s')
        app.wait_for(lambda line: line == 'autoplay off', 'the stop key', timeout=20)
        # Within one tick: at most the tick that was under way read the board.
        ticks = tiles_lines(app, before_key)
        expect(len(ticks) <= 1, f'{len(ticks)} auto-play ticks after the stop key: {app.seen[before_key:]}')
        expect(int(xdotool('getactivewindow').strip()) == window, 'the stop key took the focus from the browser')

        # The test's own click on a tile, made after Quillrush stopped: the
        # board logs in order, so every event after it was pressed later still.
        shot = os.path.join(workdir, 'fullscreen.bmp')
        browser.capture(shot)
        status, points, output = pb.run_checker(args.checker, shot, 'regular')
        expect('tile9' in points, f'the board is not seen in fullscreen: {output}')
        stopped_at = len(log.received)
        browser.click(*points['tile9'])
        for _ in pb.deadline_loop(20, 0):
            event = log.next(timeout=0.5)
            if event == {'event': 'tile', 'tile': 9}:
                break
        else:
            raise Failed(f'the test\'s own click was not logged: {log.received[stopped_at:]}')
        in_flight = log.received[stopped_at:-1]
        # Nothing at all for several ticks after it.
        after = []
        for _ in pb.deadline_loop(QUIET_SECONDS, 0):
            event = log.next(timeout=0.5)
            if event is not None:
                after.append(event)
        spt.drain(app)
        expect(not after, f'presses after the stop: {after}')
        expect('autoplay on' not in app.seen[app.seen.index('autoplay off'):],
               f'auto-play started again: {app.seen[before_key:]}')
        print('logged between the stop and the test\'s click (pressed before the stop):', in_flight)
        print('trace from the key on:', *app.seen[before_key:], sep='\n  ')


def run_taken(args, workdir):
    grabber = subprocess.Popen([args.grabber, 's', 'ctrl', 'alt', 'shift'], stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, text=True, start_new_session=True)
    try:
        line = grabber.stdout.readline().strip()
        expect(line == 'grabbed', f'the helper could not grab the chord (exit {grabber.poll()})')
        with sst.Quillrush(args.program, workdir) as app:
            app.wait_for(lambda trace: trace == TAKEN, 'the taken chord on the status line')
            print('trace:', *app.seen, sep='\n  ')
    finally:
        grabber.stdin.close()
        try:
            grabber.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.kill(grabber.pid, signal.SIGKILL)
            grabber.wait(timeout=10)


def run_wayland(args, workdir):
    with autoplay_started(args, workdir) as (log, browser, app):
        app.wait_for(lambda line: line == f'status {X_FOCUS_ONLY}', 'the note on the stop key\'s reach')
        expect(log.wait_for('word', timeout=30) is not None, f'auto-play played nothing: {log.received}')
        # An X window (the browser on Xwayland) has the focus: there the grab works.
        window = browser.window()
        pb.move_window(window, *spt.BOARD_RECT[:2])
        xdotool('key', 'ctrl+alt+shift+s')
        app.wait_for(lambda line: line == 'autoplay off', 'the stop key', timeout=20)
        print('trace:', *app.seen, sep='\n  ')


CASES = {'fullscreen': run_fullscreen, 'taken': run_taken, 'wayland': run_wayland}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--program', required=True)
    parser.add_argument('--checker', required=True)
    parser.add_argument('--grabber', required=True)
    parser.add_argument('--case', choices=sorted(CASES), required=True)
    args = parser.parse_args()
    if not os.environ.get('DISPLAY'):
        print('skipped: no DISPLAY (run through tests/e2e/run-e2e.sh)')
        return SKIP
    with tempfile.TemporaryDirectory(prefix='quillrush-e2e-') as workdir:
        try:
            CASES[args.case](args, workdir)
        except (Failed, pb.BoardError) as error:
            print(f'FAILED: {error}')
            return 1
    print('passed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
