#pragma once
// Measuring a pixelated page's grid. A browser that repeats pixels shows
// every game pixel as a block of screen pixels, so a colour can change
// between two screen pixels only where a line of the game's pixel grid
// falls. The anchor marker says roughly how large that grid is (to one
// screen pixel in eight); the changes of colour across the whole game area
// say it exactly: of all grids the marker allows, only the true one has a
// line at every change, and the further a change lies from the marker, the
// finer it tells the factor apart. This costs a few thousand pixel reads
// where trying each factor by reading tiles costs hundreds of tile reads.

#include <optional>

#include "screen/page_scale.h"
#include "screen/scale_search.h"
#include "screen/screen_image.h"

namespace quillrush {

// From this factor on the fit is exact: every line lies clearly inside one
// pixel or on the edge between two. Below it (110 %), lines lie so close
// that another origin may explain the changes as well, and what reads at
// the fit has the last word.
inline constexpr double kSureGridFactor = 1.2;

// The factor and the anchor point of the pixelated page in `capture` (a
// picture of `captured`, window coordinates, covering the game area), for
// `marker` found in a picture whose top-left pixel lies at `origin`.
// Nothing when the page's changes of colour do not settle it: too few of
// them, or none of the grids the marker allows fits them.
std::optional<PageScale> FitPixelatedGrid(const ScreenImage& capture, const platform::Rect& captured,
                                          const ScaledMarker& marker, platform::Point origin);

}  // namespace quillrush
