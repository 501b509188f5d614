#!/usr/bin/env python3
"""Checks the Debian package: its file list and control fields, the desktop
entries and the AppStream file against their validators, the icons, the
manual page and the game-ready word list; then, on an X display, runs the
program unpacked with `dpkg -x` into a scratch folder (never installed) as
an unprivileged user with a fresh HOME, beside the practice board:

- the window opens, the dictionary copy is created under $XDG_DATA_HOME's
  default (~/.local/share) and loads (Scan+Solve finds exactly the words
  quillrush-words finds in that copy);
- Options OK writes Glyphmoor.ini under $XDG_CONFIG_HOME, nothing is
  written beside the program, and a second run reads the settings back.

    check_package.py --deb PATH [--user NAME]

Run the second half through tests/e2e/run-e2e.sh; without a DISPLAY only the
first half runs and the exit status is 77. Needs root (dpkg -x keeps the
files root's, so the user cannot write beside the program, as installed).
"""

import argparse
import gzip
import os
import pwd
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'e2e'))
import practice_board as pb  # noqa: E402
import scan_solve_test as st  # noqa: E402

SKIP = 77
APP_ID = 'example.glyphmoorlabs.Quillrush'
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
EXPECTED_FILES = {
    'usr/bin/quillrush',
    'usr/bin/quillrush-words',
    f'usr/share/applications/{APP_ID}.desktop',
    f'usr/share/applications/{APP_ID}.Practice.desktop',
    f'usr/share/metainfo/{APP_ID}.metainfo.xml',
    'usr/share/man/man1/quillrush.1.gz',
    'usr/share/man/man1/quillrush-words.1.gz',
    'usr/share/doc/quillrush/changelog.gz',
    'usr/share/doc/quillrush/copyright',
    'usr/share/quillrush/game-words.txt',
    'usr/share/quillrush/practice/index.html',
    'usr/share/quillrush/practice/board.js',
    'usr/share/quillrush/practice/art.js',
    'usr/share/quillrush/practice/README.md',
} | {f'usr/share/icons/hicolor/{s}x{s}/apps/{APP_ID}.png' for s in ICON_SIZES}
USER_FOLDER = 'Glyphmoor Labs'


Failed = st.Failed
expect = st.expect


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, timeout=120, **kwargs)


def check_contents(deb):
    listing = run(['dpkg-deb', '-c', deb])
    expect(listing.returncode == 0, f'dpkg-deb -c: {listing.stderr}')
    files = set()
    for line in listing.stdout.splitlines():
        path = line.split(None, 5)[5].split(' -> ')[0]
        expect(path.startswith('./usr/'), f'a file outside /usr: {path}')
        if not line.startswith('d'):
            files.add(path[2:])
    expect(files == EXPECTED_FILES, f'missing {sorted(EXPECTED_FILES - files)}, unexpected {sorted(files - EXPECTED_FILES)}')

    fields = {}
    for name in ('Package', 'Version', 'Architecture', 'Depends', 'Recommends', 'Section'):
        fields[name] = run(['dpkg-deb', '-f', deb, name]).stdout.strip()
    expect(fields['Package'] == 'quillrush' and fields['Version'] == '4.3.0' and fields['Architecture'] == 'amd64',
           f'control fields: {fields}')
    depends = {re.split(r'[ (]', part.strip())[0] for part in fields['Depends'].split(',')}
    # Computed from the binaries by dpkg-shlibdeps, plus the window's font.
    for package in ('libc6', 'libqt6widgets6', 'libqt6gui6', 'libx11-6', 'libxtst6', 'libxext6', 'libwayland-client0',
                    'fonts-liberation2'):
        expect(package in depends, f'Depends lacks {package}: {fields["Depends"]}')
    expect('wamerican' in fields['Recommends'], f'Recommends: {fields["Recommends"]}')
    expect(fields['Section'] == 'utils', f'Section: {fields["Section"]}')
    print('contents and control fields: ok;', len(files), 'files; Depends:', fields['Depends'])


def check_lintian(deb):
    # Debian's own package checker: no error (warnings are printed).
    result = run(['lintian', '--fail-on', 'error', '--tag-display-limit', '0', deb])
    print('lintian:', result.stdout.strip() or 'nothing to say')
    expect(result.returncode == 0, f'lintian found errors: {result.stdout} {result.stderr}')


def png_size(path):
    with open(path, 'rb') as f:
        head = f.read(24)
    expect(head[:8] == b'\x89PNG\r\n\x1a\n', f'{path} is no PNG')
    return struct.unpack('>II', head[16:24])


