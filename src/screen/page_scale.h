#pragma once
// How the browser draws the game: at 100 %, one screen pixel per game pixel;
// at a display scale or page zoom, every game pixel spreads over `factor`
// screen pixels. The game's geometry is known at 100 % relative to the
// anchor marker, so a scaled page is read by mapping each 100 % offset from
// the anchor back to the window: window = anchor point + factor x offset.

#include <cmath>
#include <cstdint>

#include "platform/desktop.h"
#include "screen/screen_image.h"

namespace quillrush {

struct PageScale {
    // Screen pixels per game pixel; exactly 1 on the 100 % path.
    double factor = 1.0;
    // Where the game's anchor point (the corner between the marker's middle
    // pixels, whose 100 % centre is the anchor) lies, in window coordinates
    // with fractions.
    double x = 0;
    double y = 0;
    // The browser blends neighbouring pixels when it scales (no pixelated
    // rendering): edges carry mixed colours, so exact comparisons cannot hold.
    bool smooth = false;
    // The marker's unmixed pixels, window coordinates: what the input guard
    // checks before every click.
    platform::Rect marker;

    bool scaled() const { return factor != 1.0; }

    // The window pixel nearest the anchor point: the game area's anchor.
    platform::Point AnchorPixel() const {
        return {static_cast<std::int32_t>(std::lround(x)), static_cast<std::int32_t>(std::lround(y))};
    }

    // The window point of a 100 % offset from the anchor (fractions kept).
    double WindowX(double dx) const { return x + factor * dx; }
    double WindowY(double dy) const { return y + factor * dy; }
    // The window pixel that shows the middle of the 100 % pixel at offset
    // (dx, dy) from the anchor.
    platform::Point PixelAt(std::int32_t dx, std::int32_t dy) const {
        return {static_cast<std::int32_t>(std::floor(WindowX(dx + 0.5))),
                static_cast<std::int32_t>(std::floor(WindowY(dy + 0.5)))};
    }
    // The window rectangle covering a 100 % rectangle given as offsets from
    // the anchor (right and bottom exclusive).
    platform::Rect WindowRect(const platform::Rect& offsets) const {
        return {static_cast<std::int32_t>(std::floor(WindowX(offsets.left))),
                static_cast<std::int32_t>(std::floor(WindowY(offsets.top))),
                static_cast<std::int32_t>(std::ceil(WindowX(offsets.right))),
                static_cast<std::int32_t>(std::ceil(WindowY(offsets.bottom)))};
    }
};

// The 100 % picture of `offsets` (relative to the anchor) from `capture`, a
// picture of `captured` (window coordinates, covering the mapped rectangle):
// each 100 % pixel takes the screen pixel under its middle. Pixels that fall
// outside the capture are black. Empty for an empty rectangle.
ScreenImage ResampleToHundred(const ScreenImage& capture, const platform::Rect& captured, const PageScale& scale,
                              const platform::Rect& offsets);

// The 100 % picture of `offsets` captured from `window` now; nothing when
// the capture fails.
std::optional<ScreenImage> CaptureAtHundred(platform::Desktop& desktop, platform::WindowId window,
                                            const PageScale& scale, const platform::Rect& offsets);

}  // namespace quillrush
