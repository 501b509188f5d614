#pragma once
// The full drawing of every letter of both glyph sets, as the game draws it
// on a tile: letter pixels in the set's key colour, the rest white. Glyph
// bitmaps show only the part of a letter that tells it apart in the exact
// search; a blended (smoothed) tile is compared with whole letters instead.

#include <cstddef>
#include <optional>

#include "screen/screen_image.h"

namespace quillrush {

// The drawing of `letter` (A to Z) of glyph set 1 or 2; nothing otherwise.
const ScreenImage* FullLetterDrawing(int set, char letter);

namespace embedded {
struct DrawingEntry {
    int set;
    char letter;
    const unsigned char* data;
    std::size_t size;
};
extern const DrawingEntry kDrawings[];
extern const std::size_t kDrawingCount;
}  // namespace embedded

}  // namespace quillrush
