#!/usr/bin/env python3
"""End to end through the desktop portal: the practice board in a Chromium
that runs natively on Wayland (no X window shows it), Quillrush with its
portal desktop (QUILLRUSH_DESKTOP=portal) beside it, under headless mutter
with the GNOME portal. The portal's consent dialogs are answered the way a
player would, by clicks that go through mutter's own remote-desktop
interface (mutter_driver); nothing else of the test reaches the portal.

    portal_test.py --program PATH --checker PATH --driver PATH --case NAME   (NAME: see CASES)
                   [--scale S --layout logical|physical] [--browser chromium|firefox]

Run it through tests/e2e/run-wayland.sh mutter-portal, with the same
--scale and --layout there (the test checks that mutter reports them). The
places below are a 1920 x 1300 desktop's at scale 1; at another scale they
are the same places of the same desktop: in mutter's logical layout the
windows keep them and the monitor's pixels are `scale` times as many, in
the physical layout (integer scales) Wayland windows are drawn `scale`
times as large and everything, X windows too, is placed in physical pixels.
On a desktop of another size (run-wayland.sh --desktop) the places keep
where they lie from its centre, where mutter puts the browser and GNOME its
dialogs; Quillrush goes to its right edge, the browser's window is
narrowed to leave it room. The browser follows the
monitor's scale as a player's does. Exit status 0
passed, 1 failed, 77 skipped (not in such a session).
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mutter_display  # noqa: E402
import practice_board as pb  # noqa: E402
import scan_solve_test as sst  # noqa: E402
from scan_solve_test import Failed, expect  # noqa: E402

SKIP = 77
ASKING_TO_SHARE = 'status Sharing dialog'
ASKING_TO_CLICK = 'status Allow remote interaction'
SHARE_REFUSED = 'Screen sharing refused: the game cannot be read'
CLICK_REFUSED = 'Remote interaction refused: Quillrush will not click'
SHARE_ENDED = 'Screen sharing ended: the game cannot be read'
QUILLRUSH_RIGHT_GAP = 300  # Quillrush's left edge this far from the desktop's right
BROWSER = 'chromium'  # or firefox: main() puts the choice here


class Screen:
    """The monitor as mutter reports it, and where a place of the scale-1
    desktop lies in its pixels (what the driver shows and clicks) and in
    the coordinates windows are placed in (the stage)."""

    def __init__(self, state=None):
        state = state or {'scale': 1, 'layout': 'physical', 'stage': [1920, 1300]}
        self.scale = state['scale']
        self.layout = state['layout']
        self.stage = tuple(state['stage'])
        self.stage_per_place = self.scale if self.layout == 'physical' else 1
        self.desktop = tuple(round(side / self.stage_per_place) for side in self.stage)
        # From the places' 1920 x 1300 desktop to this one, about the centre.
        self.shift = ((self.desktop[0] - 1920) // 2, (self.desktop[1] - 1300) // 2)

    def pixel(self, x, y):
        return round((x + self.shift[0]) * self.scale), round((y + self.shift[1]) * self.scale)

    def place(self, x, y):
        return round((x + self.shift[0]) * self.stage_per_place), round((y + self.shift[1]) * self.stage_per_place)

    def beside_board(self):
        """The place for Quillrush's window: at the right edge, right of
        the board, which mutter centres."""
        return self.desktop[0] - QUILLRUSH_RIGHT_GAP - self.shift[0], 40 - self.shift[1]


SCREEN = Screen()  # main() puts the monitor's own here


class Driver:
    """mutter_driver: screenshots, clicks and keys through mutter's D-Bus API.
    Its area is the whole stage; its pictures and positions are the
    monitor's pixels. click() and pixel() take places of the scale-1 desktop."""

    def __init__(self, path, workdir):
        self.path = path
        self.workdir = workdir
        self.shots = 0

    def run(self, *args, area=None):
        """area: (x, y, width, height) of the stage to record; the whole stage when None."""
        x, y, width, height = area or (0, 0, *SCREEN.stage)
        result = subprocess.run([self.path, '--size', f'{width}x{height}', '--at', f'{x},{y}', *args],
                                capture_output=True, text=True, timeout=30)
        expect(result.returncode == 0, f'mutter_driver {args}: {result.stderr.strip()}')

    def click(self, x, y):
        self.run('click', *map(str, SCREEN.pixel(x, y)))

    def shot(self, name=None, area=None):
        self.shots += 1
        path = os.path.join(self.workdir, name or f'screen-{self.shots}.bmp')
        self.run('shot', path, area=area)
        return path

    def pixel(self, x, y):
        """(red, green, blue) of the screen at place (x, y), from a fresh
        screenshot of the few pixels there (a whole large monitor takes
        mutter seconds)."""
        path = self.shot('pixel.bmp', area=(*SCREEN.place(x, y), 2, 2))
        with open(path, 'rb') as f:
            data = f.read()
        # The picture's top-left pixel: the last row of a bottom-up BMP.
        offset = int.from_bytes(data[10:14], 'little')
        width = int.from_bytes(data[18:22], 'little', signed=True)
        height = int.from_bytes(data[22:26], 'little', signed=True)
        stride = (width * 3 + 3) // 4 * 4
        at = offset + (height - 1) * stride
        blue, green, red = data[at:at + 3]
        return red, green, blue

    def wait_for_pixel(self, x, y, test, what, timeout=20):
        for _ in pb.deadline_loop(timeout, 0.2):
            colour = self.pixel(x, y)
            if test(colour):
                return colour
        raise Failed(f'{what}: the screen at ({x}, {y}) shows {colour}')

    def cancel_dialog(self):
        """Presses Cancel in whichever sharing dialog shows."""
        self.wait_for_pixel(*DIALOG_BODY, lambda c: min(c) > 235, 'no sharing dialog')
        for attempt in range(3):
            time.sleep(0.5)
            self.click(*CANCEL)
            try:
                self.wait_for_pixel(*DIALOG_BODY, lambda c: min(c) < 200, 'the dialog stayed', timeout=3)
                return
            except Failed:
                if attempt == 2:
                    raise

    def answer_dialog(self, dialog):
        """Makes the choice in one of GNOME's sharing dialogs (a click that
        turns a check point blue: the Share button once a monitor is picked,
        or the remote-interaction switch), then presses Share."""
        (pick_x, pick_y), (check_x, check_y), (share_x, share_y) = dialog
        self.wait_for_pixel(*DIALOG_BODY, lambda c: min(c) > 235, 'no sharing dialog')
        blue = lambda c: c[2] > 200 and c[0] < 120  # noqa: E731
        # A dialog that has just appeared may still ignore a click: try again.
        for attempt in range(3):
            time.sleep(0.5)
            self.click(pick_x, pick_y)
            try:
                self.wait_for_pixel(check_x, check_y, blue, 'the choice did not take', timeout=3)
                break
            except Failed:
                if attempt == 2:
                    raise
        self.click(share_x, share_y)
        self.wait_for_pixel(*DIALOG_BODY, lambda c: min(c) < 200, 'the dialog stayed')


