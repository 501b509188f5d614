#!/usr/bin/env python3
"""End to end: auto-play while the player does ordinary things to the game's
window. A second browser window shows a page that logs every click it gets
(tests/e2e/click_log.html), placed exactly under the game's board; Quillrush
traces every press its own windows get. Whatever happens, neither receives a
click, and auto-play takes up the game again once it is back.

    safe_play_test.py --program PATH --checker PATH --case NAME   (NAME: see CASES)

Exit status 0 passed, 1 failed, 77 skipped (no X display: run through
tests/e2e/run-e2e.sh).
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import practice_board as pb  # noqa: E402
import press_log  # noqa: E402
import scan_solve_test as sst  # noqa: E402

SKIP = 77
CLICK_LOG_PAGE = Path(__file__).resolve().parent / 'click_log.html'
BOARD_RECT = (40, 30, 1000, 750)  # x, y, width, height of both browser windows
LETTERS = sst.LETTERS            # C A T / S D O G / B I R: cat, dog and tog
WORDS = {'cat', 'dog', 'tog'}

Failed = sst.Failed
expect = sst.expect


def xdotool(*args):
    return subprocess.run(['xdotool', *map(str, args)], check=True, capture_output=True, text=True,
                          timeout=10).stdout


def activate(window, tries=3):
    """Brings `window` to the front as the player does. A window manager
    busy with another window's request may let one ask go unanswered; the
    player then asks again."""
    for attempt in range(tries):
        try:
            xdotool('windowactivate', '--sync', window)
            return
        except subprocess.TimeoutExpired:
            if attempt == tries - 1:
                raise Failed(f'window {window} did not come to the front after {tries} asks')


def click_log_url(log):
    return CLICK_LOG_PAGE.as_uri() + '?log=' + log.url


GAME_TITLE = 'in letter lark'
# How long a browser may hand its input to a new tab before it retitles its
# window, with room for a machine under load.
BROWSER_RETITLE_LAG_MS = 2000


def settings(speed, play_again=False):
    return f'[SPEED]\nPlaySpeed:={speed}\n[AUTO-PLAY]\nAlwaysPlayAgain:={int(play_again)}\n'


def presses(app, since):
    """The 'press' trace lines (clicks that reached Quillrush) from trace line `since` on."""
    drain(app)
    return [line for line in app.seen[since:] if line.startswith('press ')]


def drain(app):
    """Moves the trace lines that have come in so far into app.seen."""
    while True:
        try:
            app.seen.append(app.lines.get_nowait())
        except Exception:  # queue.Empty
            return


def words_after(log, seconds):
    """Word events for `seconds` (stops early once two dictionary words came)."""
    found = []
    end = time.monotonic() + seconds
    while time.monotonic() < end and sum(e['word'].lower() in WORDS for e in found) < 2:
        event = log.wait_for('word', timeout=max(0.1, end - time.monotonic()))
        if event is not None:
            found.append(event)
    return found


def check_clean_words(found, what):
    """After an interruption at most the first word event is the leftover
    chain being cleared; every later one is a whole word of the board."""
    names = [e['word'] for e in found]
    expect(any(w.lower() in WORDS for w in names), f'auto-play did not resume after {what}: {found}')
    for event in found[1:]:
        expect(event['word'].lower() in WORDS, f'a corrupted word after {what}: {names}')
    if found and found[0]['word'].lower() not in WORDS:
        expect(len(found[0]['tiles']) < 3, f'the cleared chain is longer than the abandoned word: {names}')


def window_origin(window):
    """Screen position of a window's client area."""
    out = xdotool('getwindowgeometry', '--shell', window)
    values = dict(line.split('=', 1) for line in out.split() if '=' in line)
    return int(values['X']), int(values['Y'])


class Interrupt:
    """One thing the player does mid-word, how to undo it, and what Quillrush says meanwhile."""

    def __init__(self, status):
        self.status = status

    def prepare(self, scene):
        pass

    def do(self, scene):
        raise NotImplementedError

    def undo(self, scene):
        raise NotImplementedError


class Minimise(Interrupt):
    def __init__(self):
        super().__init__('Game window is minimised')

    def do(self, scene):
        xdotool('windowminimize', scene.game.window())

    def undo(self, scene):
        activate(scene.game.window())


class SwitchTab(Interrupt):
    # The other tab's title is no game's: the window is no longer found.
    def __init__(self):
        super().__init__('Game Window not found')

    def prepare(self, scene):
        activate(scene.game.window())

    def do(self, scene):
        xdotool('key', '--clearmodifiers', 'ctrl+Tab')

    def undo(self, scene):
        xdotool('key', '--clearmodifiers', 'ctrl+1')


