"""Every press the X server delivered, as e2e_press_recorder reports it.

    with PressRecorder(binary) as recorder:
        since = recorder.mark()
        ...                                   # whatever clicks and types
        recorder.wait_for(lambda e: ..., timeout=20)
        recorder.presses(since)               # every press from the mark on
        recorder.presses_on(title_contains='in letter lark', since=since)

Each record is the recorder's JSON object (see press_recorder.cpp): events
"press", "release" and "title", in the order of the server's event stream.
The recorder is stopped by its pid when the block ends, passed or failed.
Python standard library only.
"""

import json
import os
import signal
import subprocess
import threading
import time


class RecorderError(Exception):
    pass


class RecorderUnavailable(RecorderError):
    """No X display, or an X server without the RECORD extension."""


class PressRecorder:
    def __init__(self, binary, ready_timeout=20):
        self.binary = binary
        self.ready_timeout = ready_timeout
        self.process = None
        self._records = []      # parsed JSON objects, in the server's order
        self.unparsed = []      # lines that were no JSON object
        self._changed = threading.Condition()
        self._ready = False
        self._reader = None
        self.returncode = None  # the recorder's exit status, once stopped

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()

    def start(self):
        # stdin a pipe: the recorder ends when it closes, so it cannot
        # outlive this process even if stop() never runs.
        self.process = subprocess.Popen([self.binary], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, start_new_session=True)
        self._reader = threading.Thread(target=self._read, args=(self.process.stdout,), daemon=True)
        self._reader.start()
        try:
            self._wait_ready()
        except BaseException:
            self.stop()
            raise

    def _wait_ready(self):
        end = time.monotonic() + self.ready_timeout
        with self._changed:
            while not self._ready:
                left = end - time.monotonic()
                if self.process.poll() is not None:
                    error = self.process.stderr.read().decode('utf-8', 'replace').strip()
                    kind = RecorderUnavailable if self.process.returncode == 2 else RecorderError
                    raise kind(f'the recorder exited with status {self.process.returncode}: {error}')
                if left <= 0:
                    raise RecorderError(f'the recorder was not ready within {self.ready_timeout} s')
                self._changed.wait(min(left, 0.2))

    def stop(self):
        if self.process is None:
            return
        process, self.process = self.process, None
        if process.poll() is None:
            try:
                os.kill(process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.kill(process.pid, signal.SIGKILL)
                process.wait(timeout=10)
        # The reader sees the end of output once the process is gone.
        if self._reader is not None:
            self._reader.join(timeout=10)
        for stream in (process.stdin, process.stdout, process.stderr):
            try:
                stream.close()
            except OSError:
                pass
        self.returncode = process.returncode

    def _read(self, stream):
        for raw in stream:
            line = raw.decode('utf-8', 'replace').rstrip('\n')
            with self._changed:
                if line == 'ready':
                    self._ready = True
                else:
                    try:
                        record = json.loads(line)
                    except ValueError:
                        record = None
                    if isinstance(record, dict):
                        # When it came, on the clock a page's Date.now() reads.
                        record['seen_ms'] = int(time.time() * 1000)
                        self._records.append(record)
                    else:
                        self.unparsed.append(line)
                self._changed.notify_all()

    def mark(self):
        """An index for "from now on": records that come later have it or a greater one."""
        with self._changed:
            return len(self._records)

    def records(self, since=0):
        """Every record (press, release, title) from index `since` on."""
        with self._changed:
            return list(self._records[since:])

    def presses(self, since=0):
        """Button and key presses from index `since` on."""
        return [r for r in self.records(since) if r.get('event') == 'press']

    def presses_on(self, title_contains=None, not_title_contains=None, since=0):
        """Presses on windows whose title (when pressed) contains `title_contains`
        and does not contain `not_title_contains` (either may be None)."""
        return [r for r in self.presses(since)
                if (title_contains is None or title_contains in r.get('title', ''))
                and (not_title_contains is None or not_title_contains not in r.get('title', ''))]

    def titles(self, since=0):
        """Title changes from index `since` on."""
        return [r for r in self.records(since) if r.get('event') == 'title']

    def wait_for(self, predicate, since=0, timeout=20):
        """The first record from index `since` on for which predicate(record)
        is true, waiting up to `timeout` seconds; None when none came."""
        end = time.monotonic() + timeout
        checked = since
        with self._changed:
            while True:
                for record in self._records[checked:]:
                    if predicate(record):
                        return record
                checked = max(checked, len(self._records))
                left = end - time.monotonic()
                if left <= 0 or self.process is None or self.process.poll() is not None:
                    return None
                self._changed.wait(min(left, 0.5))