def start_app(program, workdir, settings='', words=sst.SCAN_WORDS, on_top=False):
    app = sst.Quillrush(program, workdir, settings=settings, words=words)
    if on_top:
        # Quillrush's own "always on top": above the browser, which each
        # click of auto-play would raise again.
        ini = os.path.join(app.dir, 'Glyphmoor.ini')
        with open(ini) as f:
            text = f.read()
        with open(ini, 'w') as f:
            f.write(text.replace('AlwaysOnTop:=0', 'AlwaysOnTop:=1'))
    os.environ['QUILLRUSH_DESKTOP'] = 'portal'
    return app


def move_window(window, place):
    """Puts an X window (Quillrush's) at a place of the scale-1 desktop."""
    pb.move_window(window, *SCREEN.place(*place))


BESIDE_BOARD = 'beside'  # press()'s default place: SCREEN.beside_board()


def press(app, button_id, place=BESIDE_BOARD):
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
        move_window(window, SCREEN.beside_board() if place == BESIDE_BOARD else place)
    before = len(app.seen)
    subprocess.run(['xdotool', 'mousemove', '--window', str(window), str(x), str(y), 'click', '1'],
                   check=True, capture_output=True, timeout=10)
    return before


# Where GNOME's dialogs show on this screen, centred: the point to click
# first (the monitor's row in the screen-share dialog, the "Allow remote
# interaction" switch in the remote-desktop one), the point that turns blue
# when that took, and the Share button.
SHARE_DIALOG = ((1000, 676), (1139, 531), (1139, 531))
REMOTE_DIALOG = ((1150, 722), (1136, 722), (1139, 531))
CANCEL = (718, 522)
COVER_AT = (1150, 150)  # Quillrush's window asked onto the centred board, its title bar above it
# Quillrush's window asked below the board's first row: over tiles 3 to 5
# and 7 to 9 and the submit point, far below the marker (top right of the board).
TILES_COVER_AT = (700, 515)
DIALOG_BODY = (1000, 780)  # inside either dialog, below its last row


def board(layout, letters, log=None):
    query = {'letters': letters, 'layout': layout, 'row': 1, 'seconds': 600}
    if log:
        query['log'] = log.url
    # The page at the monitor's scale, as a player's browser draws it; on a
    # narrow desktop a narrower window, which leaves room for Quillrush.
    size = (min(1000, SCREEN.desktop[0] - 2 * QUILLRUSH_RIGHT_GAP), 750)
    return pb.Browser(pb.board_url(query), size=size, platform='wayland', scale=None, kind=BROWSER)


# The board's panel colour as a BMP stores it (blue, green, red): the page
# itself and an empty browser show none of it.
PANEL_BGR = bytes((96, 52, 36))


