#!/usr/bin/env python3
"""Exit status 0 when a compositing manager runs on $DISPLAY's screen 0 (it
owns the _NET_WM_CM_S0 selection), 1 when none does, 2 without a display."""

import ctypes
import ctypes.util
import sys


def main():
    name = ctypes.util.find_library('X11')
    if not name:
        return 2
    xlib = ctypes.CDLL(name)
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XGetSelectionOwner.restype = ctypes.c_ulong
    xlib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(None)
    if not display:
        return 2
    try:
        atom = xlib.XInternAtom(display, b'_NET_WM_CM_S0', 0)
        return 0 if xlib.XGetSelectionOwner(display, atom) != 0 else 1
    finally:
        xlib.XCloseDisplay(display)


if __name__ == '__main__':
    sys.exit(main())
