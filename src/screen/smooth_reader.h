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
// pixel of that letter's outline (pairs of neighbouring pixels of which one
// is ink): blending costs a letter along its edges, so a long outline (a
// thin or bold letter) blurs further from its drawing than a compact one...
inline constexpr double kSmoothAcceptPerEdge = 1.8;
// ...with at most this many pixels whose weight is within kSmoothUnlike of
// the opposite of the drawing: no blend of an outline gives those, a letter
// partly covered or another shape does (at 150 % and 200 % a true letter
// shows at most 2, at 120 % up to 16)...
inline constexpr float kSmoothUnlike = 0.1F;
inline constexpr int kSmoothMostUnlike = 10;
// ...and every other letter is at least this many pixels further away. (A
// letter that differs from the nearest by a stroke, as R from P, shows that
// stroke as pixels wholly unlike the nearest drawing, which the limit above
// refuses; a bold P at 225 % lies 21 nearer to its drawing than to R's.)
inline constexpr double kSmoothMargin = 20.0;

struct SmoothReading {
    char letter;     // the letter read, or the layout's unread character
    double best;     // distance to the nearest letter
    double second;   // distance to the next nearest letter
    char nearest;    // the nearest letter, read or not
    double edges;    // outline of the nearest letter's drawing
    int unlike = 0;  // pixels wholly unlike that drawing (no blend explains them)
};

// The distances and the verdict for a tile picture already at 100 % size.
SmoothReading ReadSmoothTileDetail(const ScreenImage& tile, BoardLayout layout);

// The letter on a blended tile at 100 % size; the layout's unread character
// when no letter is both close and clearly nearer than all others.
char ReadSmoothTile(const ScreenImage& tile, BoardLayout layout);

}  // namespace quillrush