def wait_for_board(log, driver):
    expect(log.wait_for('round', timeout=30) is not None, 'the native browser showed no board')
    # There is no X window to capture the page from: the board is up once
    # the monitor shows its panel.
    for _ in pb.deadline_loop(30, 0.2):
        with open(driver.shot('board.bmp'), 'rb') as f:
            if f.read().count(PANEL_BGR) > 20000:
                return
    raise Failed('the board\'s panel never showed on the monitor')


def expect_scan(app, before, layout_case):
    letters, layout, shown, found = sst.SCAN_CASES[layout_case]
    tiles = app.wait_for(lambda line: line.startswith('tiles ') and len(app.seen) > before,
                         f'the {layout} board\'s letters {letters}')
    expect(tiles == 'tiles ' + '|'.join(shown),
           f'Quillrush shows {tiles!r}, the board is {letters} ({layout}); trace: {app.seen[before:]}')
    counts = [line for line in app.seen[before:] if line.startswith('status ') and 'word(s) found' in line]
    expect(counts == [f'status {found} word(s) found'], f'word counts after the press: {counts}')


def scan_once_shared(app, layout_case, attempts=5):
    """Scan+Solve until the share has started (the portal may take a moment
    after the dialog closed, and a press meanwhile still reads nothing), as
    a player presses again."""
    for attempt in range(attempts):
        before = press(app, 1035, place=None)
        app.wait_for(lambda line: line.startswith('tiles '), 'the end of the scan')
        waiting = (ASKING_TO_SHARE, 'status Waiting for the shared', 'status Bringing back')
        if not any(line.startswith(waiting) for line in app.seen[before:]):
            break
        time.sleep(1)
    app.lines.put('tiles ' + app.seen[-1][6:])  # the last scan's letters, for expect_scan
    expect_scan(app, before, layout_case)


def share_and_scan(app, driver):
    """The first Scan+Solve asks for the screen; once the dialog is
    answered, Scan+Solve reads the board."""
    press(app, 1035)
    app.wait_for(lambda line: line.startswith(ASKING_TO_SHARE), 'the status text for the sharing dialog')
    app.wait_for(lambda line: line.startswith('tiles '), 'the end of the scan that asked')
    driver.answer_dialog(SHARE_DIALOG)
    scan_once_shared(app, 'scan')


def expect_no_dialog(driver):
    colour = driver.pixel(*DIALOG_BODY)
    expect(min(colour) < 200, f'a dialog shows at {DIALOG_BODY}: {colour}')


def run_scan_and_restore(args, workdir):
    """The three layouts. The first Scan+Solve asks for the screen (the
    dialog, answered with "Remember this selection" on, as it comes); the
    next press reads the board. Then a second start of Quillrush, whose first
    press reads the board at once: the restore token brings the share back
    with no dialog."""
    driver = Driver(args.driver, workdir)
    with pb.LogServer() as log:
        with board('regular', sst.LETTERS, log), start_app(args.program, workdir) as app:
            wait_for_board(log, driver)
            share_and_scan(app, driver)
            print('first start:', *app.seen, sep='\n  ')
        token = os.path.join(app.dir, 'portal-restore-token')
        expect(os.path.exists(token), 'no restore token was kept beside the settings')
        mode = os.stat(token).st_mode
        expect(mode & 0o077 == 0, f'the token file is readable by others: {oct(mode)}')
        while (event := log.next(timeout=0)) is not None:
            expect(event.get('event') == 'round', f'the board got input from a scan: {event}')

    # Second start: another program folder holding the same token.
    again = os.path.join(workdir, 'again')
    os.makedirs(again)
    with pb.LogServer() as log:
        app = start_app(args.program, again)
        os.rename(token, os.path.join(app.dir, 'portal-restore-token'))
        with app:
            with board('easy', 'JOYFULBACK', log):
                wait_for_board(log, driver)
                before = press(app, 1035)
                tiles = app.wait_for(lambda line: line.startswith('tiles '), 'the end of the first scan')
                if any(line.startswith(('status Waiting for the shared', 'status Bringing back the screen share'))
                       for line in app.seen[before:]):
                    # Under load the share, or the restored stream's first
                    # picture, can come back late; the press says so (and
                    # asks nothing): press again.
                    scan_once_shared(app, 'scan-easy')
                else:
                    app.lines.put(tiles)
                    expect_scan(app, before, 'scan-easy')
                expect(not any(line.startswith(ASKING_TO_SHARE) for line in app.seen), f'asked again: {app.seen}')
                expect_no_dialog(driver)
            with board('row', 'ABCDEFGHIJ', log):
                wait_for_board(log, driver)
                # The reader looks for the single row one position per scan
                # (it starts where the last board's row would be): up to three presses.
                for attempt in range(3):
                    before = press(app, 1035, place=None)
                    try:
                        expect_scan(app, before, 'scan-row')
                        break
                    except Failed:
                        if attempt == 2:
                            raise
            print('second start:', *app.seen, sep='\n  ')
        while (event := log.next(timeout=0)) is not None:
            expect(event.get('event') == 'round', f'a board got input from a scan: {event}')


