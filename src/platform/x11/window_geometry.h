#pragma once
// Where a window sits on the screen and what surrounds it. Frames come in
// two kinds: a window manager's frame around the window, announced in
// _NET_FRAME_EXTENTS, and a client-side shadow inside the window itself,
// announced in _GTK_FRAME_EXTENTS (Chromium under mutter draws an invisible
// one of about 20 pixels). The shadow is neither frame nor client area for
// the player, so the window is taken as what is left inside it. Internal to
// the X11 backend (includes Xlib).

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <span>

#include "platform/desktop.h"

namespace platform::x11 {

struct Geometry {
    Point clientOrigin;  // the client area's (0, 0) on the screen
    std::int32_t width = 0;   // of the client area
    std::int32_t height = 0;
    std::int32_t frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0;  // around the client area
    Point inset;  // the client area's (0, 0) inside the X window (the shadow's left and top)
    std::int32_t windowWidth = 0;  // the X window itself
    std::int32_t windowHeight = 0;

    Rect Outer() const {
        return {clientOrigin.x - frameLeft, clientOrigin.y - frameTop, clientOrigin.x + width + frameRight,
                clientOrigin.y + height + frameBottom};
    }
};

struct FrameAtoms {
    Atom netFrameExtents = 0;
    Atom gtkFrameExtents = 0;
};

// The window's place; `attributes` saves a round trip when the caller has them.
std::optional<Geometry> ReadGeometry(Display* display, Window root, Window window, const FrameAtoms& atoms,
                                     const XWindowAttributes* attributes = nullptr);

// Applies the extents properties (left, right, top, bottom; either may be
// absent or malformed) to a geometry that holds the bare window.
void ApplyFrameExtents(Geometry& g, std::span<const long> netExtents, std::span<const long> gtkExtents);

}  // namespace platform::x11
