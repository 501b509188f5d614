#!/usr/bin/env python3
"""End to end: Quillrush's tray icon on a StatusNotifierItem panel (Xfce's,
KDE's, GNOME's AppIndicator), the kind that sends one activation for a
click and shows only the menu the program exports.

    tray_sni_test.py --program PATH --host PATH

A private session bus carries e2e_sni_host, which plays the panel. Quillrush
(MinimizeToTray on) is minimised by the window manager and must show its
icon there; the panel's click must bring the window back; the exported menu
must offer Show, auto-play and Exit, its Show must restore the window and its
Exit end the program. Exit status 0 passed, 1 failed, 77 skipped (no X
display: run through tests/e2e/run-e2e.sh).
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

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import practice_board as pb  # noqa: E402
from scan_solve_test import Failed, Quillrush, expect  # noqa: E402

SKIP = 77


class Panel:
    """e2e_sni_host on a bus of its own; its report lines read in a thread."""

    def __init__(self, host, bus_address):
        env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=bus_address, QT_QPA_PLATFORM='offscreen')
        self.process = subprocess.Popen([host], env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        self.wait_for('ready')

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.rstrip('\n'))

    def wait_for(self, prefix, timeout=20):
        seen = []
        for _ in pb.deadline_loop(timeout, 0):
            try:
                line = self.lines.get(timeout=0.2)
            except queue.Empty:
                continue
            seen.append(line)
            if line.startswith('error'):
                raise Failed(f'the panel says: {line}')
            if line.startswith(prefix):
                return line[len(prefix):].strip()
        raise Failed(f'the panel did not report "{prefix}" in time; it said {seen}')

    def command(self, line, answer):
        self.process.stdin.write(line + '\n')
        return self.wait_for(answer)

    def stop(self):
        if self.process.poll() is None:
            self.process.stdin.close()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.kill(self.process.pid, signal.SIGKILL)
                self.process.wait(timeout=10)


class SessionBus:
    """A dbus-daemon of the test's own, so the panel's name collides with no one's."""

    def __enter__(self):
        self.process = subprocess.Popen(['dbus-daemon', '--session', '--nofork', '--nopidfile', '--print-address=1'],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.address = self.process.stdout.readline().strip()
        expect(self.address, 'dbus-daemon gave no address')
        return self

    def __exit__(self, *exc):
        pb.stop_process(self.process)


def window_shown(app):
    result = subprocess.run(['xdotool', 'search', '--all', '--onlyvisible', '--pid', str(app.process.pid),
                             '--name', '^Quillrush'], capture_output=True, text=True, timeout=10)
    return bool(result.stdout.split())


def wait_shown(app, shown, what):
    for _ in pb.deadline_loop(20, 0.2):
        if window_shown(app) == shown:
            return
    raise Failed(f'the window is {"hidden" if shown else "still shown"} after {what}')


def minimise_to_tray(app, panel):
    window = app.window()
    subprocess.run(['xdotool', 'windowminimize', '--sync', str(window)], check=True, capture_output=True, timeout=20)
    service = panel.wait_for('registered')
    wait_shown(app, False, 'minimising with MinimizeToTray on')
    return service


def run(args, workdir):
    with SessionBus() as bus:
        panel = Panel(args.host, bus.address)
        try:
            os.environ['DBUS_SESSION_BUS_ADDRESS'] = bus.address
            app = Quillrush(args.program, workdir)
            ini = os.path.join(app.dir, 'Glyphmoor.ini')
            with open(ini) as f:
                text = f.read()
            with open(ini, 'w') as f:
                f.write(text.replace('[GENERAL]\n', '[GENERAL]\nMinimizeToTray:=1\n', 1))
            with app:
                minimise_to_tray(app, panel)
                panel.command('activate', 'activated')
                wait_shown(app, True, "the panel's click")
                print('a single click on the icon restores the window')

                minimise_to_tray(app, panel)
                labels = panel.command('menu', 'menu').split('|')
                for wanted in ('Show..', 'Start auto-play', 'Exit'):
                    expect(wanted in labels, f'the exported menu lacks {wanted}: {labels}')
                panel.command('click Show..', 'clicked')
                wait_shown(app, True, "the menu's Show")
                print('the exported menu:', labels, '- Show restores the window')

                minimise_to_tray(app, panel)
                panel.command('click Exit', 'clicked')
                try:
                    app.process.wait(timeout=20)
                except subprocess.TimeoutExpired:
                    raise Failed("the menu's Exit did not end the program")
                expect(app.process.returncode == 0, f'Exit ended the program with {app.process.returncode}')
                print("the menu's Exit ends the program")
        finally:
            panel.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--program', required=True)
    parser.add_argument('--host', required=True)
    args = parser.parse_args()
    if not os.environ.get('DISPLAY'):
        print('skipped: no X display (run through tests/e2e/run-e2e.sh)')
        return SKIP
    for tool in ('dbus-daemon', 'xdotool'):
        if not shutil.which(tool):
            print(f'skipped: {tool} is missing')
            return SKIP
    with tempfile.TemporaryDirectory(prefix='quillrush-tray-') as workdir:
        try:
            run(args, workdir)
        except Failed as failure:
            print('FAILED:', failure)
            return 1
    print('passed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
