#pragma once
// The game "window" of a portal session. The portal lists no windows and no
// titles: the player shares a monitor, and the game is wherever the anchor
// search finds it in that picture. The backend therefore offers one pseudo
// window for the shared area, under a title the locator's first title rule
// accepts, and lets the anchor search decide whether the game really shows.
//
// The locator looks for the anchor marker in the top-right quarter of a
// window's client area, which is where the game puts it inside the browser.
// The shared monitor has no such edges (the browser may sit anywhere on it),
// so the pseudo window reaches one share-width to the left of the share and
// one share-height below it: its top-right quarter is then the whole share.
// Everything outside the share is off screen, so it is never clicked and
// reads black.

#include <cstdint>
#include <string_view>

#include "platform/desktop.h"

namespace platform::wayland {

inline constexpr WindowId kShareWindow = 1;
inline constexpr std::string_view kShareWindowTitle = "Runeblitz in letter lark (shared screen)";

struct ShareLayout {
    Rect window;        // outer rectangle in share (screen) coordinates
    Point clientOrigin; // the same corner: the pseudo window has no frame
    Rect client;        // (0, 0, width, height)
    Rect screen;        // the share itself
};

// Nothing sensible for an empty share: every rectangle is empty then.
ShareLayout LayoutForShare(std::int32_t width, std::int32_t height);

}  // namespace platform::wayland