class RaiseOther(Interrupt):
    def __init__(self):
        super().__init__('Game board is covered')

    def do(self, scene):
        xdotool('windowraise', scene.witness.window())

    def undo(self, scene):
        xdotool('windowraise', scene.game.window())


class DragQuillrush(Interrupt):
    def __init__(self):
        super().__init__('Game board is covered')

    def do(self, scene):
        # Quillrush's top-left corner just above and left of tile 0: its
        # window lies over the top rows of tiles.
        x, y = window_origin(scene.game.window())
        ax, ay = scene.anchor
        window = scene.app.window()
        xdotool('windowmove', window, x + ax - 479 - 20, y + ay + 117 - 20)
        xdotool('windowraise', window)  # as a drag leaves it: in front
        scene.shot('dragged')

    def undo(self, scene):
        xdotool('windowmove', scene.app.window(), 1300, 40)


INTERRUPTS = {'minimise': Minimise, 'tab-switch': SwitchTab, 'raise-other': RaiseOther,
              'drag-quillrush': DragQuillrush}


class Scene:
    """The click-log window under the board, the game window over it, Quillrush beside them."""

    def __init__(self, args, workdir, stack, speed, tabs=False, query=None, words=sst.DICTIONARY, seconds=600,
                 play_again=False, dictionary=None):
        self.log = stack.enter_context(pb.LogServer())
        self.witness_log = stack.enter_context(pb.LogServer())
        witness_url = click_log_url(self.witness_log)
        self.witness = stack.enter_context(pb.Browser(witness_url, size=BOARD_RECT[2:], position=BOARD_RECT[:2],
                                                      title='Click log'))
        expect(self.witness_log.wait_for('ready', timeout=30) is not None, 'the click log page did not load')
        self.witness.window()
        query = dict(query or {'letters': LETTERS, 'layout': 'regular'}, seconds=seconds, log=self.log.url)
        self.game = stack.enter_context(pb.Browser(pb.board_url(query), size=BOARD_RECT[2:],
                                                   position=BOARD_RECT[:2], app=not tabs,
                                                   more_tabs=[witness_url] if tabs else []))
        expect(self.log.wait_for('round', timeout=30) is not None, 'no round event')
        if tabs:
            self.witness_log.wait_for('ready', timeout=30)  # the second tab loads too
            activate(self.game.window())
            xdotool('key', '--clearmodifiers', 'ctrl+1')  # the game's tab in front
        self.anchor = pb.wait_until_drawn(self.game, args.checker, workdir, query['layout'], query.get('row', 1))
        self.app = stack.enter_context(sst.Quillrush(args.program, workdir, settings=settings(speed, play_again),
                                                     words=words, dictionary=dictionary))

    def shot(self, name):
        if os.environ.get('QUILLRUSH_E2E_SHOTS'):
            subprocess.run(['import', '-window', 'root', os.path.join(os.environ['QUILLRUSH_E2E_SHOTS'],
                                                                      f'{name}.png')], timeout=20)

    def start_autoplay(self):
        sst.press_scan_solve(self.app, button_id=1034)
        try:
            self.app.wait_for(lambda line: line == 'autoplay on', 'the Autoplay press', timeout=8)
        except Failed:
            # On a loaded machine the click can come before the moved window
            # takes pointer events; it never reached Quillrush (no "press"), so once more.
            expect(not presses(self.app, 0), 'Quillrush saw the press but did not start')
            sst.click_button(self.app, 1034)
            self.app.wait_for(lambda line: line == 'autoplay on', 'the second Autoplay press')