def run_autoplay(args, workdir):
    """Auto-play through the portal: the first click asks for remote
    interaction (answered), then the board logs the dictionary's words on
    touching tiles, and nothing but those tiles and the submit point ever
    got a click: no other board event, no press on Quillrush but the test's."""
    driver = Driver(args.driver, workdir)
    expected = [('CAT', [0, 1, 2]), ('DOG', [4, 5, 6]), ('TOG', [2, 5, 6])]
    with pb.LogServer() as log:
        with board('regular', sst.LETTERS, log), \
                start_app(args.program, workdir, settings=sst.autoplay_settings(False)) as app:
            wait_for_board(log, driver)
            share_and_scan(app, driver)
            before = press(app, 1034, place=None)
            app.wait_for(lambda line: line.startswith(ASKING_TO_CLICK), 'the status text for the remote dialog')
            # Nothing reaches the board while the player decides.
            time.sleep(1)
            driver.answer_dialog(REMOTE_DIALOG)
            words, tiles = [], []
            try:
                play_words(log, words, tiles, len(expected) + 1)
            finally:
                print('status during play:', *[l for l in app.seen[before:] if l.startswith('status')], sep='\n  ')
            # Column order, from whichever word came after the one the
            # consent interrupted (that one is dropped, as any refused word).
            start = expected.index(words[0]) if words and words[0] in expected else 0
            expect(words == [expected[(start + i) % len(expected)] for i in range(len(expected) + 1)],
                   f'words played: {words}')
            press(app, 1034, place=None)
            app.wait_for(lambda line: line == 'autoplay off', 'the Stop press', timeout=10)
            presses = [line for line in app.seen[before:] if line.startswith('press ')]
            expect(len(presses) == 2, f'Quillrush got presses besides the two of the test: {presses}')
            print('words:', *words, sep='\n  ')


