#!/usr/bin/env python3
"""How long Chromium gives its input to a tab another program opens before
its window's title says so. A page (tests/e2e/click_log.html) shows in a
Chromium window; a second Chromium on the same profile hands it a URL, the
way a chat or mail program opens a link. The old page logs the moment it is
hidden (its tab no longer takes the input), the X server's RECORD stream the
moment the title changes, both on the wall clock.

    tests/e2e/run-e2e.sh bench/retitle_lag.py \\
        --recorder build/release/tests/e2e/e2e_press_recorder [--openings 10]
"""

import argparse
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'e2e'))
import practice_board as pb  # noqa: E402
import press_log  # noqa: E402
from safe_play_test import click_log_url, xdotool  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--recorder', required=True)
    parser.add_argument('--openings', type=int, default=10)
    args = parser.parse_args()
    lags = []
    with press_log.PressRecorder(args.recorder) as recorder, pb.LogServer() as first:
        with pb.Browser(click_log_url(first) + '&title=First', app=False, title='First') as browser:
            window = browser.window()
            if first.wait_for('ready', timeout=30) is None:
                sys.exit('the first page did not load')
            for opening in range(args.openings):
                with pb.LogServer() as opened:
                    mark = recorder.mark()
                    browser.open_tab(click_log_url(opened))
                    hidden = first.wait_for('shown', timeout=20)
                    retitled = recorder.wait_for(lambda r: r.get('event') == 'title' and r.get('window') == window
                                                 and 'First' not in r['title'], since=mark, timeout=20)
                    if hidden is None or retitled is None:
                        sys.exit(f'opening {opening}: the new tab did not show')
                    lags.append(retitled['seen_ms'] - hidden['t'])
                    print(f'opening {opening}: retitled {lags[-1]} ms after the old tab was hidden', flush=True)
                    # Back to the first page for the next opening.
                    xdotool('windowactivate', '--sync', window)
                    xdotool('key', '--clearmodifiers', 'ctrl+w')
                    if first.wait_for('shown', timeout=20) is None:
                        sys.exit(f'opening {opening}: the first page did not come back')
                    time.sleep(0.5)  # lets the closed tab's process go before the next hand-over
    print(f'retitle lag over {len(lags)} openings: median {statistics.median(lags)} ms, '
          f'{min(lags)} to {max(lags)} ms')


if __name__ == '__main__':
    main()