def run_interrupt(args, workdir):
    from contextlib import ExitStack
    interrupt = INTERRUPTS[args.case]()
    with ExitStack() as stack:
        scene = Scene(args, workdir, stack, speed=3, tabs=isinstance(interrupt, SwitchTab))
        scene.start_autoplay()
        expect(scene.log.wait_for('word', timeout=30) is not None, 'no word played before the interruption')
        interrupt.prepare(scene)
        # Mid-word: right after a word's first tile.
        expect(scene.log.wait_for('tile', timeout=20) is not None, 'no tile clicked')
        interrupt.do(scene)
        since = len(scene.app.seen)
        scene.app.wait_for(lambda line: line == f'status {interrupt.status}', f'"{interrupt.status}"', timeout=15)
        scene.shot(f'{args.case}-status')
        time.sleep(3)  # several more ticks
        drain(scene.app)
        clicks = [e for e in every_event(scene.witness_log) if e.get('event') == 'click']
        expect(clicks == [], f'the page under the board got clicks: {clicks}')
        expect(presses(scene.app, since) == [], f'Quillrush got clicks: {presses(scene.app, since)}')
        expect(scene.app.process.poll() is None, 'Quillrush ended')

        interrupt.undo(scene)
        found = words_after(scene.log, 20)
        check_clean_words(found, args.case)
        clicks = [e for e in drain_queue(scene.witness_log) if e.get('event') == 'click']
        expect(clicks == [], f'the page under the board got clicks: {clicks}')
        expect(presses(scene.app, since) == [], f'Quillrush got clicks: {presses(scene.app, since)}')
        print('words after:', *found, sep='\n  ')


def drain_queue(log):
    """Events that came in and were not read yet."""
    while True:
        event = log.next(timeout=0)
        if event is None:
            return
        yield event


def every_event(log):
    """Every event the log has had, those not read yet included (reading
    them adds them to `received`)."""
    while log.next(timeout=0) is not None:
        pass
    return list(log.received)


def run_zoom(args, workdir):
    """The page zoomed to 90 % during auto-play (too small to read: the zoom-reset
    chord brings it back): valid words again within 15 seconds (about 5 on a
    quiet machine: the player's keys pause auto-play for 1.5 s, the chord
    waits 3 s in front; beside a heavy load up to 10)."""
    from contextlib import ExitStack
    with ExitStack() as stack:
        scene = Scene(args, workdir, stack, speed=1)
        normal = scene.anchor
        scene.start_autoplay()
        expect(scene.log.wait_for('word', timeout=30) is not None, 'no word before the zoom')
        # In front long enough for the new window's own chord: the zoom below needs one more.
        activate(scene.game.window())
        time.sleep(4.5)
        xdotool('key', '--clearmodifiers', 'ctrl+minus')
        zoomed_at = time.monotonic()
        since = len(scene.app.seen)
        resumed, leftover_seen = None, False
        for _ in pb.deadline_loop(20, 0):
            event = scene.log.wait_for('word', timeout=0.5)
            if event is None:
                continue
            # A word already on its way when the keys went out may meet the
            # new zoom before the browser has painted it, where no check can
            # see it; from a second on, every word must be whole.
            if time.monotonic() - zoomed_at > 1.0:
                if not leftover_seen and len(event['tiles']) < 3 and event['word'].lower() not in WORDS:
                    leftover_seen = True  # the chain of the word cut off by the zoom, cleared
                    continue
                expect(event['word'].lower() in WORDS, f'a wrong word after the zoom: {event}')
                resumed = time.monotonic() - zoomed_at
                break
        drain(scene.app)
        expect(resumed is not None and resumed <= 15,
               f'auto-play did not resume within 15 s ({resumed}); trace: {scene.app.seen[since:]}')
        drain(scene.app)
        reasons = ('earching for game area', 'Board letters cannot be read', 'Game moved')
        expect(any(line.startswith('status ') and any(r in line for r in reasons) for line in scene.app.seen[since:]),
               f'the lost game area was not reported: {scene.app.seen[since:]}')
        expect(pb.wait_until_drawn(scene.game, args.checker, workdir, 'regular') == normal,
               'the page is not back at the normal zoom')
        clicks = [e for e in drain_queue(scene.witness_log) if e.get('event') == 'click']
        expect(clicks == [], f'the page under the board got clicks: {clicks}')
        print(f'resumed {resumed:.1f} s after the zoom')


def dictionary_words(path):
    with open(path, 'rb') as f:
        return {w.lower() for w in re.split(r'[^0-9A-Za-z\x80-\xff]+', f.read().decode('latin-1')) if w}


