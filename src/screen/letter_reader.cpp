#include "screen/letter_reader.h"

#include <cstdlib>

#include "screen/letter_drawings.h"
#include "screen/resources.h"
#include "screen/smooth_reader.h"
#include "screen/template_search.h"
#include "screen/window_capture.h"

namespace quillrush {

char ReadTilePicture(const ScreenImage& tile, BoardLayout layout) {
    const LayoutReading reading = ReadingFor(layout);
    const std::optional<ScreenImage> reduced = ReduceToTwoColours(tile, reading.key, kNonLetterColour, kLetterTolerance);
    if (!reduced) return reading.unread;
    for (const Glyph& glyph : *reading.glyphs) {
        if (FindTemplateInBitmap(*reduced, glyph.id)) return glyph.letter;
    }
    return reading.unread;
}

namespace {

// Pixels near the key colour: a letter, or a part of one, is on the tile.
bool ShowsInk(const ScreenImage& tile, Colour key) {
    constexpr int kNear = 48;
    constexpr int kEnough = 12;
    int count = 0;
    for (std::int32_t y = 0; y < tile.height(); ++y)
        for (std::int32_t x = 0; x < tile.width(); ++x) {
            const Rgb c = tile.PixelColor(x, y);
            if (std::abs(c.red - RedOf(key)) <= kNear && std::abs(c.green - GreenOf(key)) <= kNear &&
                std::abs(c.blue - BlueOf(key)) <= kNear && ++count >= kEnough)
                return true;
        }
    return false;
}

char ReadLetterAtHundred(const ScreenImage& tile, BoardLayout layout, bool smooth) {
    // Never the exact test on a blended tile: a blurred E may still hold B's
    // glyph (its left part) exactly while E's own no longer matches.
    if (smooth) return ReadSmoothTile(tile, layout);
    const LayoutReading reading = ReadingFor(layout);
    const std::optional<ScreenImage> reduced = ReduceToTwoColours(tile, reading.key, kNonLetterColour, kLetterTolerance);
    if (!reduced) return reading.unread;
    // The same glyphs in the same order as ReadTilePicture, kept loaded: a
    // scale search reads hundreds of candidate tiles.
    static const std::array<std::array<std::optional<ScreenImage>, 26>, 2> glyphs = [] {
        std::array<std::array<std::optional<ScreenImage>, 26>, 2> loaded;
        for (std::size_t i = 0; i < 26; ++i) {
            loaded[0][i] = LoadTemplate(kGlyphSet1[i].id);
            loaded[1][i] = LoadTemplate(kGlyphSet2[i].id);
        }
        return loaded;
    }();
    const auto& set = glyphs[layout == BoardLayout::Row ? 1 : 0];
    char letter = reading.unread;
    for (std::size_t i = 0; i < set.size(); ++i) {
        if (set[i] && FindTemplate(*reduced, *set[i])) {
            letter = (*reading.glyphs)[i].letter;
            break;
        }
    }
    if (letter == reading.unread) return letter;
    // The mapping back to 100 % is exact only where the scale was found
    // exactly; one repeated or lost column could turn an E into a B (its
    // glyph is E's left part). So the whole letter must be on the tile,
    // pixel for pixel, or the tile is not read.
    const ScreenImage* drawing = FullLetterDrawing(layout == BoardLayout::Row ? 2 : 1, letter);
    if (drawing == nullptr || !FindTemplate(*reduced, *drawing)) return reading.unread;
    return letter;
}

}  // namespace

char ReadTileAtHundred(const ScreenImage& tile, BoardLayout layout, bool smooth) {
    const char letter = ReadLetterAtHundred(tile, layout, smooth);
    if (layout == BoardLayout::Row && letter == ReadingFor(layout).unread && ShowsInk(tile, ReadingFor(layout).key))
        return kUnsureLetter;
    return letter;
}

char ReadScaledTile(platform::Desktop& desktop, platform::WindowId window, const PageScale& scale,
                    const platform::Rect& offsets, BoardLayout layout) {
    const std::optional<ScreenImage> tile = CaptureAtHundred(desktop, window, scale, offsets);
    if (!tile) return ReadingFor(layout).unread;
    return ReadTileAtHundred(*tile, layout, scale.smooth);
}

char ReadTile(platform::Desktop& desktop, platform::WindowId window, const platform::Rect& rect, BoardLayout layout) {
    const WindowCapture capture = CaptureWindowRegion(desktop, window, rect);
    if (!capture.success) return ReadingFor(layout).unread;
    return ReadTilePicture(capture.picture, layout);
}

}  // namespace quillrush