def check_files(root):
    share = os.path.join(root, 'usr/share')
    for entry in (f'{APP_ID}.desktop', f'{APP_ID}.Practice.desktop'):
        result = run(['desktop-file-validate', os.path.join(share, 'applications', entry)])
        expect(result.returncode == 0 and not result.stdout.strip(), f'desktop-file-validate {entry}: {result.stdout}')
    result = run(['appstreamcli', 'validate', '--no-net', os.path.join(share, 'metainfo', f'{APP_ID}.metainfo.xml')])
    expect(result.returncode == 0, f'appstreamcli validate: {result.stdout}{result.stderr}')

    with open(os.path.join(share, 'applications', f'{APP_ID}.Practice.desktop')) as f:
        practice = f.read()
    expect('Exec=xdg-open /usr/share/quillrush/practice/index.html\n' in practice, f'practice entry: {practice}')
    with open(os.path.join(share, 'applications', f'{APP_ID}.desktop')) as f:
        expect('Exec=quillrush\n' in f.read(), 'the main entry does not start quillrush')

    for size in ICON_SIZES:
        path = os.path.join(share, f'icons/hicolor/{size}x{size}/apps/{APP_ID}.png')
        expect(png_size(path) == (size, size), f'{path} is {png_size(path)}')

    with gzip.open(os.path.join(share, 'man/man1/quillrush-words.1.gz'), 'rt') as f:
        expect(f.read().startswith('.TH QUILLRUSH-WORDS 1'), 'the manual page has no .TH line')

    with open(os.path.join(share, 'quillrush/game-words.txt'), 'rb') as f:
        words = f.read().decode('ascii').split('\n')
    expect(words[-1] == '', 'the word list does not end with a line end')
    words = words[:-1]
    bad = [w for w in words if not re.fullmatch(r'[a-z]{3,10}', w)]
    expect(not bad, f'not game words: {bad[:10]}')
    expect(all(a < b for a, b in zip(words, words[1:])), 'the word list is not sorted without duplicates')
    expect(len(words) > 50000 and {'cat', 'dog', 'zebra'} <= set(words), f'{len(words)} words')
    print('validators, icons, manual page, word list: ok;', len(words), 'game words')


class InstalledQuillrush(st.Quillrush):
    """The unpacked program, run as `user` with the given environment."""

    def __init__(self, program, user, env):
        self.program, self.user, self.env = program, user, env
        self.lines = st.queue.Queue()
        self.seen = []
        self.process = None

    def __enter__(self):
        self.process = subprocess.Popen([self.program], cwd=self.env['HOME'], env=self.env, user=self.user.pw_uid,
                                        group=self.user.pw_gid, extra_groups=[], stdin=subprocess.DEVNULL,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                        start_new_session=True)
        st.threading.Thread(target=self._read, daemon=True).start()
        return self


def xdotool(*args):
    subprocess.run(['xdotool', *args], check=True, capture_output=True, timeout=10)


def options_ok(app):
    """Program Options from the menu, then OK (the default button)."""
    # A click on the menu bar's first title (Options) opens its menu, which
    # takes the keyboard: "p" then chooses Program Options.
    xdotool('mousemove', '--window', str(app.window()), '20', '10', 'click', '1')
    xdotool('key', 'p')
    for _ in pb.deadline_loop(15, 0.2):
        found = run(['xdotool', 'search', '--onlyvisible', '--pid', str(app.process.pid), '--name', '^Program Options$'])
        if found.stdout.split():
            # A click inside the dialog (on no control) gives it the keyboard;
            # Return then presses its default button.
            xdotool('mousemove', '--window', found.stdout.split()[0], '4', '4', 'click', '1')
            xdotool('key', 'Return')
            return
    raise Failed('the Program Options dialog did not open')


def wait_for_settings(path, timeout=60):
    """Waits until `path` holds the last key a save writes. Keys go one by
    one, each replacing the file and syncing it to disk, so beside heavy disk
    work a whole save takes many seconds."""
    text = None
    for _ in pb.deadline_loop(timeout, 0.2):
        if os.path.exists(path):
            with open(path) as f:
                text = f.read()
            if 'DictFile:=' in text:
                return
    raise Failed(f'{path} was not written' if text is None else f'{path} holds only: {text}')


