#!/usr/bin/env python3
"""End-to-end tests of the practice board in Chromium.

    board_test.py --checker PATH layout --layout regular --letters QUILLRUSHX
    board_test.py --checker PATH click | click-row | playagain | ok

Each case starts its own browser and stops it by pid. Exit status 0 passed,
1 failed, 77 skipped (no X display: run through tests/e2e/run-e2e.sh).
"""

import argparse
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import practice_board as pb  # noqa: E402

SKIP = 77


class Failed(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failed(message)


def check_screen(browser, checker, workdir, layout, row, letters, state, name='shot'):
    """One capture, checked; returns the points the checker reported."""
    shot = os.path.join(workdir, f'{name}.bmp')
    browser.capture(shot)
    status, points, output = pb.run_checker(checker, shot, layout, row, letters, state)
    print(output, end='')
    expect(status == 0, f'{name}: the screen does not match the {layout} layout ({state})')
    return points


def wait_for_screen(browser, checker, workdir, layout, row, letters, state, timeout=20):
    """Waits for a state the board reaches on its own clock (a round's end, the OK box)."""
    shot = os.path.join(workdir, 'wait.bmp')
    for _ in pb.deadline_loop(timeout, 0.3):
        browser.capture(shot)
        status, points, output = pb.run_checker(checker, shot, layout, row, letters, state)
        if status == 0:
            print(output, end='')
            return points
    print(output, end='')
    raise Failed(f'the board did not reach the {state} state in {timeout} s')


def case_layout(args, workdir):
    query = {'letters': args.letters, 'layout': args.layout, 'row': args.row, 'seconds': 600}
    with pb.Browser(pb.board_url(query), size=args.size, position=(0, 0), app=not args.tabs) as browser:
        pb.wait_until_drawn(browser, args.checker, workdir, args.layout, args.row)
        # The program finds the game's window by these two parts of its title.
        title = browser.title()
        expect('Runeblitz' in title and 'in letter lark' in title, f'window title {title!r}')
        points = check_screen(browser, args.checker, workdir, args.layout, args.row, args.letters, 'play')
        width, height = points['picture']
        ax, ay = points['anchor']
        print(f'window {width}x{height}{" with tabs" if args.tabs else ""}: anchor at ({ax}, {ay})')
        # The checker looked for the anchor in the top-right quarter only; the
        # window must also be the size asked for, give or take the frame.
        expect(abs(width - args.size[0]) <= 4 and abs(height - args.size[1]) <= 40,
               f'window is {width}x{height}, asked for {args.size[0]}x{args.size[1]}')


def click_word(browser, log, points, tiles):
    """Clicks the tiles, then the submit point; returns the word event."""
    for tile in tiles:
        browser.click(*points[f'tile{tile}'])
        event = log.wait_for('tile')
        expect(event == {'event': 'tile', 'tile': tile}, f'click on tile {tile} logged as {event}')
    browser.click(*points['submit'])
    event = log.wait_for('word')
    expect(event is not None, 'no word event after the submit click')
    return event


def case_click(args, workdir):
    # Tiles:  C A T  /  S D O G  /  B I R
    letters = 'CATSDOGBIR'
    with pb.LogServer() as log:
        query = {'letters': letters, 'layout': 'regular', 'seconds': 600, 'strict': 1, 'log': log.url}
        with pb.Browser(pb.board_url(query)) as browser:
            round_event = log.wait_for('round', timeout=30)
            expect(round_event == {'event': 'round', 'letters': letters, 'layout': 'regular'},
                   f'first event {round_event}')
            pb.wait_until_drawn(browser, args.checker, workdir, 'regular')
            points = check_screen(browser, args.checker, workdir, 'regular', 1, letters, 'play')

            # A listed word along touching tiles.
            event = click_word(browser, log, points, [0, 1, 2])
            expect(event == {'event': 'word', 'word': 'CAT', 'tiles': [0, 1, 2], 'accepted': True}, f'got {event}')

            # Tile 9 does not touch tile 0: logged as a click but not chained.
            browser.click(*points['tile0'])
            expect(log.wait_for('tile') == {'event': 'tile', 'tile': 0}, 'tile 0 click')
            browser.click(*points['tile9'])
            expect(log.wait_for('tile') == {'event': 'tile', 'tile': 9}, 'tile 9 click')
            event = click_word(browser, log, points, [4, 5])  # 0 -> 4 -> 5: C, D, O
            expect(event == {'event': 'word', 'word': 'CDO', 'tiles': [0, 4, 5], 'accepted': False}, f'got {event}')
            print('received:', *log.received, sep='\n  ')


def case_click_row(args, workdir):
    letters = 'TONES"""""'
    with pb.LogServer() as log:
        query = {'letters': letters, 'layout': 'row', 'row': 2, 'seconds': 600, 'log': log.url}
        with pb.Browser(pb.board_url(query)) as browser:
            round_event = log.wait_for('round', timeout=30)
            expect(round_event == {'event': 'round', 'letters': letters, 'layout': 'row', 'row': 2},
                   f'first event {round_event}')
            pb.wait_until_drawn(browser, args.checker, workdir, 'row', 2)
            points = check_screen(browser, args.checker, workdir, 'row', 2, letters, 'play')
            # The bonus row takes the letters in any order.
            event = click_word(browser, log, points, [3, 1, 2, 0, 4])
            expect(event == {'event': 'word', 'word': 'EONTS', 'tiles': [3, 1, 2, 0, 4], 'accepted': True},
                   f'got {event}')


def case_playagain(args, workdir):
    letters = 'QUILLRUSHX'
    with pb.LogServer() as log:
        query = {'letters': letters, 'layout': 'easy', 'seconds': 3, 'seed': 5, 'log': log.url}
        with pb.Browser(pb.board_url(query)) as browser:
            expect(log.wait_for('round', timeout=30) is not None, 'no round event')
            pb.wait_until_drawn(browser, args.checker, workdir, 'easy')
            points = wait_for_screen(browser, args.checker, workdir, 'easy', 1, '', 'playagain')
            browser.click(*points['playagain'])
            expect(log.wait_for('playagain') == {'event': 'playagain'}, 'no playagain event')
            event = log.wait_for('round')
            expect(event is not None and event['layout'] == 'easy' and event['letters'] != 'QU LLR SH ',
                   f'second round {event}')
            letters = event['letters']
            check_screen(browser, args.checker, workdir, 'easy', 1, letters, 'play', name='second-round')


def case_ok(args, workdir):
    letters = 'QUILLRUSHX'
    with pb.LogServer() as log:
        query = {'letters': letters, 'layout': 'regular', 'seconds': 600, 'ok': 1, 'log': log.url}
        with pb.Browser(pb.board_url(query)) as browser:
            expect(log.wait_for('round', timeout=30) is not None, 'no round event')
            pb.wait_until_drawn(browser, args.checker, workdir, 'regular')
            points = wait_for_screen(browser, args.checker, workdir, 'regular', 1, letters, 'ok')
            # The box is modal: a tile click is ignored until OK is pressed.
            browser.click(*points['tile0'])
            browser.click(*points['ok'])
            expect(log.wait_for('ok') == {'event': 'ok'}, 'no ok event')
            expect(all(e.get('event') != 'tile' for e in log.received), f'tile click went through: {log.received}')
            time.sleep(0.3)
            check_screen(browser, args.checker, workdir, 'regular', 1, letters, 'play', name='after-ok')


CASES = {
    'layout': case_layout, 'click': case_click, 'click-row': case_click_row,
    'playagain': case_playagain, 'ok': case_ok,
}


def size(text):
    w, h = text.lower().split('x')
    return int(w), int(h)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--checker', required=True, help='path of e2e_board_check')
    parser.add_argument('case', choices=sorted(CASES))
    parser.add_argument('--layout', default='regular', choices=['regular', 'easy', 'row'])
    parser.add_argument('--row', type=int, default=1, choices=[1, 2, 3])
    parser.add_argument('--letters', default='QUILLRUSHX')
    parser.add_argument('--size', type=size, default=(1000, 750), help='window size, WxH')
    parser.add_argument('--tabs', action='store_true', help='a normal window with tabs and address bar')
    args = parser.parse_args()
    if not os.environ.get('DISPLAY'):
        print('skipped: no X display (run through tests/e2e/run-e2e.sh)')
        return SKIP
    with tempfile.TemporaryDirectory(prefix='quillrush-e2e-') as workdir:
        try:
            CASES[args.case](args, workdir)
        except (Failed, pb.BoardError) as e:
            print(f'FAILED: {e}')
            return 1
    print('passed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
