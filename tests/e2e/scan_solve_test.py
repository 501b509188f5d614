#!/usr/bin/env python3
"""End to end: Chromium shows the practice board, Quillrush runs beside it,
a real XTest click presses Quillrush's Scan+Solve button, and Quillrush shows
the board's letters and the words of its dictionary that the board spells.

    scan_solve_test.py --program PATH --checker PATH --witness PATH [--case NAME]   (NAME: see CASES)

Quillrush reports what its tiles show through its trace hook
(QUILLRUSH_TRACE_PLAY=1, see src/app/dictionary_dlg_play.h). Exit status 0
passed, 1 failed, 77 skipped (no X display: run through tests/e2e/run-e2e.sh).
"""

import argparse
import os
import queue
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import practice_board as pb  # noqa: E402

SKIP = 77

# Where press_scan_solve puts Quillrush: right of the browser window.
QUILLRUSH_AT = [1300, 40]

# Tiles:  C A T  /  S D O G  /  B I R
LETTERS = 'CATSDOGBIR'
# cat (0 1 2), dog (4 5 6) and tog (2 5 6) run along touching tiles; cats
# and zebra do not (S does not touch T; no Z, E or A chain).
DICTIONARY = ['cat', 'cats', 'dog', 'tog', 'zebra']
FOUND = 3
BONUS_ROUND = 'BONUS ROUND'
UNREADABLE = 'Board letters cannot be read'


