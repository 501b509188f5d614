#!/usr/bin/env python3
"""Makes the game-ready word list from a Debian word list.

    make_game_words.py [--source FILE] --output FILE

Keeps the entries that are a whole word of 3 to 10 lower-case letters a-z:
proper names (capitalised), possessives ("cat's"), abbreviations, accented
and hyphenated entries drop out. Duplicates are dropped and the words are
sorted bytewise, one per line with LF, so the same source always gives the
same bytes. The default source is Debian's wamerican-large list.
"""

import argparse
import os
import re
import sys
import tempfile

DEFAULT_SOURCE = '/usr/share/dict/american-english-large'
GAME_WORD = re.compile(r'[a-z]{3,10}')


def game_words(lines):
    words = set()
    for line in lines:
        word = line.rstrip('\r\n')
        if GAME_WORD.fullmatch(word):
            words.add(word)
    return sorted(words)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--source', default=DEFAULT_SOURCE)
    parser.add_argument('--output', required=True)
    args = parser.parse_args()
    try:
        # The Debian lists are UTF-8; a stray byte is no game word anyway.
        with open(args.source, encoding='utf-8', errors='replace') as f:
            words = game_words(f)
    except OSError as error:
        print(f'make_game_words: cannot read {args.source}: {error.strerror}', file=sys.stderr)
        return 2
    if not words:
        print(f'make_game_words: {args.source} holds no game words', file=sys.stderr)
        return 2
    folder = os.path.dirname(os.path.abspath(args.output))
    os.makedirs(folder, exist_ok=True)
    # Written beside the target and renamed, so a build never sees half a list.
    handle, temporary = tempfile.mkstemp(dir=folder, prefix='.game-words-')
    try:
        with os.fdopen(handle, 'w', encoding='ascii', newline='\n') as out:
            out.write(''.join(word + '\n' for word in words))
        os.chmod(temporary, 0o644)
        os.replace(temporary, args.output)
    except BaseException:
        os.unlink(temporary)
        raise
    return 0


if __name__ == '__main__':
    sys.exit(main())
