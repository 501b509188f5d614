#pragma once
// Reading the letter on one tile: a capture of the tile, reduced to the
// layout's key colour and white, searched for the glyphs of the layout's set
// in a fixed order. The order matters: a glyph may show only part of its
// letter, and that part may also occur in a letter tested later (set 1's B
// is the left part of an E, so E is tried first).

#include <array>

#include "platform/desktop.h"
#include "screen/game_area.h"
#include "screen/screen_image.h"

namespace quillrush {

struct Glyph {
    char letter;
    int id;  // bitmap resource
};

using GlyphSet = std::array<Glyph, 26>;

// Three-row layouts, in test order.
inline constexpr GlyphSet kGlyphSet1 = {{
    {'A', 139}, {'E', 144}, {'C', 142}, {'D', 143}, {'B', 141}, {'F', 145}, {'G', 146}, {'H', 147}, {'I', 148},
    {'J', 149}, {'K', 150}, {'L', 151}, {'M', 152}, {'N', 153}, {'O', 154}, {'P', 155}, {'Q', 163}, {'R', 156},
    {'S', 158}, {'T', 138}, {'U', 159}, {'V', 160}, {'W', 161}, {'X', 162}, {'Y', 157}, {'Z', 140},
}};

// The single-row layout, in test order.
inline constexpr GlyphSet kGlyphSet2 = {{
    {'A', 232}, {'B', 251}, {'C', 233}, {'D', 234}, {'E', 235}, {'F', 236}, {'G', 237}, {'H', 238}, {'I', 239},
    {'J', 254}, {'K', 253}, {'L', 252}, {'M', 240}, {'N', 241}, {'O', 242}, {'P', 243}, {'Q', 256}, {'R', 244},
    {'S', 245}, {'T', 246}, {'U', 250}, {'V', 255}, {'W', 249}, {'X', 248}, {'Y', 231}, {'Z', 247},
}};

// Everything that is not a letter pixel becomes white.
inline constexpr Colour kNonLetterColour = MakeColour(255, 255, 255);
// Letters stray up to this far from the key colour in each channel.
inline constexpr int kLetterTolerance = 8;

struct LayoutReading {
    const GlyphSet* glyphs;
    Colour key;   // the letters' colour
    char unread;  // what a tile that matches no glyph reads as
};

constexpr LayoutReading ReadingFor(BoardLayout layout) {
    if (layout == BoardLayout::Row) return {&kGlyphSet2, MakeColour(0, 0, 0), '"'};
    return {&kGlyphSet1, MakeColour(148, 0, 214), ' '};
}

// The letter on an already captured tile picture.
char ReadTilePicture(const ScreenImage& tile, BoardLayout layout);

// What a scaled page's tile reads as when it shows ink that is no letter
// this program can be sure of: in the bonus row the unread character (a
// double quote) means an empty place, and a letter there must never pass
// for one.
inline constexpr char kUnsureLetter = '?';

// The letter on a tile picture at 100 % taken from a scaled page: exactly
// as on the 100 % path where the page is pixelated, by the whole-letter
// comparison of smooth_reader.h where the browser blends.
// A bonus-row tile that shows ink but reads as no letter gives kUnsureLetter.
char ReadTileAtHundred(const ScreenImage& tile, BoardLayout layout, bool smooth);

// The letter on the tile at `offsets` (100 %, relative to the anchor) of a
// scaled page; the layout's unread character when the capture fails.
char ReadScaledTile(platform::Desktop& desktop, platform::WindowId window, const PageScale& scale,
                    const platform::Rect& offsets, BoardLayout layout);

// The letter on the tile at `rect` (window coordinates) of `window`; the
// layout's unread character when the capture fails or no glyph matches.
char ReadTile(platform::Desktop& desktop, platform::WindowId window, const platform::Rect& rect, BoardLayout layout);

}  // namespace quillrush