def check_run(root, user_name, workdir):
    user = pwd.getpwnam(user_name)
    expect(user.pw_uid != 0, 'the run needs an unprivileged user')
    home = os.path.join(workdir, 'home')
    os.makedirs(home)
    os.chown(home, user.pw_uid, user.pw_gid)
    config = os.path.join(home, 'config')
    env = {'HOME': home, 'XDG_CONFIG_HOME': config, 'DISPLAY': os.environ['DISPLAY'], 'PATH': '/usr/bin:/bin',
           'LANG': 'C.UTF-8', 'QUILLRUSH_TRACE_PLAY': '1', 'QT_QPA_PLATFORM': 'xcb'}
    program = os.path.join(root, 'usr/bin/quillrush')
    settings = os.path.join(config, USER_FOLDER, 'Glyphmoor.ini')
    dictionary = os.path.join(home, '.local/share', USER_FOLDER, 'dictionary.dat')
    game_words = os.path.join(root, 'usr/share/quillrush/game-words.txt')

    # What the word tool finds in the game-ready list on the board below.
    words = run([os.path.join(root, 'usr/bin/quillrush-words'), '--dict', game_words, st.LETTERS])
    expect(words.returncode == 0, f'quillrush-words: {words.stderr}')
    found = sum(len(line.split()) - 1 for line in words.stdout.splitlines())
    expect(found > 3, f'the game list spells only {found} words on {st.LETTERS}')

    query = {'letters': st.LETTERS, 'layout': 'regular', 'row': 1, 'seconds': 600}
    with pb.Browser(pb.board_url(query), size=(1000, 750), position=(40, 30)) as browser, \
            InstalledQuillrush(program, user, env) as app:
        pb.wait_until_drawn(browser, ARGS.checker, workdir, 'regular')
        # Docks put the window under the menu entry that names its class.
        shown = subprocess.run(['xprop', '-id', str(app.window()), 'WM_CLASS'], capture_output=True, text=True,
                               timeout=10).stdout
        with open(os.path.join(root, 'usr/share/applications', f'{APP_ID}.desktop')) as f:
            wm_class = re.search(r'^StartupWMClass=(.*)$', f.read(), re.M)
        expect(wm_class is not None and f'"{wm_class.group(1)}"' in shown.split('=', 1)[-1].split(',')[-1],
               f'StartupWMClass {wm_class and wm_class.group(1)} is not the window\'s class: {shown}')
        st.press_scan_solve(app)
        # With the default settings the hint timer scans too: the first count
        # shown, whichever scan made it, is the loaded list's.
        count = app.wait_for(lambda line: line.startswith('status ') and 'word(s) found' in line, 'a word count')
        expect(count == f'status {found} word(s) found', f'{count!r}, the word tool finds {found}; trace {app.seen}')
        with open(dictionary, 'rb') as copy, open(game_words, 'rb') as original:
            expect(copy.read() == original.read(), 'the dictionary copy differs from the game list')
        expect(os.stat(dictionary).st_uid == user.pw_uid, 'the dictionary copy is not the user\'s')
        expect(not os.path.exists(settings), 'settings written before Options OK')
        options_ok(app)
        wait_for_settings(settings)
        expect(os.stat(settings).st_uid == user.pw_uid, 'the settings file is not the user\'s')
    beside = sorted(os.listdir(os.path.join(root, 'usr/bin')))
    expect(beside == ['quillrush', 'quillrush-words'], f'files written beside the program: {beside}')
    with open(settings) as f:
        text = f.read()
    expect('PlaySpeed:=3' in text and f'DictFile:={dictionary}' in text, f'settings written: {text}')

    # A second run reads them back: a changed speed survives its Options OK.
    with open(settings, 'w') as f:
        f.write(text.replace('PlaySpeed:=3', 'PlaySpeed:=7'))
    # Dated an hour back, so that any later write shows in the time stamp.
    an_hour_ago = time.time() - 3600
    os.utime(settings, (an_hour_ago, an_hour_ago))
    copied_at = os.stat(dictionary).st_mtime_ns
    with InstalledQuillrush(program, user, env) as app:
        app.wait_for(lambda line: line == 'status Searching Completed', 'end of the dictionary load')
        options_ok(app)
        # Not by inode: a save replaces the file once per key, and the file
        # system may hand the old inode number out again.
        for _ in pb.deadline_loop(60, 0.2):
            if os.stat(settings).st_mtime > an_hour_ago + 60:
                break
        expect(os.stat(settings).st_mtime > an_hour_ago + 60, 'Options OK did not save in the second run')
        with open(settings) as f:
            again = f.read()
        expect('PlaySpeed:=7' in again, f'settings after the second run: {again}')
    expect(os.stat(dictionary).st_mtime_ns == copied_at, 'the dictionary copy was replaced on the second run')
    print('unpacked run as', user_name, 'ok:', found, 'words found;', settings)


ARGS = None


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument('--deb', required=True)
    parser.add_argument('--checker', required=True, help='e2e_board_check')
    parser.add_argument('--user', default='nobody')
    ARGS = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix='quillrush-package-') as workdir:
        os.chmod(workdir, 0o755)
        root = os.path.join(workdir, 'root')
        try:
            check_contents(ARGS.deb)
            check_lintian(ARGS.deb)
            result = run(['dpkg', '-x', ARGS.deb, root])
            expect(result.returncode == 0, f'dpkg -x: {result.stderr}')
            check_files(root)
            if not os.environ.get('DISPLAY'):
                print('the unpacked run is skipped: no DISPLAY (run through tests/e2e/run-e2e.sh)')
                return SKIP
            check_run(root, ARGS.user, workdir)
        except (Failed, pb.BoardError) as error:
            print(f'FAILED: {error}')
            return 1
    print('passed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
