#!/usr/bin/env python3
"""tools/make_game_words.py on a small list: what it keeps and drops, the
exact bytes it writes, and its errors. Exit status 0 passed, 1 failed."""

import os
import subprocess
import sys
import tempfile

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools', 'make_game_words.py')

SOURCE = '\n'.join([
    'zebra', 'cat', 'Cat', 'cat', "cat's", "Ali's", 'Ali', 'NASA', 'café', 'co-op', 'ab', 'abc',
    'abcdefghij', 'abcdefghijk', 'dog\r', 'x2y', '', ' cow', 'éclair', 'Zürich',
]) + '\n'


def run(*args):
    return subprocess.run([sys.executable, TOOL, *args], capture_output=True, timeout=60)


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, 'source.txt')
        with open(source, 'w', encoding='utf-8') as f:
            f.write(SOURCE)
        output = os.path.join(folder, 'out', 'game-words.txt')
        result = run('--source', source, '--output', output)
        if result.returncode != 0:
            failures.append(f'exit {result.returncode}: {result.stderr!r}')
        else:
            with open(output, 'rb') as f:
                written = f.read()
            expected = b'abc\nabcdefghij\ncat\ndog\nzebra\n'
            if written != expected:
                failures.append(f'wrote {written!r}, expected {expected!r}')
            # Again: the same bytes (the file is replaced, not appended to).
            run('--source', source, '--output', output)
            with open(output, 'rb') as f:
                if f.read() != expected:
                    failures.append('a second run gave other bytes')

        missing = run('--source', os.path.join(folder, 'none.txt'), '--output', os.path.join(folder, 'x.txt'))
        if missing.returncode != 2 or b'cannot read' not in missing.stderr or os.path.exists(os.path.join(folder, 'x.txt')):
            failures.append(f'a missing source: exit {missing.returncode}, {missing.stderr!r}')

        names = os.path.join(folder, 'names.txt')
        with open(names, 'w') as f:
            f.write("Ali\nAli's\nab\n")
        empty = run('--source', names, '--output', os.path.join(folder, 'y.txt'))
        if empty.returncode != 2 or b'no game words' not in empty.stderr:
            failures.append(f'a source without game words: exit {empty.returncode}, {empty.stderr!r}')
    for failure in failures:
        print('FAILED:', failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
