#!/usr/bin/env python3
"""End to end under sway with a Chromium that runs natively on Wayland:
Quillrush (on its sway backend) reads the board through sway's screen copies
and plays it through its virtual pointer; and the zoom-reset chord through
its virtual keyboard, to a browser on Xwayland.

    sway_native_test.py --program PATH --checker PATH --shot PATH --case NAME   (NAME: see CASES)
                        [--scale S] [--browser native|firefox|xwayland]

--scale gives sway's output that scale (its mode grown to keep the logical
desktop 1920 x 1300) before any browser starts. A native Chromium takes its
scale from the output, as a player's does: sway 1.7 tells clients only whole
scales, so at 1.5 it draws the page at 2 and sway shrinks it to 150 %; one
through Xwayland draws at 1 and sway magnifies it. --browser firefox: a
Firefox ESR on Wayland (MOZ_ENABLE_WAYLAND=1) with the page at the output's
scale, as a fresh profile has it.

Run inside tests/e2e/run-wayland.sh sway. Exit status 0 passed, 1 failed,
77 skipped (not in a sway session).
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import practice_board as pb  # noqa: E402
import scan_solve_test as sst  # noqa: E402
from sway_native import SwayNativeBrowser, sway_views  # noqa: E402

SKIP = 77


def expect(condition, message):
    sst.expect(condition, message)


def native_browser(args, query):
    if args.browser == 'xwayland':
        return pb.Browser(pb.board_url(query), size=(1000, 750), position=(40, 30))
    kind = 'firefox' if args.browser == 'firefox' else 'chromium'
    return SwayNativeBrowser(pb.board_url(query), args.shot, size=(1000, 750), position=(40, 30), scale=None,
                             kind=kind)


def sway_output():
    result = subprocess.run(['swaymsg', '-r', '-t', 'get_outputs'], capture_output=True, text=True, timeout=10)
    outputs = json.loads(result.stdout) if result.returncode == 0 else []
    expect(len(outputs) == 1, f'one output expected: {outputs}')
    return outputs[0]


def scale_output(scale):
    """The output at `scale`, its mode grown so that the logical desktop
    stays 1920 x 1300 (the places the cases use)."""
    if scale == 1:
        return
    name = sway_output()['name']
    mode = f'{round(1920 * scale)}x{round(1300 * scale)}'
    subprocess.run(['swaymsg', f'output {name} mode {mode} scale {scale}'], check=True, capture_output=True,
                   timeout=10)
    for _ in pb.deadline_loop(10, 0.1):
        output = sway_output()
        rect = output.get('rect', {})
        if output.get('scale') == scale and (rect.get('width'), rect.get('height')) == (1920, 1300):
            return
    raise sst.Failed(f'the output did not take scale {scale}: {sway_output()}')


def run_scan(args, workdir):
    letters, layout, shown, found = sst.SCAN_CASES[args.case]
    query = {'letters': letters, 'layout': layout, 'row': 1, 'seconds': 600}
    with native_browser(args, query) as browser, sst.Quillrush(args.program, workdir, words=sst.SCAN_WORDS) as app:
        pb.wait_until_drawn(browser, args.checker, workdir, layout)
        before_press = sst.press_scan_solve(app)
        tiles = app.wait_for(lambda line: line.startswith('tiles '), 'scan after the press')
        expect(tiles == 'tiles ' + '|'.join(shown),
               f'Quillrush shows {tiles!r}, the board is {letters}; trace: {app.seen}')
        counts = [line for line in app.seen[before_press:] if line.startswith('status ') and 'word(s) found' in line]
        expect(counts == [f'status {found} word(s) found'], f'word counts after the press: {counts}')
        print('trace:', *app.seen, sep='\n  ')


# What auto-play plays on sst.LETTERS, in column order: (word, tiles).
AUTOPLAY_WORDS = [('CAT', [0, 1, 2]), ('DOG', [4, 5, 6]), ('TOG', [2, 5, 6])]


def first_tiles_of_a_word(tiles):
    return bool(tiles) and any(tiles == word[:len(tiles)] for _, word in AUTOPLAY_WORDS)


def check_clicks(events, app, own_presses, cut_words=0):
    """Every tile click belongs to the word logged after it, every word is
    valid, and Quillrush's own windows got no press but the test's own
    (`own_presses` clicks on one button). Stop ends auto-play at once, so a
    word it interrupts may stay unsubmitted at the end: only the first tiles
    of a word auto-play plays. Up to `cut_words` times a word may be cut
    there (a window came over its next tile): its first tiles, cleared by
    one submit."""
    pending = []
    for event in events:
        if event.get('event') == 'tile':
            pending.append(event['tile'])
        elif event.get('event') == 'word':
            cut = not event.get('accepted') and cut_words > 0 and len(pending) < 3 and \
                first_tiles_of_a_word(pending)
            cut_words -= cut
            expect(event.get('accepted') or cut, f'an invalid word was played: {event}')
            expect(pending == event['tiles'], f'clicks {pending} for the word {event}')
            pending = []
        elif event.get('event') != 'round':
            raise sst.Failed(f'the board got {event}')
    expect(not pending or first_tiles_of_a_word(pending), f'tile clicks without a word: {pending}')
    presses = [line for line in app.seen if line.startswith('press ')]
    expect(len(presses) == own_presses and len(set(presses)) <= 1, f'clicks reached Quillrush: {presses}')


def stop_and_check(app, log, cut_words=0):
    """Stops auto-play with the Autoplay button, waits for the last events and
    checks every click (the Autoplay and the Stop press, both on the one
    button, are the test's own)."""
    sst.click_button(app, 1034)
    app.wait_for(lambda line: line == 'autoplay off', 'the Stop press', timeout=10)
    while log.next(timeout=0.5) is not None:
        pass
    check_clicks(log.received, app, own_presses=2, cut_words=cut_words)
    print('events:', *log.received, sep='\n  ')


def run_autoplay(args, workdir):
    """A short auto-play at speed 1: the dictionary's words in column order,
    each traced on exactly its tiles and accepted; then Stop."""
    expected = AUTOPLAY_WORDS
    with pb.LogServer() as log:
        query = {'letters': sst.LETTERS, 'layout': 'regular', 'seconds': 600, 'log': log.url}
        with native_browser(args, query) as browser, \
                sst.Quillrush(args.program, workdir, settings=sst.autoplay_settings(False)) as app:
            expect(log.wait_for('round', timeout=30) is not None, 'no round event')
            pb.wait_until_drawn(browser, args.checker, workdir, 'regular')
            sst.press_scan_solve(app, button_id=1034)
            words = []
            for _ in range(len(expected) + 1):
                event = log.wait_for('word', timeout=20)
                expect(event is not None, f'only {len(words)} words logged: {words}')
                words.append((event['word'], event['tiles']))
            expect(words == expected + expected[:1], f'words logged: {words}')
            stop_and_check(app, log)


def run_covered(args, workdir):
    """Auto-play while another window (managed by sway, on Xwayland) lies
    over the native board's tiles: Quillrush says so and clicks nothing until
    it is gone, then plays on."""
    with pb.LogServer() as log:
        query = {'letters': sst.LETTERS, 'layout': 'regular', 'seconds': 600, 'log': log.url}
        with native_browser(args, query) as browser, \
                sst.Quillrush(args.program, workdir, settings=sst.autoplay_settings(False)) as app:
            expect(log.wait_for('round', timeout=30) is not None, 'no round event')
            pb.wait_until_drawn(browser, args.checker, workdir, 'regular')
            sst.press_scan_solve(app, button_id=1034)
            expect(log.wait_for('word', timeout=20) is not None, 'no word before the cover')
            cover = subprocess.Popen(['xmessage', '-name', 'quillrush-cover', '-geometry', '400x300',
                                      'covering the board'], stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                view = None
                for _ in pb.deadline_loop(10, 0.1):
                    view = next((v for v in sway_views() if v.get('pid') == cover.pid), None)
                    if view:
                        break
                expect(view is not None, 'the covering window did not appear')
                # Over the tiles (board at 40, 30; tiles from about 300, 270 on screen).
                subprocess.run(['swaymsg', f'[con_id={view["id"]}] move position 280 250'], check=True,
                               capture_output=True, timeout=10)
                app.wait_for(lambda line: line == 'status Game board is covered', 'the covered board reported')
                # A word in flight when the cover came may still finish; after that, nothing.
                while log.next(timeout=1.5) is not None:
                    pass
                covered_at = len(log.received)
                app.wait_for(lambda line: line == 'status Game board is covered', 'a later covered tick', timeout=10)
                while log.next(timeout=1) is not None:
                    pass
                expect(len(log.received) == covered_at, f'clicks through the cover: {log.received[covered_at:]}')
            finally:
                cover.terminate()
                cover.wait(timeout=10)
            expect(log.wait_for('word', timeout=20) is not None, 'no word after the cover went')
            # The cover may come between two tiles of a word (under load their
            # presses lie further apart): the rest of it is not sent.
            stop_and_check(app, log, cut_words=1)


def run_zoom(args, workdir):
    """The page zoomed out to 90 % in a browser on Xwayland (a native --app
    window's app id names no browser): below 100 % the board cannot be read
    (a zoom above it is read as it is), so once the browser has the focus,
    Quillrush's virtual keyboard sends Ctrl+0 and the board reads again."""
    query = {'letters': sst.LETTERS, 'layout': 'regular', 'seconds': 600}
    with pb.Browser(pb.board_url(query), size=(1000, 750), position=(40, 30)) as browser:
        normal = pb.wait_until_drawn(browser, args.checker, workdir, 'regular')
        window = browser.window()
        subprocess.run(['swaymsg', f'[id={window}] focus'], check=True, capture_output=True, timeout=10)
        subprocess.run(['xdotool', 'key', '--window', str(window), 'ctrl+minus'], check=True, capture_output=True,
                       timeout=10)
        zoomed = normal
        for _ in pb.deadline_loop(10, 0.3):
            zoomed = pb.wait_until_drawn(browser, args.checker, workdir, 'regular')
            if zoomed != normal:
                break
        expect(zoomed != normal, f'the page did not zoom (marker still at {normal})')
        with sst.Quillrush(args.program, workdir, always_hint=True) as app:
            pb.move_window(app.window(), 1300, 40)
            app.wait_for(lambda line: line == 'status Searching Completed', 'end of the dictionary load')
            subprocess.run(['swaymsg', f'[id={window}] focus'], check=True, capture_output=True, timeout=10)
            app.wait_for(lambda line: line == 'tiles ' + '|'.join(sst.LETTERS), 'the board after Ctrl+0', timeout=30)
            now = pb.wait_until_drawn(browser, args.checker, workdir, 'regular')
            expect(now == normal, f'the page is not at the normal zoom: marker at {now}')
            print('trace:', *app.seen, sep='\n  ')


def run_placement(args, workdir):
    """Quillrush's first start beside the practice board opened the way
    scripts/run --practice opens it (at the left edge, the screen's width
    less 300 pixels wide, 800 high): sway floats a new window in the middle,
    over the board, so Quillrush moves itself to the free edge."""
    query = {'letters': sst.LETTERS, 'layout': 'regular', 'seconds': 600}
    board_size = (1920 - 300, 800)
    with SwayNativeBrowser(pb.board_url(query), args.shot, size=board_size, position=(0, 0),
                           scale=None) as browser, sst.Quillrush(args.program, workdir) as app:
        board_id = browser.window()
        board = next(v for v in sway_views() if v['id'] == board_id)['rect']
        app.wait_for(lambda line: line == 'status Searching Completed', 'end of the dictionary load')
        own = None
        for _ in pb.deadline_loop(20, 0.2):
            own = next((v['rect'] for v in sway_views() if v.get('pid') == app.process.pid), None)
            if own and not overlaps(own, board):
                break
        expect(own is not None, 'Quillrush\'s window is not in sway\'s tree')
        expect(not overlaps(own, board), f'Quillrush at {own} covers the board at {board}')
        expect(own['x'] + own['width'] <= 1920 and own['y'] >= 0, f'Quillrush off the screen: {own}')
        print('board', board, 'quillrush', own)


def overlaps(a, b):
    return (a['x'] < b['x'] + b['width'] and b['x'] < a['x'] + a['width'] and
            a['y'] < b['y'] + b['height'] and b['y'] < a['y'] + a['height'])


CASES = {'zoom': run_zoom, 'scan': run_scan, 'scan-easy': run_scan, 'scan-row': run_scan, 'autoplay': run_autoplay,
         'covered': run_covered, 'placement': run_placement}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--program', required=True)
    parser.add_argument('--checker', required=True)
    parser.add_argument('--shot', required=True, help='e2e_sway_shot')
    parser.add_argument('--case', choices=sorted(CASES), required=True)
    parser.add_argument('--scale', type=float, default=1, help="the output's scale (sway allows fractions)")
    parser.add_argument('--browser', choices=['native', 'firefox', 'xwayland'], default='native',
                        help='the board in a Chromium on Wayland, a Firefox on Wayland or a Chromium on Xwayland '
                             '(scan and autoplay cases)')
    args = parser.parse_args()
    if not os.environ.get('SWAYSOCK') or not os.environ.get('DISPLAY'):
        print('skipped: not in a sway session with Xwayland (run through tests/e2e/run-wayland.sh sway)')
        return SKIP
    with tempfile.TemporaryDirectory(prefix='quillrush-e2e-') as workdir:
        try:
            scale_output(args.scale)
            CASES[args.case](args, workdir)
        except (sst.Failed, pb.BoardError) as error:
            print(f'FAILED: {error}')
            return 1
    print('passed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