def child_paths(bus, service, path):
    """The object paths right under `path` that `service` shows."""
    from gi.repository import Gio, GLib
    xml = bus.call_sync(service, path, 'org.freedesktop.DBus.Introspectable', 'Introspect', None,
                        GLib.VariantType('(s)'), Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
    return [f'{path}/{name}' for name in re.findall(r'<node name="([^"]+)"', xml)]


def end_remote_desktop():
    """Ends the remote-desktop session under Quillrush: GNOME's portal back
    end closes its sessions (found on this session's own bus), and mutter
    ends the stream. (mutter lets only a session's creator stop it, and
    headless mutter has no top bar to stop it from.) Returns their paths.

    The portal's front end is not told of a close it did not ask for, so it
    still passes on Quillrush's pointer moves, and GNOME's back end (43)
    crashes on one that reaches it after the close (a null stream). It then
    leaves the bus without a reply, and mutter ends the sessions of the
    client it lost: the session is ended all the same."""
    from gi.repository import Gio, GLib
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    backend = 'org.freedesktop.impl.portal.desktop.gnome'
    sessions = [session for sender in child_paths(bus, backend, '/org/freedesktop/portal/desktop/session')
                for session in child_paths(bus, backend, sender)]
    for path in sessions:
        try:
            bus.call_sync(backend, path, 'org.freedesktop.impl.portal.Session', 'Close', None, None,
                          Gio.DBusCallFlags.NONE, 5000, None)
        except GLib.Error as error:
            if not error.matches(Gio.DBusError.quark(), Gio.DBusError.NO_REPLY):
                raise
            print(f'the portal back end left the bus while closing {path}')
            break
    return sessions


def mutter_sessions():
    """The remote-desktop sessions mutter still holds."""
    from gi.repository import Gio
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    return child_paths(bus, 'org.gnome.Mutter.RemoteDesktop', '/org/gnome/Mutter/RemoteDesktop/Session')


def run_session_ended(args, workdir):
    """The remote-desktop session ends while a word is half clicked (speed
    3: a tile every 450 ms): no submit reaches the board, the status line
    says the share ended, and from then on Quillrush clicks nothing. (On a
    busy machine mutter takes a moment to end it, and a tile sent meanwhile
    still arrives.)"""
    driver = Driver(args.driver, workdir)
    with pb.LogServer() as log:
        with board('regular', sst.LETTERS, log), \
                start_app(args.program, workdir, settings='[SPEED]\nPlaySpeed:=3\n') as app:
            wait_for_board(log, driver)
            share_and_scan(app, driver)
            before = press(app, 1034, place=None)
            app.wait_for(lambda line: line.startswith(ASKING_TO_CLICK), 'the status text for the remote dialog')
            driver.answer_dialog(REMOTE_DIALOG)
            words, tiles = [], []
            play_words(log, words, tiles, 1)
            expect(log.wait_for('tile', timeout=20) is not None, 'no tile of the second word')
            asked = len(log.received)
            ended = end_remote_desktop()
            expect(ended, 'the portal held no session')
            since = len(app.seen)
            for _ in pb.deadline_loop(10, 0.05):
                if not mutter_sessions():
                    break
            expect(not mutter_sessions(), f'mutter still holds {mutter_sessions()}')
            app.wait_for(lambda line: line == 'status ' + SHARE_ENDED, 'the end of the share on the status line',
                         timeout=10)
            said = len(app.seen)
            for _ in pb.deadline_loop(4, 0):
                log.next(timeout=0.5)
            while not app.lines.empty():
                app.seen.append(app.lines.get_nowait())
            print('after the session was ended:', *app.seen[since:], sep='\n  ')
            words = [event for event in log.received[asked:] if event.get('event') != 'tile']
            expect(not words, f'a submit after the session was ended: {words}')
            clicks = [line for line in app.seen[said:] if line.startswith('click ')]
            expect(not clicks, f'clicks after the status said the share ended: {clicks}')
            press(app, 1034, place=None)
            app.wait_for(lambda line: line == 'autoplay off', 'the Stop press', timeout=10)
            presses = [line for line in app.seen[before:] if line.startswith('press ')]
            expect(len(presses) == 2, f'Quillrush got presses besides the two of the test: {presses}')


def play_words(log, words, tiles, count, seconds=40):
    """Collects the board's words into `words` until `count` came: each
    accepted, after exactly its own tile clicks (gathered in `tiles`), and
    nothing but tiles and words logged."""
    for _ in pb.deadline_loop(seconds, 0):
        event = log.next(timeout=1)
        if event is None:
            continue
        kind = event.get('event')
        expect(kind in ('tile', 'word'), f'the board got something other than tiles and words: {event}')
        if kind == 'tile':
            tiles.append(event['tile'])
            continue
        words.append((event['word'], event['tiles']))
        expect(event['accepted'], f'a word the board refused: {event}')
        expect(tiles == event['tiles'], f'clicks {tiles} for the word {event}')
        tiles.clear()
        if len(words) == count:
            break


def run_refusals(args, workdir):
    """The player says no. Cancel in the screen dialog: the status line says
    so, the board is not read, and the next press within the pause does not
    bring the dialog back. Later the player shares; auto-play then asks for
    remote interaction, and Cancel there: the status line says so and the
    board gets no click at all."""
    driver = Driver(args.driver, workdir)
    # A pause no slow machine outruns between the refusal and the early press.
    pause = 30
    os.environ['QUILLRUSH_PORTAL_ASK_AGAIN_S'] = str(pause)
    with pb.LogServer() as log:
        with board('regular', sst.LETTERS, log), \
                start_app(args.program, workdir, settings=sst.autoplay_settings(False)) as app:
            wait_for_board(log, driver)
            press(app, 1035)
            app.wait_for(lambda line: line.startswith(ASKING_TO_SHARE), 'the status text for the sharing dialog')
            app.wait_for(lambda line: line.startswith('tiles '), 'the end of the scan that asked')
            driver.cancel_dialog()
            refused_at = time.monotonic()
            press(app, 1035, place=None)
            app.wait_for(lambda line: line == 'status ' + SHARE_REFUSED, 'the refusal on the status line')
            app.wait_for(lambda line: line.startswith('tiles '), 'the end of the refused scan')
            expect_no_dialog(driver)
            expect(time.monotonic() - refused_at < pause, 'too slow to tell an early second ask')
            # Pressed again as a player would until the dialog is back: not
            # before the pause is over.
            asked_again = None
            for _ in pb.deadline_loop(pause + 60, 0):
                before = press(app, 1035, place=None)
                app.wait_for(lambda line: line.startswith('tiles ') and len(app.seen) > before, 'the end of a scan')
                if any(line.startswith(ASKING_TO_SHARE) for line in app.seen[before:]):
                    asked_again = time.monotonic() - refused_at
                    break
                time.sleep(2)  # the player's pace between presses
            expect(asked_again is not None and asked_again >= pause,
                   f'the dialog came back after {asked_again} s, the pause is {pause} s')
            driver.answer_dialog(SHARE_DIALOG)
            scan_once_shared(app, 'scan')
            press(app, 1034, place=None)
            app.wait_for(lambda line: line.startswith(ASKING_TO_CLICK), 'the status text for the remote dialog')
            driver.cancel_dialog()
            app.wait_for(lambda line: line == 'status ' + CLICK_REFUSED, 'the refusal on the status line')
            # Auto-play goes on asking to click for a while: nothing may reach the board.
            for _ in pb.deadline_loop(3, 0):
                event = log.next(timeout=0.5)
                expect(event is None or event.get('event') == 'round', f'the board got input after the refusals: {event}')
            press(app, 1034, place=None)
            while (event := log.next(timeout=0)) is not None:
                expect(event.get('event') == 'round', f'the board got input after the refusals: {event}')
            print('trace:', *app.seen, sep='\n  ')


def run_covered(args, workdir):
    """Auto-play while the player puts Quillrush's own window, kept above
    other windows, onto the board: the shared monitor shows it there, so no click goes out (the board logs
    nothing more) until the window leaves; then play goes on with whole,
    valid words. Mutter has the last word on where the window lands; a window
    that covered nothing would let clicks through and fail the case."""
    driver = Driver(args.driver, workdir)
    with pb.LogServer() as log:
        with board('regular', sst.LETTERS, log), \
                start_app(args.program, workdir, settings=sst.autoplay_settings(False),
                          on_top=True) as app:
            wait_for_board(log, driver)
            share_and_scan(app, driver)
            press(app, 1034, place=None)
            app.wait_for(lambda line: line.startswith(ASKING_TO_CLICK), 'the status text for the remote dialog')
            driver.answer_dialog(REMOTE_DIALOG)
            expect(log.wait_for('word', timeout=20) is not None, 'no word before the cover')
            # Over the marker (top right of the board), not over the tiles.
            mark = len(app.seen)
            move_window(app.window(), COVER_AT)
            # Quillrush has seen the window once it says the board is covered
            # or no longer found; the presses it sent before reach the
            # board's log a little later.
            app.wait_for(lambda line: line in ('status Game board is covered', 'status Game moved: searching again',
                                               'status searching for game area', OWN_WINDOW_COVERS)
                         and len(app.seen) > mark,
                         'the status line saying the board is out of reach', timeout=20)
            while log.next(timeout=2) is not None:
                pass
            covered = []
            for _ in pb.deadline_loop(4, 0):
                if (event := log.next(timeout=0.5)) is not None:
                    covered.append(event)
            expect(not covered, f'the board got input while covered: {covered}')
            move_window(app.window(), SCREEN.beside_board())
            try:
                expect_resumed(log)
            finally:
                while not app.lines.empty():
                    app.seen.append(app.lines.get_nowait())
                print('trace:', *app.seen, sep='\n  ')


def expect_resumed(log, seconds=20):
    """As after any interruption, the first word may be the cut chain being
    cleared (shorter than a word); every later one is whole."""
    found = []
    for _ in pb.deadline_loop(seconds, 0):
        if sum(e['word'] in ('CAT', 'DOG', 'TOG') for e in found) >= 2:
            break
        if (event := log.wait_for('word', timeout=1)) is not None:
            found.append(event)
    names = [e['word'] for e in found]
    expect(sum(w in ('CAT', 'DOG', 'TOG') for w in names) >= 2, f'auto-play did not resume: {names}')
    expect(all(w in ('CAT', 'DOG', 'TOG') for w in names[1:]), f'a corrupted word after the cover: {names}')
    expect(names[0] in ('CAT', 'DOG', 'TOG') or len(found[0]['tiles']) < 3,
           f'the cleared chain is longer than a cut word: {names}')


def run_covered_tiles(args, workdir):
    """Auto-play, slow enough that the player can act between two tiles of a
    word: right after DOG's first tile (4), Quillrush's window, kept above
    other windows, goes over the lower tiles (DOG's next one among them) and
    the submit point, but not over the marker. The portal names no stacking
    order, so only the pixels tell: no click reaches Quillrush's window, the
    board gets no click Quillrush did not send (its trace of sent clicks),
    the status line says the board is covered, and play goes on with whole
    words once the window leaves."""
    driver = Driver(args.driver, workdir)
    settings = '[SPEED]\nPlaySpeed:=5\n[AUTO-PLAY]\nAlwaysPlayAgain:=0\n'  # 0.75 s between tiles
    with pb.LogServer() as log:
        with board('regular', sst.LETTERS, log), \
                start_app(args.program, workdir, settings=settings, on_top=True) as app:
            wait_for_board(log, driver)
            share_and_scan(app, driver)
            press(app, 1034, place=None)
            app.wait_for(lambda line: line.startswith(ASKING_TO_CLICK), 'the status text for the remote dialog')
            driver.answer_dialog(REMOTE_DIALOG)
            started = False
            for _ in pb.deadline_loop(40, 0):
                event = log.next(timeout=1)
                if event is not None and event.get('event') == 'tile' and event['tile'] == 4:
                    started = True
                    break
            expect(started, 'auto-play never started DOG')
            mark = len(app.seen)
            move_window(app.window(), TILES_COVER_AT)
            app.wait_for(lambda line: line in ('status Game board is covered', OWN_WINDOW_COVERS)
                         and len(app.seen) > mark, 'the status line saying the board is covered', timeout=10)
            under = []
            for _ in pb.deadline_loop(5, 0):
                if (event := log.next(timeout=0.5)) is not None:
                    under.append(event)
            while not app.lines.empty():
                app.seen.append(app.lines.get_nowait())
            # On a busy machine mutter may put the moved window on screen, and
            # in the shared stream, seconds late: until then Quillrush reads a
            # whole board and plays on, and its clicks reach the page. So the
            # page's events since the cover must be clicks Quillrush sent, and
            # none may reach its window (below).
            sent = [line for line in app.seen[mark:] if line.startswith('click ')]
            expect(len(under) <= len(sent), f'the board got {under} after the cover; Quillrush sent {sent}')
            presses = [line for line in app.seen[mark:] if line.startswith('press ')]
            expect(not presses, f'auto-play clicked on Quillrush\'s window: {presses}')
            move_window(app.window(), SCREEN.beside_board())
            try:
                expect_resumed(log, seconds=30)
            finally:
                while not app.lines.empty():
                    app.seen.append(app.lines.get_nowait())
                print('trace:', *app.seen, sep='\n  ')


OWN_WINDOW_COVERS = "status Move Quillrush's window off the game board"
OWN_WINDOW_MAY_HIDE = 'status Game not found: is Quillrush over it?'


def marker_shown(driver):
    """Whether mutter's screen shows a pixel of the anchor marker's colour."""
    with open(driver.shot('marker.bmp'), 'rb') as f:
        data = f.read()
    offset = int.from_bytes(data[10:14], 'little')
    at = data.find(b'\x01\x97\xff', offset)  # blue, green, red; rows have no padding at this width
    while at >= 0 and (at - offset) % 3:
        at = data.find(b'\x01\x97\xff', at + 1)
    return at >= 0


def run_own_window(args, workdir):
    """Quillrush's own window, kept above other windows, over the board's
    marker, where GNOME tends to open it. Before the game was ever found, a
    Scan+Solve asks whether that window hides it. Later, during auto-play,
    Quillrush finds its own pixels over the place the game was found, so
    the status line says that its window is in the way, on every tick while
    it stays, and the board gets nothing; moved away, play goes on."""
    driver = Driver(args.driver, workdir)
    with pb.LogServer() as log:
        with board('regular', sst.LETTERS, log), \
                start_app(args.program, workdir, settings=sst.autoplay_settings(False), on_top=True) as app:
            wait_for_board(log, driver)
            press(app, 1035)
            app.wait_for(lambda line: line.startswith(ASKING_TO_SHARE), 'the status text for the sharing dialog')
            app.wait_for(lambda line: line.startswith('tiles '), 'the end of the scan that asked')
            driver.answer_dialog(SHARE_DIALOG)
            move_window(app.window(), COVER_AT)
            for _ in pb.deadline_loop(10, 0.2):
                if not marker_shown(driver):
                    break
            expect(not marker_shown(driver), 'Quillrush\'s window did not hide the marker')
            for attempt in range(5):
                before = press(app, 1035, place=None)
                app.wait_for(lambda line: line.startswith('tiles ') and len(app.seen) > before, 'the end of the scan')
                if not any(line.startswith(('status Waiting for the shared', ASKING_TO_SHARE))
                           for line in app.seen[before:]):
                    break
                time.sleep(1)
            expect(OWN_WINDOW_MAY_HIDE in app.seen[before:], f'the first scan under the window: {app.seen[before:]}')
            move_window(app.window(), SCREEN.beside_board())
            for _ in pb.deadline_loop(10, 0.2):
                if marker_shown(driver):
                    break
            # The shared stream may show the move a little after mutter's own screen does.
            for attempt in range(5):
                before = press(app, 1035, place=None)
                app.wait_for(lambda line: line.startswith('tiles ') and len(app.seen) > before, 'the end of the scan')
                if OWN_WINDOW_MAY_HIDE not in app.seen[before:]:
                    break
                time.sleep(0.5)
            app.lines.put('tiles ' + app.seen[-1][6:])  # the last scan's letters, for expect_scan
            expect_scan(app, before, 'scan')
            press(app, 1034, place=None)
            app.wait_for(lambda line: line.startswith(ASKING_TO_CLICK), 'the status text for the remote dialog')
            driver.answer_dialog(REMOTE_DIALOG)
            try:
                expect(log.wait_for('word', timeout=20) is not None, 'no word before the cover')
                mark = len(app.seen)
                move_window(app.window(), COVER_AT)
                app.wait_for(lambda line: line == OWN_WINDOW_COVERS and len(app.seen) > mark,
                             'the status line naming Quillrush\'s own window', timeout=20)
                # Presses sent before the cover reach the board's log a little later.
                while log.next(timeout=2) is not None:
                    pass
                said = len(app.seen)
                app.wait_for(lambda line: line == OWN_WINDOW_COVERS and len(app.seen) > said,
                             'the text said again on a later tick', timeout=10)
                covered = []
                for _ in pb.deadline_loop(3, 0):
                    if (event := log.next(timeout=0.5)) is not None:
                        covered.append(event)
                expect(not covered, f'the board got input while covered: {covered}')
                while not app.lines.empty():
                    app.seen.append(app.lines.get_nowait())
                others = [line for line in app.seen[said:] if line.startswith('status ') and line != OWN_WINDOW_COVERS]
                expect(not others, f'other texts while Quillrush\'s window stayed over the board: {others}')
                move_window(app.window(), SCREEN.beside_board())
                expect_resumed(log)
            finally:
                while not app.lines.empty():
                    app.seen.append(app.lines.get_nowait())
                print('trace:', *app.seen, sep='\n  ')


def run_scan_and_play(args, workdir):
    """Scan+Solve reads the board; then auto-play at speed 1 plays at least
    ten words in the 15 s after the player allowed remote interaction, the
    first one whole too: every word the board logs is one of the
    dictionary's, spelled on its tiles, and came after exactly its own tile
    clicks (the board chains only touching tiles, so a click on another
    tile shows as a click the word lacks), and no click is left over but
    the beginning of a dictionary word the Stop press cut off."""
    driver = Driver(args.driver, workdir)
    with pb.LogServer() as log:
        with board('regular', sst.LETTERS, log), \
                start_app(args.program, workdir, settings=sst.autoplay_settings(False)) as app:
            wait_for_board(log, driver)
            share_and_scan(app, driver)
            round_event = log.received[0]
            before = press(app, 1034, place=None)
            app.wait_for(lambda line: line.startswith(ASKING_TO_CLICK), 'the status text for the remote dialog')
            driver.answer_dialog(REMOTE_DIALOG)
            allowed = len(log.received)
            for _ in pb.deadline_loop(15, 0):
                log.next(timeout=0.5)
            played = [e for e in log.received[allowed:] if e.get('event') == 'word']
            press(app, 1034, place=None)
            app.wait_for(lambda line: line == 'autoplay off', 'the Stop press', timeout=10)
            for _ in pb.deadline_loop(10, 0):  # the last clicks' events
                if log.next(timeout=1) is None:
                    break
            events = log.received[allowed:]
            while not app.lines.empty():
                app.seen.append(app.lines.get_nowait())
            print('trace from the Autoplay press:', *app.seen[before:], sep='\n  ')
            print('board events after the consent:', *events, sep='\n  ')
            letters = round_event['letters']
            words = {w.upper() for w in sst.DICTIONARY}
            clicks = []
            for event in events:
                kind = event.get('event')
                expect(kind in ('tile', 'word'), f'the board got something other than tiles and words: {event}')
                if kind == 'tile':
                    clicks.append(event['tile'])
                    continue
                spelled = ''.join(letters[t] for t in event['tiles'])
                expect(event['accepted'] and event['word'] in words and spelled == event['word'],
                       f'not a dictionary word on its tiles ({letters}): {event}')
                expect(clicks == event['tiles'], f'clicks {clicks} for the word {event}')
                clicks = []
            spelled = ''.join(letters[t] for t in clicks)
            expect(not clicks or any(w.startswith(spelled) for w in words),
                   f'tile clicks that made no word: {clicks}')
            expect(len(played) >= 10, f'{len(played)} words in 15 s: {played}')
            presses = [line for line in app.seen[before:] if line.startswith('press ')]
            expect(len(presses) == 2, f'Quillrush got presses besides the two of the test: {presses}')


CASES = {'scan-and-restore': run_scan_and_restore, 'autoplay': run_autoplay, 'refusals': run_refusals,
         'covered': run_covered, 'covered-tiles': run_covered_tiles, 'own-window': run_own_window,
         'scan-and-play': run_scan_and_play, 'session-ended': run_session_ended}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--program', required=True)
    parser.add_argument('--checker', required=True)
    parser.add_argument('--driver', required=True, help='e2e_mutter_driver')
    parser.add_argument('--case', choices=sorted(CASES), required=True)
    parser.add_argument('--scale', type=float, default=1, help="the monitor's scale run-wayland.sh gave it")
    parser.add_argument('--layout', choices=['physical', 'logical'], default='physical')
    parser.add_argument('--browser', choices=['chromium', 'firefox'], default='chromium')
    args = parser.parse_args()
    if not os.environ.get('WAYLAND_DISPLAY') or os.environ.get('XDG_CURRENT_DESKTOP') != 'GNOME':
        print('skipped: run through tests/e2e/run-wayland.sh mutter-portal')
        return SKIP
    global SCREEN, BROWSER
    BROWSER = args.browser
    if args.scale != 1 or args.layout != 'physical':
        try:
            state = mutter_display.state()
        except mutter_display.DisplayError as error:
            print(f'FAILED: {error}')
            return 1
        print('monitor:', state)
        if abs(state['scale'] - args.scale) > 0.01 or state['layout'] != args.layout:
            print(f'FAILED: mutter reports scale {state["scale"]} ({state["layout"]}), not {args.scale} ({args.layout})')
            return 1
        SCREEN = Screen(state)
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