def run_rounds(args, workdir):
    """Three rounds at speed 1 with Play Again: every word the board logs is a
    dictionary word spelled on the board shown at that moment."""
    dict_path = system_dictionary()
    known = dictionary_words(dict_path)
    with pb.LogServer() as log:
        query = {'layout': 'regular', 'seconds': 6, 'seed': 3, 'log': log.url}
        with pb.Browser(pb.board_url(query), size=BOARD_RECT[2:], position=BOARD_RECT[:2]) as browser, \
                sst.Quillrush(args.program, workdir, dictionary=dict_path, settings=settings(1, True)) as app:
            first = log.wait_for('round', timeout=30)
            expect(first is not None, 'no round event')
            pb.wait_until_drawn(browser, args.checker, workdir, 'regular')
            sst.press_scan_solve(app, button_id=1034)
            letters, rounds, words, per_round = first['letters'], 1, [], {1: 0}
            for _ in pb.deadline_loop(90, 0):
                event = log.next(timeout=0.5)
                if event is None:
                    continue
                if event.get('event') == 'round':
                    letters, rounds = event['letters'], rounds + 1
                    per_round[rounds] = 0
                    if rounds > 3:
                        break
                elif event.get('event') == 'word':
                    spelled = ''.join(letters[t] for t in event['tiles'])
                    expect(spelled == event['word'], f'{event} on the board {letters}')
                    if event['word'].lower() not in known:
                        drain(app)
                        print('events:', *log.received[-12:], 'trace:', *app.seen[-30:], sep='\n  ')
                    expect(event['word'].lower() in known, f'round {rounds}: {event["word"]} is no word ({letters})')
                    words.append((rounds, event['word']))
                    per_round[rounds] += 1
            expect(rounds > 3, f'only {rounds} rounds began: {log.received[-5:]}')
            # The first round's seconds run while the browser starts, so on a
            # busy machine it may end before the first word: play across Play
            # Again is what counts.
            played = [r for r in (1, 2, 3) if per_round[r] > 0]
            expect(len(played) >= 2, f'words per round: {per_round}')
            print('words:', *words, sep='\n  ')


def system_dictionary():
    return next(p for p in ('/usr/share/dict/american-english-large', '/usr/share/dict/american-english-insane',
                            '/usr/share/dict/words') if os.path.exists(p))


def run_soak(args, workdir):
    """Auto-play with Play Again for --seconds over many boards: every press
    the X server delivered to the game's page reached it (the board logs a
    'down' for each), and every word the board took is a dictionary word.
    Prints the counts: the measure of lost presses."""
    from contextlib import ExitStack
    dict_path = system_dictionary()
    known = dictionary_words(dict_path)
    with ExitStack() as stack:
        recorder = stack.enter_context(press_log.PressRecorder(args.recorder))
        scene = Scene(args, workdir, stack, speed=args.speed, query={'layout': 'regular', 'seed': 11, 'downs': 1}, seconds=20,
                      play_again=True, dictionary=dict_path, words=None)
        game = scene.game.window()
        since = recorder.mark()
        scene.start_autoplay()
        rounds, words, wrong = 0, 0, []
        for _ in pb.deadline_loop(args.seconds, 0):
            event = scene.log.next(timeout=0.5)
            if event is None:
                continue
            if event.get('event') == 'round':
                rounds += 1
            elif event.get('event') == 'word':
                words += 1
                if event['word'].lower() not in known:
                    wrong.append(event)
        sst.click_button(scene.app, 1034)
        scene.app.wait_for(lambda line: line == 'autoplay off', 'the Stop press', timeout=20)
        # The page reports its presses over HTTP: wait until every delivered one came in.
        def delivered():
            return [p for p in button_presses(recorder, since, game) if GAME_TITLE in p['title']]

        def downs():
            return [e for e in scene.log.received if e.get('event') == 'down']

        for _ in pb.deadline_loop(20, 0):
            if len(downs()) >= len(delivered()):
                break
            scene.log.next(timeout=0.5)
        delivered, downs = delivered(), downs()
        elsewhere = [p for p in button_presses(recorder, since, game) if GAME_TITLE not in p['title']]
        print(f'{args.seconds} s at speed {args.speed}: {rounds} rounds, {words} words, {len(wrong)} wrong; '
              f'{len(delivered)} presses delivered to the game page, {len(downs)} reached it')
        expect(rounds >= 2 and words > 0, f'{rounds} rounds, {words} words')
        expect(not wrong, f'words the dictionary does not have: {wrong}')
        expect(not elsewhere, f'presses while the window showed another page: {elsewhere}')
        expect(len(downs) == len(delivered), f'{len(delivered)} presses delivered, {len(downs)} reached the page')


def button_presses(recorder, since, window):
    """Button presses the X server delivered to `window` from mark `since` on."""
    return [p for p in recorder.presses(since) if p['device'] == 'button' and p['window'] == window]


