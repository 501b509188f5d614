#pragma once
// Finding application windows where no window manager lists them in
// stacking order: a walk of the window tree. Window managers and compositors
// differ in what they offer: an EWMH manager lists its clients, a manager
// without EWMH (or weston's Xwayland support) only reparents them into frame
// windows, and without any manager the applications' windows sit directly
// under the root. Internal to the X11 backend (includes Xlib).

#include <X11/Xlib.h>

#include <span>
#include <vector>

namespace platform::x11 {

// The children of `window`, bottom to top; empty when the window is gone.
std::vector<Window> ChildrenOf(Display* display, Window window);

// The application window inside the top-level window `toplevel`: the
// nearest window in its subtree that carries WM_STATE (itself, or a client
// inside frame windows, searched a few levels deep, topmost child first).
// Where nothing in the subtree carries WM_STATE (no window manager runs), a
// shown, non-override-redirect InputOutput top-level window is taken as it
// is. 0 when there is none or `toplevel` is gone.
Window ClientInside(Display* display, Window toplevel, Atom wmState);

// The application windows under `root`, topmost first, found by walking the
// tree; withdrawn ones are left out.
std::vector<Window> ClientsFromTree(Display* display, Window root, Atom wmState);

// `clients` (a window manager's list in no particular order) topmost first:
// in the stacking order of the tree walk, then any the walk did not find,
// the most recently listed first.
std::vector<Window> OrderByStacking(Display* display, Window root, Atom wmState, std::span<const long> clients);

}  // namespace platform::x11
