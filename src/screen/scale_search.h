#pragma once
// Finding the anchor marker where the browser draws the page larger than
// 100 % (a display scale, a page zoom, or both): the marker is then a block
// of its colour wider than 8 and taller than 6 pixels, and its size says
// roughly how large the page is drawn. Which factor exactly is decided by
// what the page shows at each candidate: the scaled search only proposes.

#include <optional>
#include <vector>

#include "screen/page_scale.h"
#include "screen/screen_image.h"

namespace quillrush {

// Factors the scaled search considers: a display scale of 1 to 3 times a
// page zoom of 50 to 200 %; below 1 a game pixel has no screen pixel of its
// own and cannot be read exactly.
inline constexpr double kMinPageScale = 1.0;
inline constexpr double kMaxPageScale = 6.0;

// The anchor marker at 100 %, in game pixels.
inline constexpr std::int32_t kMarkerWidth = 8;
inline constexpr std::int32_t kMarkerHeight = 6;

// The anchor marker as the screen shows it, in the coordinates of the
// picture searched.
struct ScaledMarker {
    platform::Rect pure;   // the block of pixels of exactly the marker's colour
    double width = 0;      // marker colour summed across the middle line (pixels)
    double height = 0;     // and down the middle column
    double centreX = 0;    // the middle of that colour along the line, with fractions
    double centreY = 0;
    bool smooth = false;   // its edges are blends: the browser smooths the page
};

// The first block of the marker's colour (in scan order: top line first,
// then left to right) that is larger than the 100 % marker in both
// directions, measured; nothing when there is none. With `evenExact`, a
// block of exactly the 100 % marker's size counts too: at 110 % the marker
// may cover 8 x 6 screen pixels.
std::optional<ScaledMarker> FindScaledMarker(const ScreenImage& picture, bool evenExact = false);

// Whether a block of the marker's colour at (x, y) of `picture` (its
// top-left pixel) is exactly the 100 % marker, 8 x 6, with no pixel of that
// colour around it and no blend of it beside it (a smoothed page at about
// 120 % keeps an unmixed 8 x 6 core). Reads up to three pixels left of it.
bool ExactMarkerAt(const ScreenImage& picture, std::int32_t x, std::int32_t y);

// The scales to try for a marker found in a picture whose top-left pixel is
// at `origin` (window coordinates), most likely first. Smoothed pages give
// the factor to a fraction of a percent; pixelated ones to one pixel in
// eight, so every factor that fits the block's size is proposed, in steps
// fine enough to meet the exact one at the far side of the board.
std::vector<PageScale> ScaleCandidates(const ScaledMarker& marker, platform::Point origin);

// The anchor places a pixelated marker allows at `scale`'s factor: the
// middle of the range (as ScaleCandidates gives it) first, then, where the
// range is wide, points a quarter in from its ends, for x and y. A smoothed
// marker's place is measured: `scale` alone.
std::vector<PageScale> AnchorVariants(const ScaledMarker& marker, platform::Point origin, const PageScale& scale);

}  // namespace quillrush