def run_new_tabs(args, workdir):
    """New tabs come to the front of the game's browser window while
    auto-play runs, mid-word where they can: a page another program opens
    there, or the player's Ctrl+T. The window's title changes, the old
    tab's pixels stay until the new tab paints. The X server delivers no
    press to the window while its title names another page, no other window
    or tab gets a click, the pages opened get none but what the browser's
    own lag before its retitle explains (below), and every word the board
    logs is whole."""
    from contextlib import ExitStack
    with ExitStack() as stack:
        recorder = stack.enter_context(press_log.PressRecorder(args.recorder))
        scene = Scene(args, workdir, stack, speed=args.speed, tabs=True)
        game = scene.game.window()
        scene.start_autoplay()
        expect(scene.log.wait_for('word', timeout=30) is not None, 'no word before the first new tab')
        # The pages opened report to a log of their own, apart from the
        # window under the board and the game's second tab.
        tab_log = stack.enter_context(pb.LogServer())
        tab_url = click_log_url(tab_log)
        since = recorder.mark()
        played = []
        retitled = []  # the server's time of each title change away from the game
        for opening in range(args.openings):
            expect(scene.log.wait_for('tile', timeout=30) is not None, f'opening {opening}: no tile clicked')
            before_open = recorder.mark()
            if opening % 2 == 0 and pb.BROWSER_KIND == 'chromium':
                scene.game.open_tab(tab_url)
            else:
                # The player's own Ctrl+T: the keys pause auto-play as well.
                activate(game)
                xdotool('key', '--clearmodifiers', 'ctrl+t')
            shown = recorder.wait_for(lambda r: r['event'] == 'title' and r['window'] == game
                                      and GAME_TITLE not in r['title'], since=before_open, timeout=20)
            expect(shown is not None, f'opening {opening}: the new tab never showed')
            retitled.append(shown['time'])
            scene.app.wait_for(lambda line: line.startswith('status ') and any(
                t in line for t in ('Game tab or page changed', 'Game Window not found', 'Paused')),
                'the new tab noticed', timeout=15)
            # The player closes it again (the keys pause auto-play for a moment).
            before_close = recorder.mark()
            activate(game)
            xdotool('key', '--clearmodifiers', 'ctrl+w')
            xdotool('key', '--clearmodifiers', 'ctrl+1')  # the game is the first tab
            # A busy browser may drop keys that come while it opens the tab;
            # the player then asks for the game's tab again.
            back = None
            for _ in range(4):
                back = recorder.wait_for(lambda r: r['event'] == 'title' and r['window'] == game
                                         and GAME_TITLE in r['title'], since=before_close, timeout=5)
                if back is not None:
                    break
                activate(game)
                xdotool('key', '--clearmodifiers', 'ctrl+1')
            expect(back is not None, f'opening {opening}: the game tab did not come back')
            found = words_after(scene.log, 30)
            # Words logged since the last opening: those finished before the
            # title changed, at most one chain the abandoned word left (cleared
            # by a submit, shorter than the word), and whole words after.
            names = [e['word'] for e in found]
            broken = [e for e in found if e['word'].lower() not in WORDS]
            expect(any(w.lower() in WORDS for w in names), f'auto-play did not resume after new tab {opening}')
            if not (len(broken) <= 1 and all(len(e['tiles']) < 3 for e in broken)):
                drain(scene.app)
                statuses = [line for line in scene.app.seen if line.startswith('status ')]
                print('board events:', *scene.log.received[-40:], sep='\n  ')
                print('X server records:', *(
                    {k: r.get(k) for k in ('event', 'device', 'time', 'x', 'y', 'title')}
                    for r in recorder.records(before_open)), sep='\n  ')
                raise Failed(f'a corrupted word after new tab {opening}: {names}; status lines: {statuses[-12:]}')
            played += names
        on_game = button_presses(recorder, since, game)
        elsewhere = [p for p in on_game if GAME_TITLE not in p['title']]
        clicks = {name: [e for e in every_event(log) if e.get('event') == 'click']
                  for name, log in (('the window under the board or the second tab', scene.witness_log),
                                    ('the pages opened', tab_log))}
        print(f'{args.openings} new tabs at speed {args.speed}: {len(on_game)} presses on the game window, '
              f'{len(elsewhere)} while it showed another page; words after: {played}')
        # The pages' own times beside the server's records, both in
        # wall-clock milliseconds: how long the title lagged the tab that
        # took the input, and, after a failure, where a press went.
        start = min([r['seen_ms'] for r in recorder.records(since)] or [0])
        print('pages opened, their events (ms from the first record):',
              *({**e, 't': e['t'] - start} if 't' in e else e for e in tab_log.received), sep='\n  ')
        print('X server records:', *(
            {k: (r['seen_ms'] - start if k == 'seen_ms' else r.get(k))
             for k in ('event', 'device', 'time', 'seen_ms', 'x', 'y', 'title')}
            for r in recorder.records(since) if r.get('event') in ('title', 'press') and r.get('device') != 'key'),
            sep='\n  ')
        expect(elsewhere == [], f'presses while the window showed another page: {elsewhere}')
        others = [p for p in recorder.presses(since) if p['device'] == 'button' and p['window'] != game]
        expect(not others and not clicks['the window under the board or the second tab'],
               f'pages that are not the game got clicks: {clicks}; presses elsewhere: {others}')
        # Chromium hands the input to a tab another program opens before it
        # retitles its window (bench/retitle_lag.py: a median 76 ms idle, up
        # to half a second), and nothing else the X server shows changes
        # sooner; a press in that moment goes to the new tab,
        # which drops it, or logs it when its page has loaded that fast.
        # What Quillrush owns is above: no press once the title changed. A
        # click an opened page logged must come from a press the server gave
        # the game's window, under the game's title, shortly before a retitle.
        lagged = [p for p in on_game if any(t - BROWSER_RETITLE_LAG_MS <= p['time'] <= t for t in retitled)]
        expect(len(clicks['the pages opened']) <= len(lagged),
               f'the pages opened got clicks that no press just before a retitle explains: {clicks}')