class Failed(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failed(message)


class Quillrush:
    """The program from a private directory, its trace lines read in a thread; stopped by pid."""

    def __init__(self, program, workdir, dictionary=None, settings='', words=DICTIONARY, always_hint=False):
        self.dir = os.path.join(workdir, 'quillrush')
        os.makedirs(self.dir)
        self.program = os.path.join(self.dir, 'quillrush')
        shutil.copy2(program, self.program)
        with open(os.path.join(self.dir, 'Glyphmoor.ini'), 'w') as f:
            # Without the hint timer the only scans are those a button asks for.
            f.write(f'[GENERAL]\nAlwaysHint:={int(always_hint)}\nAlwaysOnTop:=0\n'
                    '[SOUND]\nPlaySoundOnStart2:=0\n' + settings)
        if dictionary:
            shutil.copy2(dictionary, os.path.join(self.dir, 'dictionary.dat'))
        else:
            with open(os.path.join(self.dir, 'dictionary.dat'), 'wb') as f:
                f.write(b''.join(word.encode() + b'\r\n' for word in words))
        self.lines = queue.Queue()
        self.seen = []
        self.process = None

    def __enter__(self):
        env = {k: v for k, v in os.environ.items() if k != 'QT_QPA_PLATFORM'}
        env['QUILLRUSH_TRACE_PLAY'] = '1'
        self.process = subprocess.Popen([self.program], cwd=self.dir, env=env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True, start_new_session=True)
        threading.Thread(target=self._read, daemon=True).start()
        return self

    def __exit__(self, *exc):
        if self.process.poll() is None:
            os.kill(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.kill(self.process.pid, signal.SIGKILL)
                self.process.wait(timeout=10)

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.rstrip('\n'))

    def wait_for(self, predicate, what, timeout=20):
        """The first trace line (from now on) that satisfies `predicate`."""
        for _ in pb.deadline_loop(timeout, 0):
            try:
                line = self.lines.get(timeout=0.2)
            except queue.Empty:
                expect(self.process.poll() is None, f'Quillrush exited ({self.process.returncode}) waiting for {what}')
                continue
            self.seen.append(line)
            if predicate(line):
                return line
        raise Failed(f'no {what} in time; trace so far: {self.seen}')

    def window(self, timeout=20):
        for _ in pb.deadline_loop(timeout, 0.2):
            # --all: both conditions (the board's title names Quillrush too).
            result = subprocess.run(['xdotool', 'search', '--all', '--onlyvisible', '--pid', str(self.process.pid),
                                     '--name', '^Quillrush'], capture_output=True, text=True, timeout=10)
            if result.stdout.split():
                return int(result.stdout.split()[0])
        raise Failed('the Quillrush window did not appear')


def press_scan_solve(app, button_id=1035):
    """Waits for the loaded dictionary, puts Quillrush beside the browser and
    clicks its Scan+Solve button (or another play button); returns the trace
    lines' count before the click."""
    button = app.wait_for(lambda line: line.startswith(f'button {button_id} '), f'button {button_id} place')
    x, y = (int(v) for v in button.split()[2:4])
    # The dictionary is loaded (and the greeting searched) before the press.
    if 'status Searching Completed' not in app.seen:
        app.wait_for(lambda line: line == 'status Searching Completed', 'end of the dictionary load')
    window = app.window()
    # Right of the browser, so that neither covers the other: the board
    # must be visible to be read, the button to be clicked.
    pb.move_window(window, *QUILLRUSH_AT)
    expect(not any(line.startswith('tiles ') for line in app.seen), f'a scan before the press: {app.seen}')

    # In front first, as a player's click would bring it: a browser that has
    # only just started may still raise its own window over the button.
    subprocess.run(['xdotool', 'windowactivate', '--sync', str(window)], capture_output=True, timeout=10)
    before_press = len(app.seen)
    subprocess.run(['xdotool', 'mousemove', '--window', str(window), str(x), str(y), 'click', '1'],
                   check=True, capture_output=True, timeout=10)
    return before_press


def browser_options(args):
    """The browser window for the board at the display scale and page zoom
    asked for: large enough for the game at that zoom (650 x 560 CSS
    pixels), with Quillrush placed right of it."""
    if args.scale == 1 and args.zoom == 100:
        return {'size': (1000, 750), 'position': (40, 30)}
    zoom = args.zoom / 100
    size = (int(700 * zoom) + 10, int(590 * zoom) + 10)
    QUILLRUSH_AT[0] = 40 + int(size[0] * args.scale) + 40
    return {'size': size, 'position': (40, 30), 'scale': args.scale}


def board_query(args, query):
    return dict(query, drawing=args.drawing) if args.drawing != 'pixelated' else query


def apply_zoom(args, browser, workdir, layout):
    """The player's page zoom (Ctrl+plus as often as it takes), then the board redrawn."""
    if args.zoom == 100:
        return
    subprocess.run(['xdotool', 'windowactivate', '--sync', str(browser.window())], check=True,
                   capture_output=True, timeout=10)
    for key in pb.zoom_keys(args.zoom):
        subprocess.run(['xdotool', 'key', '--window', str(browser.window()), key], check=True,
                       capture_output=True, timeout=10)
    pb.wait_until_drawn(browser, args.checker, workdir, layout)


def marker_width(browser, workdir):
    """Width in screen pixels of the anchor marker's block (of exactly its colour)."""
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
    from capture_fixtures import read_bmp24
    shot = os.path.join(workdir, 'marker.bmp')
    browser.capture(shot)
    width, height, rows = read_bmp24(shot)
    for y in range(height // 2):
        row = rows[y]
        for x in range(width // 2, width):
            if row[x] == (255, 151, 1):
                end = x
                while end < width and row[end] == (255, 151, 1):
                    end += 1
                return end - x
    return 0


# Scan+Solve cases: (board letters, layout, the tiles Quillrush must show, words found).
# Easy hides tiles 2, 6 and 9; in the bonus row every lettered tile is used once.
SCAN_CASES = {
    'scan': (LETTERS, 'regular', LETTERS, FOUND),
    'scan-easy': ('JOYFULBACK', 'easy', 'JO FUL AC ', 1),      # ful (3 4 5)
    'scan-row': ('ABCDEFGHIJ', 'row', 'ABCDEFGHIJ', 1),       # jihgfedcba
}
SCAN_WORDS = DICTIONARY + ['ful', 'jihgfedcba']


def run(args, workdir):
    letters, layout, shown, found = SCAN_CASES[args.case]
    query = board_query(args, {'letters': letters, 'layout': layout, 'row': 1, 'seconds': 600})
    with pb.Browser(pb.board_url(query), **browser_options(args)) as browser, \
            Quillrush(args.program, workdir, words=SCAN_WORDS) as app:
        pb.wait_until_drawn(browser, args.checker, workdir, layout)
        apply_zoom(args, browser, workdir, layout)
        before_press = press_scan_solve(app)
        tiles = app.wait_for(lambda line: line.startswith('tiles '), 'scan after the press')
        expect(tiles == 'tiles ' + '|'.join(shown), f'Quillrush shows {tiles!r}, the board is {letters}')
        # The scan's status texts come before its tiles line.
        counts = [line for line in app.seen[before_press:] if line.startswith('status ') and 'word(s) found' in line]
        expect(counts == [f'status {found} word(s) found'], f'word counts after the press: {counts}')
        print('trace:', *app.seen, sep='\n  ')


def run_autoplay(args, workdir):
    """Autoplay at speed 1: the board logs the dictionary's words in column
    order, each traced on touching tiles and accepted."""
    expected = [{'event': 'word', 'word': 'CAT', 'tiles': [0, 1, 2], 'accepted': True},
                {'event': 'word', 'word': 'DOG', 'tiles': [4, 5, 6], 'accepted': True},
                {'event': 'word', 'word': 'TOG', 'tiles': [2, 5, 6], 'accepted': True}]
    with pb.LogServer() as log:
        query = board_query(args, {'letters': LETTERS, 'layout': 'regular', 'seconds': 600, 'log': log.url})
        with pb.Browser(pb.board_url(query), **browser_options(args)) as browser, \
                Quillrush(args.program, workdir, settings='[SPEED]\nPlaySpeed:=1\n'
                          '[AUTO-PLAY]\nAlwaysPlayAgain:=0\n') as app:
            expect(log.wait_for('round', timeout=30) is not None, 'no round event')
            pb.wait_until_drawn(browser, args.checker, workdir, 'regular')
            apply_zoom(args, browser, workdir, 'regular')
            zoomed_width = marker_width(browser, workdir)
            press_scan_solve(app, button_id=1034)
            words = []
            for _ in range(len(expected) + 1):
                event = log.wait_for('word', timeout=20)
                expect(event is not None, f'only {len(words)} words logged: {words}')
                words.append(event)
            # After the last column the first word comes again.
            # A lost or stray press shows in the page's tile events beside the clicks Quillrush traced.
            expect(words == expected + expected[:1],
                   f'words logged: {words}\nboard events: {log.received}\ntrace: {app.seen}')
            click_button(app, 1034)
            app.wait_for(lambda line: line == 'autoplay off', 'the Stop press', timeout=10)
            # The clicks brought the browser to the front for longer than the
            # zoom-reset chord waits; a zoom that reads keeps its size.
            expect(marker_width(browser, workdir) == zoomed_width,
                   f'the page zoom changed: marker {zoomed_width} wide, now {marker_width(browser, workdir)}')
            print('words:', *words, sep='\n  ')


def autoplay_settings(play_again):
    return f'[SPEED]\nPlaySpeed:=1\n[AUTO-PLAY]\nAlwaysPlayAgain:={1 if play_again else 0}\n'


def click_button(app, button_id):
    """A real click on one of Quillrush's play buttons (after press_scan_solve placed the window)."""
    line = next(line for line in app.seen if line.startswith(f'button {button_id} '))
    x, y = (int(v) for v in line.split()[2:4])
    subprocess.run(['xdotool', 'mousemove', '--window', str(app.window()), str(x), str(y), 'click', '1'],
                   check=True, capture_output=True, timeout=10)


def run_autoplay_round(args, workdir):
    """A short round with an OK box: auto-play presses OK, and Play Again at the round's end."""
    with pb.LogServer() as log:
        query = board_query(args, {'letters': LETTERS, 'layout': 'regular', 'seconds': 6, 'ok': 3, 'log': log.url})
        with pb.Browser(pb.board_url(query), **browser_options(args)) as browser, \
                Quillrush(args.program, workdir, settings=autoplay_settings(True)) as app:
            expect(log.wait_for('round', timeout=30) is not None, 'no round event')
            pb.wait_until_drawn(browser, args.checker, workdir, 'regular')
            apply_zoom(args, browser, workdir, 'regular')
            press_scan_solve(app, button_id=1034)
            expect(log.wait_for('ok', timeout=30) is not None, f'the OK box was not pressed: {log.received}')
            expect(log.wait_for('playagain', timeout=30) is not None, f'Play Again was not pressed: {log.received}')
            event = log.wait_for('round', timeout=30)
            expect(event is not None, f'no second round: {log.received}')
            print('events:', *log.received, sep='\n  ')


def run_autoplay_no_play_again(args, workdir):
    """With AlwaysPlayAgain off the round's end is left alone."""
    with pb.LogServer() as log:
        query = {'letters': LETTERS, 'layout': 'regular', 'seconds': 3, 'log': log.url}
        with pb.Browser(pb.board_url(query), size=(1000, 750), position=(40, 30)) as browser, \
                Quillrush(args.program, workdir, settings=autoplay_settings(False)) as app:
            expect(log.wait_for('round', timeout=30) is not None, 'no round event')
            pb.wait_until_drawn(browser, args.checker, workdir, 'regular')
            press_scan_solve(app, button_id=1034)
            # The results box shows: auto-play keeps ticking, with no letters to read
            # (and no bonus round: that is the single-row board's alone).
            app.wait_for(lambda line: line == f'status {UNREADABLE}', 'a tick on the results box', timeout=30)
            app.wait_for(lambda line: line == f'status {UNREADABLE}', 'a second such tick', timeout=10)
            expect(f'status {BONUS_ROUND}' not in app.seen, f'a three-row board called a bonus round: {app.seen}')
            expect(all(e.get('event') != 'playagain' for e in log.received), f'Play Again pressed: {log.received}')
            for _ in range(1000):
                event = log.next(timeout=0.5)
                if event is None:
                    break
                expect(event.get('event') != 'playagain', f'Play Again pressed: {log.received}')


class ClickWitness:
    """e2e_click_witness: a window over a part of the screen that reports every click on it; stopped by pid."""

    def __init__(self, program, rect):
        self.program, self.rect = program, rect
        self.lines = queue.Queue()

    def __enter__(self):
        self.process = subprocess.Popen([self.program, *map(str, self.rect)], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        threading.Thread(target=lambda: [self.lines.put(line.strip()) for line in self.process.stdout],
                         daemon=True).start()
        expect(self.next(10) == 'ready', 'the click witness did not map its window')
        return self

    def __exit__(self, *exc):
        pb.stop_process(self.process)

    def next(self, timeout):
        try:
            return self.lines.get(timeout=timeout)
        except queue.Empty:
            return None

    def presses(self):
        found = []
        while (line := self.next(0)) is not None:
            found.append(line)
        return found


def run_autoplay_browser_closed(args, workdir):
    """Chromium closed during auto-play: Quillrush says so, keeps running,
    clicks nothing where the board was, and Stop still works."""
    board_rect = (40, 30, 1000, 750)
    with pb.LogServer() as log:
        query = {'letters': LETTERS, 'layout': 'regular', 'seconds': 600, 'log': log.url}
        with pb.Browser(pb.board_url(query), size=board_rect[2:], position=board_rect[:2]) as browser, \
                Quillrush(args.program, workdir, settings=autoplay_settings(True)) as app:
            expect(log.wait_for('round', timeout=30) is not None, 'no round event')
            pb.wait_until_drawn(browser, args.checker, workdir, 'regular')
            press_scan_solve(app, button_id=1034)
            app.wait_for(lambda line: line == 'autoplay on', 'the Autoplay press')
            expect(log.wait_for('word', timeout=20) is not None, 'no word played')
            browser.stop()
            app.wait_for(lambda line: line == 'status Game Window not found', 'the lost game reported', timeout=20)
            # Where the board was: auto-play keeps ticking and must click nothing there.
            with ClickWitness(args.witness, board_rect) as witness:
                for n in range(3):
                    app.wait_for(lambda line: line == 'status Game Window not found', f'lost-game tick {n + 1}',
                                 timeout=20)
                expect(app.process.poll() is None, 'Quillrush ended')
                # Stop: the press locates no game, so auto-play ends and Quillrush keeps running.
                click_button(app, 1034)
                app.wait_for(lambda line: line == 'autoplay off', 'the Stop press', timeout=10)
                expect(witness.presses() == [], f'clicks where the board was: {witness.presses()}')
                # The witness does see a click there.
                subprocess.run(['xdotool', 'mousemove', '100', '100', 'click', '1'], check=True,
                               capture_output=True, timeout=10)
                line = witness.next(10)
                expect(line == 'press 60 70', f'the witness saw {line!r} for a click at (100, 100)')
            expect(app.process.poll() is None, 'Quillrush ended after Stop')


def run_zoom(args, workdir):
    """The page zoomed to 80 % (too small to read exactly; larger zooms are
    read as they are): the hint timer's scans read no board while Quillrush
    is in front; once the browser is, Quillrush sends it Ctrl+0 and the next
    scans read the board at the normal zoom."""
    with pb.Browser(pb.board_url({'letters': LETTERS, 'layout': 'regular', 'seconds': 600}),
                    size=(1000, 750), position=(40, 30)) as browser:
        normal = pb.wait_until_drawn(browser, args.checker, workdir, 'regular')
        subprocess.run(['xdotool', 'windowactivate', '--sync', str(browser.window())], check=True,
                       capture_output=True, timeout=10)
        for _ in range(2):  # 80 %: a marker that cannot hold an 8 x 6 block
            subprocess.run(['xdotool', 'key', '--window', str(browser.window()), 'ctrl+minus'], check=True,
                           capture_output=True, timeout=10)
        # Below 100 % the marker is smaller than the template: no anchor at all.
        shot = os.path.join(workdir, 'zoomed.bmp')
        zoomed = False
        for _ in pb.deadline_loop(10, 0.3):
            browser.capture(shot)
            if pb.run_checker(args.checker, shot, 'regular')[0] == 2:
                zoomed = True
                break
        expect(zoomed, f'the page did not zoom (marker still at {normal})')

        with Quillrush(args.program, workdir, always_hint=True) as app:
            window = app.window()
            # Quillrush in front: the browser gets no keys however long it waits.
            subprocess.run(['xdotool', 'windowmove', '--sync', str(window), '1300', '40'], check=True,
                           capture_output=True, timeout=10)
            subprocess.run(['xdotool', 'windowactivate', '--sync', str(window)], check=True,
                           capture_output=True, timeout=10)
            app.wait_for(lambda line: line == 'status Searching Completed', 'end of the dictionary load')
            # Each hint scan shows its tiles; three span more than the three
            # seconds the chord waits for. The zoomed tiles are not readable.
            board = 'tiles ' + '|'.join(LETTERS)
            for n in range(3):
                line = app.wait_for(lambda line: line.startswith('tiles '), f'hint scan {n + 1}', timeout=10)
                expect(line != board, f'the zoomed board was read: {app.seen}')

            subprocess.run(['xdotool', 'windowactivate', '--sync', str(browser.window())], check=True,
                           capture_output=True, timeout=10)
            app.wait_for(lambda line: line == board, 'the board after Ctrl+0', timeout=30)
            browser_shot = pb.wait_until_drawn(browser, args.checker, workdir, 'regular')
            expect(browser_shot == normal, f'the page is not at the normal zoom: marker at {browser_shot}')
            print('trace:', *app.seen, sep='\n  ')


def run_native_wayland_browser(args, workdir):
    """The board in a browser that runs natively on Wayland: no X window
    shows it, so Scan+Solve reads nothing, clicks nothing and the status line
    says how to start the browser through X11 instead."""
    expect(os.environ.get('WAYLAND_DISPLAY'), 'this case needs a Wayland session (tests/e2e/run-wayland.sh)')
    with pb.LogServer() as log:
        query = {'letters': LETTERS, 'layout': 'regular', 'seconds': 600, 'log': log.url}
        with pb.Browser(pb.board_url(query), platform='wayland') as browser, \
                Quillrush(args.program, workdir, words=SCAN_WORDS) as app:
            # The page runs: it reports its round over the loopback.
            expect(log.wait_for('round', timeout=30) is not None, 'the native browser showed no board')
            found = subprocess.run(['xdotool', 'search', '--name', pb.WINDOW_TITLE], capture_output=True, text=True,
                                   timeout=10)
            expect(not found.stdout.split(), 'the board has an X window, so the browser is not native')
            before_press = press_scan_solve(app)
            advice = app.wait_for(lambda line: line.startswith('status ') and 'ozone-platform=x11' in line,
                                  'the advice to run the browser through X11')
            expect('MOZ_ENABLE_WAYLAND=0' in advice, f'the advice names no way for Firefox: {advice}')
            expect(not any(line.startswith('tiles ') and any(c.isalpha() for c in line[6:])
                           for line in app.seen[before_press:]), f'letters read from nowhere: {app.seen}')
            while (event := log.next(timeout=0)) is not None:
                expect(event.get('event') == 'round', f'the board got input: {event}')
            expect(browser.process.poll() is None, 'the browser ended')
            print('trace:', *app.seen, sep='\n  ')


def frame_rect(window):
    """The X window's outer rectangle (the window manager's frame included)
    as (left, top, right, bottom); None while it cannot be read."""
    position = pb.window_position(window)
    result = subprocess.run(['xdotool', 'getwindowgeometry', '--shell', str(window)], capture_output=True, text=True,
                            timeout=10)
    values = dict(line.split('=', 1) for line in result.stdout.splitlines() if '=' in line)
    extents = subprocess.run(['xprop', '-id', str(window), '_NET_FRAME_EXTENTS'], capture_output=True, text=True,
                             timeout=10).stdout
    try:
        width, height = int(values['WIDTH']), int(values['HEIGHT'])
        left, right, top, bottom = (int(v) for v in extents.split('=', 1)[1].split(','))
    except (KeyError, ValueError, IndexError):
        return None
    if position is None:
        return None
    x, y = position
    return (x - left, y - top, x + width + right, y + height + bottom)


def rects_overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def run_placement(args, workdir):
    """The first start beside the practice board opened the way scripts/run
    --practice opens it (a normal browser window at the top-left corner, the
    screen's width less 300 pixels wide, at most 1100, and 800 high), with
    nothing moving Quillrush: its window covers no part of the board. Then,
    moved by the player and closed, it opens where it was closed."""
    screen = subprocess.run(['xdpyinfo'], capture_output=True, text=True, timeout=10).stdout
    width, height = (int(v) for v in screen.split('dimensions:', 1)[1].split()[0].split('x'))
    board_width = max(700, min(1100, width - 300))
    query = {'letters': LETTERS, 'layout': 'regular', 'seconds': 600}
    with pb.Browser(pb.board_url(query), size=(board_width, 800), position=(0, 0), app=False) as browser:
        pb.wait_until_drawn(browser, args.checker, workdir, 'regular')
        board = frame_rect(browser.window())
        expect(board is not None, 'the board window has no frame rectangle')
        first_dir = os.path.join(workdir, 'first')
        os.makedirs(first_dir)
        with Quillrush(args.program, first_dir) as app:
            app.wait_for(lambda line: line == 'status Searching Completed', 'end of the dictionary load')
            window = app.window()
            own = None
            # The window manager may show the window a moment before its frame.
            for _ in pb.deadline_loop(10, 0.2):
                own = frame_rect(window)
                if own and own[2] > own[0] and own[0] >= 0:
                    break
            expect(own is not None, 'Quillrush\'s window has no frame rectangle')
            expect(not rects_overlap(own, board), f'Quillrush at {own} covers the board at {board}')
            expect(own[0] >= 0 and own[1] >= 0 and own[2] <= width and own[3] <= height,
                   f'Quillrush off the screen: {own}')
            print('board', board, 'first start', own)
            # The player moves it and closes it through the window manager.
            moved_to = (board[2] - 200, 300)
            pb.move_window(window, *moved_to)
            for _ in pb.deadline_loop(10, 0.2):
                moved = frame_rect(window)
                if moved and moved[0] != own[0]:
                    break
            expect(moved and moved[0] != own[0], f'Quillrush did not move from {own}')
            subprocess.run(['xdotool', 'windowactivate', '--sync', str(window), 'key', '--clearmodifiers', 'alt+F4'],
                           check=True, capture_output=True, timeout=10)
            app.process.wait(timeout=20)
        again_dir = os.path.join(workdir, 'again')
        os.makedirs(again_dir)
        restarted = Quillrush(args.program, again_dir)
        # The settings the closed one wrote, and nothing else, carry its place.
        shutil.copy2(os.path.join(app.dir, 'Glyphmoor.ini'), os.path.join(restarted.dir, 'Glyphmoor.ini'))
        with restarted:
            window = restarted.window()
            again = None
            for _ in pb.deadline_loop(10, 0.2):
                again = frame_rect(window)
                if again and again[:2] == moved[:2]:
                    break
            expect(again and again[:2] == moved[:2], f'Quillrush opened at {again}, was closed at {moved}')
            print('closed at', moved, 'opened again at', again)


CASES = {'scan': None, 'scan-easy': None, 'scan-row': None, 'autoplay': None, 'autoplay-round': run_autoplay_round,
         'autoplay-no-play-again': run_autoplay_no_play_again, 'autoplay-browser-closed': run_autoplay_browser_closed,
         'zoom': run_zoom, 'wayland-native-browser': run_native_wayland_browser,
         'placement': run_placement}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--program', required=True)
    parser.add_argument('--checker', required=True)
    parser.add_argument('--witness', required=True, help='e2e_click_witness')
    parser.add_argument('--case', choices=sorted(CASES), default='scan')
    parser.add_argument('--scale', type=float, default=1, help="Chromium's display scale (scan and autoplay cases)")
    parser.add_argument('--zoom', type=int, default=100, choices=[100, *pb.ZOOM_UP], help='page zoom in percent')
    parser.add_argument('--drawing', choices=['pixelated', 'smooth'], default='pixelated')
    args = parser.parse_args()
    if not os.environ.get('DISPLAY'):
        print('skipped: no DISPLAY (run through tests/e2e/run-e2e.sh)')
        return SKIP
    with tempfile.TemporaryDirectory(prefix='quillrush-e2e-') as workdir:
        try:
            CASES.update({name: run for name in SCAN_CASES}, autoplay=run_autoplay)
            CASES[args.case](args, workdir)
        except (Failed, pb.BoardError) as error:
            print(f'FAILED: {error}')
            return 1
    print('passed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
