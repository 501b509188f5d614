"""The practice board in a real Chromium window, for end-to-end tests and
fixture captures: start and stop the browser, find its window, capture it,
click into it with XTest (xdotool), and collect the board's event log on a
loopback HTTP server.

Needs an X display (tests/e2e/run-e2e.sh provides one) and the Debian
packages chromium, xdotool and imagemagick. Python standard library only.
"""

import http.server
import json
import os
import queue
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import urllib.parse
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent.parent
BOARD_PAGE = REPO / 'practice' / 'index.html'

# Flags that keep the page's pixels exact: sRGB output, one device pixel per
# CSS pixel, software drawing; the rest keep a fresh profile quiet.
CHROMIUM_FLAGS = [
    '--force-color-profile=srgb', '--force-device-scale-factor=1', '--disable-gpu', '--no-sandbox',
    '--test-type', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync',
]

WINDOW_TITLE = 'in letter lark'

# QUILLRUSH_E2E_BROWSER picks the browser of the Browser class: chromium
# (the default) or firefox (Debian's firefox-esr).
BROWSER_KIND = os.environ.get('QUILLRUSH_E2E_BROWSER', 'chromium')

# A fresh Firefox profile's preferences: exact pixels (no colour management,
# one device pixel per CSS pixel, no smooth scrolling or animation, the
# window manager's title bar), no first-run or update pages, and nothing
# sent anywhere: every address but 127.0.0.1 goes to a closed local port.
FIREFOX_PREFS = {
    'gfx.color_management.mode': 0,
    'layout.css.devPixelsPerPx': '1.0',
    'general.smoothScroll': False,
    'toolkit.cosmeticAnimations.enabled': False,
    'ui.prefersReducedMotion': 1,
    'browser.tabs.inTitlebar': 0,
    'browser.shell.checkDefaultBrowser': False,
    'browser.startup.homepage_override.mstone': 'ignore',
    'startup.homepage_welcome_url': '',
    'startup.homepage_welcome_url.additional': '',
    'startup.homepage_override_url': '',
    'browser.aboutwelcome.enabled': False,
    'trailhead.firstrun.didSeeAboutWelcome': True,
    'datareporting.policy.dataSubmissionEnabled': False,
    'datareporting.policy.firstRunURL': '',
    'datareporting.healthreport.uploadEnabled': False,
    'toolkit.telemetry.reportingpolicy.firstRun': False,
    'toolkit.telemetry.enabled': False,
    'browser.sessionstore.resume_from_crash': False,
    'browser.tabs.warnOnClose': False,
    'browser.warnOnQuit': False,
    'browser.translations.enable': False,
    'browser.uitour.enabled': False,
    'browser.newtabpage.enabled': False,
    'browser.region.update.enabled': False,
    'app.update.auto': False,
    'extensions.update.enabled': False,
    'extensions.getAddons.cache.enabled': False,
    'browser.safebrowsing.malware.enabled': False,
    'browser.safebrowsing.phishing.enabled': False,
    'browser.safebrowsing.downloads.enabled': False,
    'network.captive-portal-service.enabled': False,
    'network.connectivity-service.enabled': False,
    'network.dns.disablePrefetch': True,
    'network.prefetch-next': False,
    'media.gmp-manager.url': '',
    'network.proxy.type': 1,
    'network.proxy.http': '127.0.0.1',
    'network.proxy.http_port': 9,
    'network.proxy.ssl': '127.0.0.1',
    'network.proxy.ssl_port': 9,
    'network.proxy.no_proxies_on': '127.0.0.1',
}


def firefox_binary():
    for name in ('firefox-esr', 'firefox'):
        found = shutil.which(name)
        if found:
            return found
    raise BoardError('no Firefox found (apt-get install firefox-esr)')


def _pref_value(value):
    if isinstance(value, bool):
        return 'true' if value else 'false'
    if isinstance(value, int):
        return str(value)
    return json.dumps(value)


def write_firefox_profile(folder, overrides=None):
    with open(os.path.join(folder, 'user.js'), 'w') as f:
        for name, value in dict(FIREFOX_PREFS, **(overrides or {})).items():
            f.write(f'user_pref({json.dumps(name)}, {_pref_value(value)});\n')


class BoardError(Exception):
    pass