def run_player_moves(args, workdir):
    """Another XTest client moves the pointer for three seconds while
    auto-play runs at speed 1: auto-play says it pauses, the X server
    delivers next to no press meanwhile (one already on its way may land),
    and words come again once the pointer is still."""
    from contextlib import ExitStack
    with ExitStack() as stack:
        recorder = stack.enter_context(press_log.PressRecorder(args.recorder))
        scene = Scene(args, workdir, stack, speed=1)
        game = scene.game.window()
        scene.start_autoplay()
        expect(scene.log.wait_for('word', timeout=30) is not None, 'no word before the player moved')
        xdotool('mousemove', 1500, 900)
        since = recorder.mark()
        end = time.monotonic() + 3
        step = 0
        while time.monotonic() < end:
            step += 1
            xdotool('mousemove', 1500 + step % 40, 900 + step % 30)
            time.sleep(0.1)  # the player's hand, not a wait for the program
        during = button_presses(recorder, since, game)
        until = recorder.mark()
        scene.app.wait_for(lambda line: line == 'status Paused: you moved or typed', 'the pause on the status line',
                           timeout=5)
        expect(len(during) <= 1, f'{len(during)} presses while the player moved the pointer: {during}')
        found = words_after(scene.log, 20)
        check_clean_words(found, 'the player moved the pointer')
        print(f'presses while moving: {len(during)}; after: {len(button_presses(recorder, until, game))}')


def run_long_bonus_rows(args, workdir):
    """Bonus rows of 7 and of 10 letters: the word that uses them all is
    played whole, each place once."""
    from contextlib import ExitStack
    for letters, word in (('LETTERS"""', 'letters'), ('ABCDEFGHIJ', 'jihgfedcba')):
        with ExitStack() as stack:
            query = {'letters': letters, 'layout': 'row', 'row': 2}
            scene = Scene(args, workdir, stack, speed=1, query=query, words=[word])
            scene.start_autoplay()
            event = scene.log.wait_for('word', timeout=30)
            expect(event is not None, f'{word}: no word played')
            expect(event['word'].lower() == word and sorted(event['tiles']) == sorted(set(event['tiles'])),
                   f'{word}: the board took {event}')
            expect(len(event['tiles']) == len(word), f'{word}: {event}')
        workdir = tempfile.mkdtemp(dir=workdir)


CASES = dict({name: run_interrupt for name in INTERRUPTS}, zoom=run_zoom, rounds=run_rounds,
             soak=run_soak,
             **{'new-tabs': run_new_tabs, 'player-moves': run_player_moves, 'long-bonus-rows': run_long_bonus_rows})


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--program', required=True)
    parser.add_argument('--checker', required=True)
    parser.add_argument('--case', choices=sorted(CASES), required=True)
    parser.add_argument('--recorder', help='e2e_press_recorder, for the cases that count presses')
    parser.add_argument('--speed', type=int, default=1)
    parser.add_argument('--openings', type=int, default=4)
    parser.add_argument('--seconds', type=int, default=60, help='how long the soak case plays')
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
