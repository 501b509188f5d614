#!/usr/bin/env python3
"""mutter's monitor configuration through its own D-Bus interface
(org.gnome.Mutter.DisplayConfig), as GNOME's display settings change it:

    mutter_display.py show                       the state as one JSON line
    mutter_display.py set SCALE [logical|physical]

set gives the only monitor the scale (temporarily: mutter neither saves it
nor asks the player to keep it) and, where mutter allows changing it, the
layout mode; it waits until mutter reports both and fails otherwise. The
logical mode needs mutter started with the experimental feature
scale-monitor-framebuffer. Exit status 0, or 1 with a line on stderr.
"""

import json
import sys
import time

from gi.repository import Gio, GLib

BUS_NAME = 'org.gnome.Mutter.DisplayConfig'
OBJECT = '/org/gnome/Mutter/DisplayConfig'
TEMPORARY = 1
LAYOUT_MODES = {'logical': 1, 'physical': 2}


class DisplayError(Exception):
    pass


def _call(method, parameters=None):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    try:
        reply = bus.call_sync(BUS_NAME, OBJECT, BUS_NAME, method, parameters, None, Gio.DBusCallFlags.NONE,
                              10000, None)
    except GLib.Error as error:
        raise DisplayError(f'{method}: {error.message}') from None
    return reply.unpack()


def state():
    """The one monitor as mutter reports it: its mode (the physical pixels),
    the scales mutter offers for that mode, the logical monitor's scale, the
    layout mode, and the stage: the desktop's size in the coordinates X and
    Wayland windows are placed in."""
    serial, monitors, logical, properties = _call('GetCurrentState')
    if len(monitors) != 1 or len(logical) != 1:
        raise DisplayError(f'one monitor expected: {monitors} {logical}')
    spec, modes, _ = monitors[0]
    current = [m for m in modes if m[6].get('is-current')]
    if len(current) != 1:
        raise DisplayError(f'no current mode: {modes}')
    mode_id, width, height, _, _, scales, _ = current[0]
    scale = logical[0][2]
    layout = {v: k for k, v in LAYOUT_MODES.items()}.get(properties.get('layout-mode'), 'unknown')
    divisor = scale if layout == 'logical' else 1
    return {'serial': serial, 'connector': spec[0], 'mode_id': mode_id, 'mode': [width, height],
            'supported_scales': list(scales), 'scale': scale, 'layout': layout,
            'supports_changing_layout': bool(properties.get('supports-changing-layout-mode')),
            'stage': [round(width / divisor), round(height / divisor)]}


def apply(scale, layout=None, timeout=10):
    """Gives the monitor `scale` (one of the scales mutter offers for its
    mode) and `layout`; returns the state once mutter reports both."""
    now = state()
    offered = [s for s in now['supported_scales'] if abs(s - scale) < 0.01]
    if not offered:
        raise DisplayError(f'scale {scale} is not offered for {now["mode"]}: {now["supported_scales"]}')
    # Left out, the layout mode would be mutter's default, not the current one.
    properties = {}
    if layout and now['supports_changing_layout']:
        properties['layout-mode'] = GLib.Variant('u', LAYOUT_MODES[layout])
    elif layout and layout != now['layout']:
        raise DisplayError(f'mutter cannot change its layout mode ({now["layout"]}): is '
                           'scale-monitor-framebuffer among its experimental features?')
    monitor = (now['connector'], now['mode_id'], {})
    _call('ApplyMonitorsConfig', GLib.Variant('(uua(iiduba(ssa{sv}))a{sv})',
                                              (now['serial'], TEMPORARY, [(0, 0, offered[0], 0, True, [monitor])],
                                               properties)))
    end = time.monotonic() + timeout
    while True:
        now = state()
        if abs(now['scale'] - scale) < 0.01 and (not layout or now['layout'] == layout):
            return now
        if time.monotonic() > end:
            raise DisplayError(f'mutter did not take scale {scale} ({layout}): {now}')
        time.sleep(0.1)


def main():
    try:
        if sys.argv[1:] == ['show']:
            print(json.dumps(state()))
        elif len(sys.argv) in (3, 4) and sys.argv[1] == 'set' and sys.argv[3:] in ([], ['logical'], ['physical']):
            print(json.dumps(apply(float(sys.argv[2]), sys.argv[3] if len(sys.argv) == 4 else None)))
        else:
            print('usage: mutter_display.py show | set SCALE [logical|physical]', file=sys.stderr)
            return 2
    except DisplayError as error:
        print(f'mutter_display: {error}', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
