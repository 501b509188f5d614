#pragma once
// Reading a tile that the browser scaled with blended edges (no pixelated
// rendering). Exact glyph tests cannot hold there: a letter's edge pixels
// carry a mix of the key colour and the tile's. Instead every pixel gets a
// weight, how much of the key colour it holds (0 to 1), and the tile is
// compared with the whole drawing of every letter of the set: the distance
// to a letter is the sum, over the whole tile, of how far each weight is
// from what that letter's drawing has there. A letter is read only when it
// is close and every other letter is far: an unread tile is acceptable, a
// misread one is not.

#include <array>

#include "screen/game_area.h"
#include "screen/screen_image.h"

namespace quillrush {

// A tile is read only when its nearest letter is at most this distance per
// letter pixel of that letter's drawing, or this many pixels for a thin
// letter (blending costs an I almost as much along its long edges as a
// wide letter)...
inline constexpr double kSmoothAcceptShare = 0.45;
inline constexpr double kSmoothAcceptPixels = 80.0;
// ...and every other letter is at least this many pixels further away.
inline constexpr double kSmoothMargin = 30.0;

struct SmoothReading {
    char letter;     // the letter read, or the layout's unread character
    double best;     // distance to the nearest letter
    double second;   // distance to the next nearest letter
    char nearest;    // the nearest letter, read or not
    double pixels;   // letter pixels of the nearest letter's drawing
};

// The distances and the verdict for a tile picture already at 100 % size.
SmoothReading ReadSmoothTileDetail(const ScreenImage& tile, BoardLayout layout);

// The letter on a blended tile at 100 % size; the layout's unread character
// when no letter is both close and clearly nearer than all others.
char ReadSmoothTile(const ScreenImage& tile, BoardLayout layout);

}  // namespace quillrush