def chromium_binary():
    for name in ('chromium', 'chromium-browser', 'google-chrome'):
        found = shutil.which(name)
        if found:
            return found
    raise BoardError('no Chromium found (apt-get install chromium)')


def board_url(query):
    """file:// address of the practice board with the given query parameters."""
    return BOARD_PAGE.as_uri() + ('?' + urllib.parse.urlencode(query) if query else '')


def window_position(window):
    """The window's (x, y) on the screen, or None when it cannot be read."""
    result = subprocess.run(['xdotool', 'getwindowgeometry', '--shell', str(window)], capture_output=True, text=True,
                            timeout=10)
    values = dict(line.split('=', 1) for line in result.stdout.splitlines() if '=' in line)
    try:
        return int(values['X']), int(values['Y'])
    except (KeyError, ValueError):
        return None


def move_window(window, x, y):
    """Puts an X window at (x, y) and raises it. sway places Xwayland windows
    itself and takes orders only through its own IPC; X window managers take
    the usual request."""
    if os.environ.get('SWAYSOCK'):
        # X may show a new window a moment before sway's tree holds it, and
        # until then sway finds no window with that id; on a busy machine
        # sway may also still place a new window after our move took (seen:
        # the move answered, the window stayed where sway had put it). So
        # the move is asked again until the window is there.
        for _ in deadline_loop(15, 0.1):
            moved = subprocess.run(['swaymsg', f'[id={window}] move position {x} {y}, focus'], capture_output=True,
                                   text=True, timeout=10)
            if moved.returncode != 0:
                continue
            for _ in deadline_loop(1, 0.1):
                if window_position(window) == (x, y):
                    return
        if moved.returncode != 0:
            raise BoardError(f'sway did not move window {window}: {moved.stdout.strip()} {moved.stderr.strip()}')
        raise BoardError(f'window {window} did not move to ({x}, {y}): at {window_position(window)}')
    subprocess.run(['xdotool', 'windowmove', '--sync', str(window), str(x), str(y)], check=True,
                   capture_output=True, timeout=10)
    subprocess.run(['xdotool', 'windowraise', str(window)], check=True, capture_output=True, timeout=10)


# Chromium's page zoom steps from 100 %: up with Ctrl+plus, down with Ctrl+minus.
ZOOM_UP = [110, 125, 150, 175, 200]
ZOOM_DOWN = [90, 80, 75, 67, 50]


def zoom_keys(zoom):
    """The keys, one per step, that take a page at 100 % to `zoom` percent."""
    if zoom == 100:
        return []
    if zoom in ZOOM_UP:
        return ['ctrl+plus'] * (ZOOM_UP.index(zoom) + 1)
    if zoom in ZOOM_DOWN:
        return ['ctrl+minus'] * (ZOOM_DOWN.index(zoom) + 1)
    raise ValueError(f"zoom {zoom} % is not one of Chromium's steps")


def deadline_loop(seconds, interval=0.1):
    """Yields until `seconds` have passed, sleeping `interval` between rounds."""
    end = time.monotonic() + seconds
    while True:
        yield
        if time.monotonic() >= end:
            return
        time.sleep(interval)


def _signal_group(pid, sig):
    try:
        os.killpg(pid, sig)
    except ProcessLookupError:
        pass


def stop_process(process, timeout=10):
    """Ends a helper process started by a test: SIGTERM, then SIGKILL if it lingers."""
    if process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(timeout=timeout)


def _wait_quietly(process, timeout=10):
    try:
        process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        pass


def _children_of(pid):
    """Every live descendant of pid, found through /proc."""
    parents = {}
    for entry in os.listdir('/proc'):
        if not entry.isdigit():
            continue
        try:
            with open(f'/proc/{entry}/stat') as f:
                fields = f.read().rsplit(')', 1)[1].split()
            parents.setdefault(int(fields[1]), []).append(int(entry))
        except (OSError, IndexError, ValueError):
            continue
    found, todo = [], [pid]
    while todo:
        for child in parents.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


