#pragma once
// Tile rectangles and the submit point, derived from the anchor marker.

#include "screen/game_area.h"

namespace quillrush {

// Writes `tileRects` and `submitPoint` of `area` from its anchor, layout and
// row position. An anchor with x = 0 was never found: nothing changes.
// On a scaled page the rectangles are where the page shows the tiles, and
// `tileOffsets` holds them at 100 % relative to the anchor.
void ComputeBoardGeometry(GameArea& area);

// The 100 % geometry around `area.anchor`, whatever its value.
void ComputeHundredGeometry(GameArea& area);

// The point a tile is clicked at: the middle of its rectangle, rounded
// towards the top left.
constexpr platform::Point TileCentre(const platform::Rect& r) {
    return {r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2};
}

}  // namespace quillrush
