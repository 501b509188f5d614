#pragma once
// This program's own window in a picture of the screen. Where the desktop
// names no windows and no stacking order (the desktop portal shares a whole
// monitor as one picture), the program still knows what its window looks
// like: a strip of its pixels, drawn as the window draws itself, is found in
// the shared picture by exact search, and with it the window's rectangle.
//
// Exact search finds the strip only where the compositor shows the window's
// pixels unchanged: at whole display scales, with the strip drawn at the
// window's device pixel ratio. Where the compositor resamples the window (a
// fractional scale) the strip is not found and nothing is said about it.

#include <functional>
#include <optional>

#include "platform/desktop.h"
#include "screen/screen_image.h"

namespace quillrush {

// A strip of the window as drawn now, and where the whole window (frame
// included) lies relative to the strip's top-left corner, in the strip's
// pixels. Pick a strip that only static art paints: a text or a hover
// look that changes between the drawing and the screen's next frame would
// miss it.
struct OwnWindowLook {
    ScreenImage strip;         // 24-bit
    platform::Rect window;     // relative to the strip's top-left corner
};

// The program's side of the seam: the look of its window now, or nothing
// when it has none to offer (hidden, minimised, not drawn yet).
using OwnWindowSource = std::function<std::optional<OwnWindowLook>()>;

// The window's rectangle in `screen`'s pixels (counted from its top-left
// corner) at the first place its strip shows exactly; nothing when it does
// not show there (covered, off this picture, resampled) or the look is empty.
std::optional<platform::Rect> FindOwnWindow(const ScreenImage& screen, const OwnWindowLook& look);

}  // namespace quillrush