class Browser:
    """One Chromium process showing `url`, with a profile of its own.

    app=True opens a window without tabs or address bar (--app); app=False
    a normal browser window. Stopped by pid: its whole process group, and any
    descendant that left the group, then the profile is deleted.
    """

    def __init__(self, url, size=(1000, 750), position=(40, 30), app=True, more_tabs=(), title=WINDOW_TITLE,
                 platform='x11', scale=1, kind=None):
        self.url = url
        self.kind = kind or BROWSER_KIND  # chromium or firefox
        self.scale = scale  # Chromium's display scale (device pixels per CSS pixel); None: the display's
        self.platform = platform
        self.size = size
        self.position = position
        self.app = app
        self.more_tabs = list(more_tabs)  # further tabs of a normal window, after the first
        self.title_fragment = title  # how window() knows the window: a part of its first title
        self.process = None
        self.profile = None
        self.window_id = None

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()

    def start(self):
        self.profile = tempfile.mkdtemp(prefix=f'quillrush-{self.kind}-')
        env = None
        if self.kind == 'firefox':
            # scale None: the page at the display's scale, as a player's is.
            write_firefox_profile(self.profile, {'layout.css.devPixelsPerPx': '-1.0'} if self.scale is None else None)
            # Firefox has no window-position flag: window() places the window.
            args = [firefox_binary(), '--profile', self.profile, '--no-remote', '--new-instance', self.url]
            # HOME in the profile too: nothing of the run stays in the user's own.
            env = dict(os.environ, HOME=self.profile, MOZ_CRASHREPORTER_DISABLE='1', MOZ_DISABLE_AUTO_SAFE_MODE='1')
            for name in ('XDG_CONFIG_HOME', 'XDG_CACHE_HOME', 'XDG_DATA_HOME'):
                env.pop(name, None)
            if self.platform == 'wayland':
                env['MOZ_ENABLE_WAYLAND'] = '1'
            else:
                env.pop('WAYLAND_DISPLAY', None)
        else:
            # X11 even inside a Wayland session, where Quillrush can reach it.
            # scale None: the browser takes the display's own scale, as a player's does.
            flags = [f'--force-device-scale-factor={self.scale}' if f.startswith('--force-device-scale-factor=')
                     else f for f in CHROMIUM_FLAGS
                     if self.scale is not None or not f.startswith('--force-device-scale-factor=')]
            args = [chromium_binary(), *flags, f'--ozone-platform={self.platform}',
                    f'--user-data-dir={self.profile}',
                    f'--window-size={self.size[0]},{self.size[1]}',
                    f'--window-position={self.position[0]},{self.position[1]}',
                    *([f'--app={self.url}'] if self.app else [self.url, *self.more_tabs])]
        log = open(os.path.join(self.profile, 'browser.log'), 'wb')
        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                                        start_new_session=True, env=env)
        log.close()

    def open_tab(self, url):
        """Opens `url` in a new tab of this Chromium's window, the way another
        program opens a link: a second Chromium on the same profile hands the
        address over to the running one and exits. No input event is sent.
        (A Firefox here takes no such hand-over: it runs without remote
        control, which a session without D-Bus cannot give it.)"""
        result = subprocess.run([chromium_binary(), *CHROMIUM_FLAGS, f'--user-data-dir={self.profile}', url],
                                stdin=subprocess.DEVNULL, capture_output=True, timeout=30)
        if result.returncode != 0:
            raise BoardError(f'opening a tab failed ({result.returncode}): {result.stderr[-300:]!r}')

    def stop(self):
        if self.process is not None:
            pid = self.process.pid
            descendants = _children_of(pid)
            _signal_group(pid, signal.SIGTERM)
            _wait_quietly(self.process)
            for target in [pid] + descendants:
                try:
                    os.kill(target, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            _signal_group(pid, signal.SIGKILL)
            _wait_quietly(self.process)
            self.process = None
        if self.profile:
            shutil.rmtree(self.profile, ignore_errors=True)
            self.profile = None

    def window(self, timeout=30):
        """The X window showing the board (found by pid and title)."""
        if self.window_id is not None:
            return self.window_id
        for _ in deadline_loop(timeout, 0.2):
            if self.process.poll() is not None:
                raise BoardError(f'Chromium exited with status {self.process.returncode}')
            result = subprocess.run(['xdotool', 'search', '--onlyvisible', '--pid', str(self.process.pid),
                                     '--name', self.title_fragment], capture_output=True, text=True, timeout=10)
            ids = result.stdout.split()
            if ids:
                self.window_id = int(ids[0])
                if self.kind == 'firefox':
                    self._place()
                elif os.environ.get('WAYLAND_DISPLAY'):
                    # A compositor places new windows where it likes.
                    move_window(self.window_id, *self.position)
                return self.window_id
        raise BoardError('the practice board window did not appear')

    def _place(self):
        """Gives Firefox's window the size and place Chromium's flags give."""
        window = str(self.window_id)
        for command in (['windowsize', '--sync', window, str(self.size[0]), str(self.size[1])],
                        ['windowmove', '--sync', window, str(self.position[0]), str(self.position[1])]):
            # --sync waits for the window manager; a bounded wait, then go on.
            subprocess.run(['xdotool', *command], capture_output=True, timeout=10)

    def title(self):
        result = subprocess.run(['xdotool', 'getwindowname', str(self.window())], capture_output=True, text=True,
                                timeout=10)
        return result.stdout.strip()

    def capture(self, path):
        """The window's content (the client area) as a 24-bit BMP file."""
        subprocess.run(['import', '-silent', '-window', str(self.window()), '-type', 'TrueColor', f'BMP3:{path}'],
                       check=True, capture_output=True, timeout=20)

    def click(self, x, y):
        """A left click at (x, y) of the window, through XTest."""
        subprocess.run(['xdotool', 'mousemove', '--window', str(self.window()), str(x), str(y), 'click', '1'],
                       check=True, capture_output=True, timeout=10)


class LogServer:
    """Receives the board's events on 127.0.0.1 (a free port) in a thread."""

    def __init__(self):
        self.events = queue.Queue()
        self.received = []
        events = self.events

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                length = int(self.headers.get('Content-Length') or 0)
                body = self.rfile.read(length)
                try:
                    events.put(json.loads(body))
                except ValueError:
                    events.put({'unreadable': body.decode('utf-8', 'replace')})
                self.send_response(204)
                self.send_header('Access-Control-Allow-Origin', '*')
                self.end_headers()

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)

    @property
    def url(self):
        return f'http://127.0.0.1:{self.server.server_address[1]}/log'

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.server.shutdown()
        self.server.server_close()
        self.thread.join(timeout=10)

    def next(self, timeout=10):
        """The next event, or None when none came in time."""
        try:
            event = self.events.get(timeout=timeout)
        except queue.Empty:
            return None
        self.received.append(event)
        return event

    def wait_for(self, name, timeout=10):
        """Skips to the next event called `name`; None when it did not come."""
        end = time.monotonic() + timeout
        while True:
            left = end - time.monotonic()
            if left <= 0:
                return None
            event = self.next(left)
            if event is None:
                return None
            if event.get('event') == name:
                return event


