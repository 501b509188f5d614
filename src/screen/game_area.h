#pragma once
// Where the game is: the browser window that shows it, the anchor marker
// that fixes the game area inside that window, the board layout, and the
// tile rectangles and points derived from them. Points and rectangles are in
// window coordinates of `gameWindow`.

#include <array>
#include <cstdint>

#include "platform/desktop.h"
#include "screen/page_scale.h"
#include "words/board.h"

namespace quillrush {

struct GameArea {
    platform::WindowId gameWindow = platform::kNoWindow;  // as found by the last locate
    int titleRule = -1;              // which of the title queries found it (-1: none)
    platform::Point anchor;          // centre of the anchor marker
    bool located = false;            // `anchor` holds for this window at this size
    // The board has read the same twice, far enough apart that the page in
    // front has painted since the area was last lost (a new tab keeps the
    // old tab's pixels on the screen for a while). Words are clicked only then.
    bool confirmed = false;
    bool zoomResetPending = false;   // the window has not yet had its zoom-reset chance
    std::uint32_t windowFoundTick = 0;                     // clock when the window was found
    platform::WindowId lastWindow = platform::kNoWindow;  // game window of the last locate that found one
    platform::Rect lastWindowRect;   // its outer rectangle then, screen coordinates
    bool easyLabel = false;          // the Easy label was seen near the anchor
    bool rowLabel = false;           // the single-row board's label was seen near the anchor
    std::int32_t rowPosition = 1;    // 1 to 3: where the single row is read
    std::array<platform::Rect, kTileCount> tileRects{};
    std::array<platform::Point, kTileCount> tileCentres{};  // recorded by the board scan, clicked by play
    platform::Point submitPoint;
    // How the page is drawn: factor 1 (the 100 % path) unless the marker was
    // only found larger. Tile rectangles and points above are then where the
    // scaled page shows them; the 100 % rectangles, relative to the anchor,
    // are what the tiles are read as.
    PageScale scale;
    std::array<platform::Rect, kTileCount> tileOffsets{};
};

enum class BoardLayout {
    Regular,  // three rows of 3, 4 and 3 tiles
    Easy,     // the three rows without tiles 2, 6 and 9
    Row,      // the bonus round: ten places in one row
};

constexpr BoardLayout LayoutOf(const GameArea& area) {
    if (area.rowLabel) return BoardLayout::Row;
    return area.easyLabel ? BoardLayout::Easy : BoardLayout::Regular;
}

}  // namespace quillrush
