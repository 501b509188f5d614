#!/usr/bin/env python3
"""End to end: e2e_press_recorder reports exactly the presses xdotool sends,
each with the window under it and that window's title, and a press that
follows a title change carries the new title.

    press_log_test.py --recorder PATH --witness PATH

The scene: the click witness (an unmanaged window) and an xmessage window
(managed by the window manager). Exit status 0 passed, 1 failed, 77 skipped
(no X display: run through tests/e2e/run-e2e.sh).
"""

import argparse
import os
import queue
import signal
import subprocess
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import practice_board as pb  # noqa: E402
from press_log import PressRecorder, RecorderError  # noqa: E402
from scan_solve_test import Failed, expect  # noqa: E402

SKIP = 77
WITNESS_RECT = (100, 100, 300, 200)  # x, y, width, height
FIRST_TITLE = 'Press log first'
SECOND_TITLE = 'Press log second'


def xdotool(*args):
    return subprocess.run(['xdotool', *map(str, args)], check=True, capture_output=True, text=True,
                          timeout=10).stdout


class Process:
    """A helper program whose output lines are read in a thread; stopped by pid."""

    def __init__(self, args):
        self.args = args
        self.lines = queue.Queue()
        self.process = None

    def __enter__(self):
        self.process = subprocess.Popen(self.args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True, start_new_session=True)
        threading.Thread(target=self._read, args=(self.process.stdout,), daemon=True).start()
        return self

    def __exit__(self, *exc):
        if self.process.poll() is None:
            os.kill(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.kill(self.process.pid, signal.SIGKILL)
                self.process.wait(timeout=10)
        self.process.stdin.close()

    def _read(self, stream):
        for line in stream:
            self.lines.put(line.rstrip('\n'))

    def next_line(self, timeout):
        try:
            return self.lines.get(timeout=timeout)
        except queue.Empty:
            return None


def find_window(name, timeout=20):
    for _ in pb.deadline_loop(timeout, 0.1):
        found = subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', f'^{name}$'], capture_output=True,
                               text=True, timeout=10).stdout.split()
        if found:
            return int(found[0])
    raise Failed(f'no window "{name}" appeared')


def window_under_pointer():
    out = xdotool('getmouselocation', '--shell')
    return int(dict(line.split('=', 1) for line in out.split() if '=' in line)['WINDOW'])


def run(args):
    with PressRecorder(args.recorder) as recorder, \
            Process([args.witness, *map(str, WITNESS_RECT)]) as witness, \
            Process(['xmessage', '-title', FIRST_TITLE, '-geometry', '+700+300',
                     'A managed window for the press recorder']):
        expect(witness.next_line(timeout=20) == 'ready', 'the witness did not map its window')
        target = find_window(FIRST_TITLE)
        since = recorder.mark()

        # On the unmanaged witness: the root's child there, with no title.
        xdotool('mousemove', WITNESS_RECT[0] + 50, WITNESS_RECT[1] + 60, 'click', 1)
        expect(witness.next_line(timeout=20) == 'press 50 60', 'the witness did not get the click')
        witness_window = window_under_pointer()

        # A key typed with the pointer on the managed window's client area
        # (not its frame, whose buttons open menus).
        xdotool('mousemove', '--window', target, 10, 10)
        xdotool('key', 'x')

        # The title changes and a click follows at once, on one connection,
        # so the change comes first in the server's stream.
        xdotool('set_window', '--name', SECOND_TITLE, target, 'mousemove', '--window', target, 12, 12, 'click', 1)

        # Back on the witness: once this press is in, every earlier one is.
        xdotool('mousemove', WITNESS_RECT[0] + 20, WITNESS_RECT[1] + 30, 'click', 3)
        expect(witness.next_line(timeout=20) == 'press 20 30', 'the witness did not get the last click')
        last = recorder.wait_for(lambda r: r.get('event') == 'release' and r.get('detail') == 3, since, timeout=20)
        expect(last is not None, f'the recorder did not report the last click: {recorder.records(since)}')

        presses = recorder.presses(since)
        summary = [(p['device'], p['detail'], p['x'], p['y'], p['window'], p['title']) for p in presses]
        print('presses:', *summary, sep='\n  ')
        expect(len(presses) == 4, f'not exactly four presses: {summary}')
        on_witness, key, after_rename, sentinel = presses
        expect((on_witness['device'], on_witness['detail'], on_witness['x'], on_witness['y']) ==
               ('button', 1, WITNESS_RECT[0] + 50, WITNESS_RECT[1] + 60), f'the first press: {on_witness}')
        expect(on_witness['window'] == witness_window and not on_witness['managed'] and on_witness['title'] == '',
               f'the first press is not on the witness ({witness_window}): {on_witness}')
        expect((key['device'], key['keysym']) == ('key', 'x'), f'the key press: {key}')
        expect((key['window'], key['title'], key['class']) == (target, FIRST_TITLE, 'Xmessage') and key['managed'],
               f'the key press is not on the xmessage window ({target}) titled "{FIRST_TITLE}": {key}')
        expect((after_rename['device'], after_rename['detail'], after_rename['window'], after_rename['title']) ==
               ('button', 1, target, SECOND_TITLE), f'the press after the title change: {after_rename}')
        expect(sentinel['window'] == witness_window, f'the last press: {sentinel}')

        # The title change is reported, before the press that followed it.
        records = recorder.records(since)
        renamed = [i for i, r in enumerate(records) if r.get('event') == 'title' and r.get('window') == target
                   and r.get('title') == SECOND_TITLE]
        expect(len(renamed) == 1 and renamed[0] < records.index(after_rename),
               f'the title change is not reported once before the press: {records}')
        expect(recorder.presses_on(title_contains='Press log', not_title_contains='second', since=since) == [key],
               'presses_on does not pick out the key press')
        expect(recorder.presses_on(title_contains=SECOND_TITLE, since=since) == [after_rename],
               'presses_on does not pick out the press after the title change')
        times = [p['time'] for p in presses]
        expect(times == sorted(times), f'press times go backwards: {times}')
        releases = [(r['device'], r['detail']) for r in records if r.get('event') == 'release']
        expect(releases == [(p['device'], p['detail']) for p in presses], f'releases: {releases}')
    expect(recorder.returncode == 0, f'the recorder exited with status {recorder.returncode}')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--recorder', required=True)
    parser.add_argument('--witness', required=True)
    args = parser.parse_args()
    if not os.environ.get('DISPLAY'):
        print('skipped: no DISPLAY (run through tests/e2e/run-e2e.sh)')
        return SKIP
    try:
        run(args)
    except (Failed, RecorderError) as error:
        print(f'FAILED: {error}')
        return 1
    print('passed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