def run_checker(checker, picture, layout, row=1, letters='', state='play'):
    """Runs e2e_board_check; returns (exit status, parsed lines, full output)."""
    args = [checker, '--picture', str(picture), '--layout', layout, '--row', str(row), '--state', state]
    if letters:
        args += ['--letters', letters]
    result = subprocess.run(args, capture_output=True, text=True, timeout=60)
    points = {}
    for line in result.stdout.splitlines():
        parts = line.split()
        if parts and parts[0] in ('picture', 'anchor', 'submit', 'playagain', 'ok') and len(parts) == 3:
            points[parts[0]] = (int(parts[1]), int(parts[2]))
        elif parts and parts[0] == 'tile' and len(parts) == 4:
            points[f'tile{parts[1]}'] = (int(parts[2]), int(parts[3]))
    return result.returncode, points, result.stdout + result.stderr


def wait_until_drawn(browser, checker, workdir, layout, row=1, timeout=30):
    """Waits until two captures in a row show the anchor at the same place.

    The page draws once it has loaded and again when the window manager
    settles the window's size; clicks must wait for the last of those.
    """
    shot = Path(workdir) / 'settle.bmp'
    last = None
    for _ in deadline_loop(timeout, 0.3):
        browser.capture(shot)
        status, points, _ = run_checker(checker, shot, layout, row)
        anchor = points.get('anchor') if status != 2 else None
        if anchor is not None and anchor == last:
            return anchor
        last = anchor
    raise BoardError('the board was not drawn (no steady anchor marker)')
