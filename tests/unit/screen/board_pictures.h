#pragma once
// Pictures of the game for the screen-reading tests: the committed practice
// board fixtures put back into a window picture as a capture saw them, and
// tiles painted the way the game paints them (the letter's full drawing
// centred on a coloured tile, letter pixels up to 8 off the key colour).

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "glyph_tables.h"
#include "platform/desktop.h"
#include "platform/fake/fake_desktop.h"
#include "screen/screen_image.h"

namespace quillrush::testing_art {

// Window coordinates of the fixtures: each file is a cut of a 1000 x 750
// client area whose top-left corner lies at this offset in the client area.
inline constexpr platform::Point kFixtureCropOffset{185, 15};
inline constexpr platform::Point kFixtureAnchor{795, 110};  // in the client area
inline constexpr std::int32_t kFixtureClientWidth = 1000;
inline constexpr std::int32_t kFixtureClientHeight = 750;
// A decorated window: client (0, 0) is window (4, 30).
inline constexpr platform::fake::Frame kFrame{4, 30, 4, 4};

inline Rgb TopDownPixel(const ScreenImage& image, std::int32_t x, std::int32_t y) {
    return image.PixelColor(x, image.height() - 1 - y);
}

inline void SetTopDownPixel(ScreenImage& image, std::int32_t x, std::int32_t y, Colour colour) {
    image.SetPixelColor(x, image.height() - 1 - y, colour);
}

inline Colour ColourOf(Rgb c) { return MakeColour(c.red, c.green, c.blue); }

inline ScreenImage Solid(std::int32_t width, std::int32_t height, Colour colour) {
    ScreenImage image;
    if (!image.Create(width, height, 24)) return image;
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) image.SetPixelColor(x, y, colour);
    return image;
}

// Copies `part` into `picture` with its top-left corner at (left, top),
// counted from the picture's top line; what falls outside is dropped.
inline void Paste(ScreenImage& picture, const ScreenImage& part, std::int32_t left, std::int32_t top) {
    for (std::int32_t y = 0; y < part.height(); ++y)
        for (std::int32_t x = 0; x < part.width(); ++x)
            SetTopDownPixel(picture, left + x, top + y, ColourOf(TopDownPixel(part, x, y)));
}

// The pixels of `rect` (top-down coordinates) as a picture of their own.
inline ScreenImage Crop(const ScreenImage& picture, const platform::Rect& rect) {
    ScreenImage out = Solid(rect.width(), rect.height(), 0);
    for (std::int32_t y = 0; y < rect.height(); ++y)
        for (std::int32_t x = 0; x < rect.width(); ++x)
            SetTopDownPixel(out, x, y, ColourOf(TopDownPixel(picture, rect.left + x, rect.top + y)));
    return out;
}

inline std::optional<ScreenImage> Fixture(const std::string& name) {
    return ReadBmp(std::string(QUILLRUSH_TEST_DATA) + "/fixtures/" + name + ".bmp");
}

// A window picture (window coordinates, frame included) that shows the
// fixture where the capture tool found it, the rest in the page colour.
inline ScreenImage FixtureWindowPicture(const ScreenImage& fixture, const platform::fake::Frame& frame,
                                        std::int32_t clientWidth = kFixtureClientWidth,
                                        std::int32_t clientHeight = kFixtureClientHeight,
                                        platform::Point anchorInClient = kFixtureAnchor) {
    const Colour page = ColourOf(TopDownPixel(fixture, 0, 0));
    ScreenImage picture =
        Solid(clientWidth + frame.left + frame.right, clientHeight + frame.top + frame.bottom, page);
    const std::int32_t left = frame.left + anchorInClient.x - (kFixtureAnchor.x - kFixtureCropOffset.x);
    const std::int32_t top = frame.top + anchorInClient.y - (kFixtureAnchor.y - kFixtureCropOffset.y);
    Paste(picture, fixture, left, top);
    return picture;
}

// A browser window showing the picture, its client area `clientWidth` x
// `clientHeight` inside `frame`, at screen position `at`.
inline platform::fake::FakeWindow GameWindow(ScreenImage picture, const platform::fake::Frame& frame,
                                             platform::Point at = {40, 30},
                                             std::string title = "Runeblitz - in letter lark - Chromium",
                                             std::string windowClass = "Chromium") {
    platform::fake::FakeWindow window;
    window.title = std::move(title);
    window.windowClass = std::move(windowClass);
    window.outer = {at.x, at.y, at.x + picture.width(), at.y + picture.height()};
    window.frame = frame;
    window.picture = std::move(picture);
    return window;
}

inline std::optional<ScreenImage> LetterDrawing(const GlyphSet& set, char letter) {
    return ReadBmp(std::string(QUILLRUSH_SOURCE_DIR) + "/resources/glyphs/set" + std::to_string(set.number) + "/" +
                   letter + ".bmp");
}

// Draws `letter` (a capital; anything else draws nothing) into `picture`
// (top-down coordinates) as the game does: its full drawing centred in the
// tile rectangle, rounded towards the top left, every letter pixel moved up
// to 8 off the key colour. The tile's own pixels show between the strokes.
inline bool DrawLetter(ScreenImage& picture, const platform::Rect& tile, const GlyphSet& set, char letter) {
    if (letter < 'A' || letter > 'Z') return true;
    const std::optional<ScreenImage> drawing = LetterDrawing(set, letter);
    if (!drawing) return false;
    const std::int32_t left = tile.left + (tile.width() - drawing->width()) / 2;
    const std::int32_t top = tile.top + (tile.height() - drawing->height()) / 2;
    const Rgb key{static_cast<std::uint8_t>(RedOf(set.key)), static_cast<std::uint8_t>(GreenOf(set.key)),
                  static_cast<std::uint8_t>(BlueOf(set.key))};
    static constexpr int kShifts[] = {-8, 8, 0, -5, 3, 8, -8, 6};
    for (std::int32_t y = 0; y < drawing->height(); ++y)
        for (std::int32_t x = 0; x < drawing->width(); ++x) {
            if (!(TopDownPixel(*drawing, x, y) == key)) continue;
            const int s = x * 3 + y * 5;
            auto vary = [&](int v, int k) { return std::clamp(v + kShifts[(s + k) % 8], 0, 255); };
            SetTopDownPixel(picture, left + x, top + y,
                            MakeColour(vary(key.red, 0), vary(key.green, 3), vary(key.blue, 5)));
        }
    return true;
}

// A tile of one colour with `letter` drawn on it.
inline bool PaintTile(ScreenImage& picture, const platform::Rect& tile, const GlyphSet& set, char letter,
                      Colour background) {
    for (std::int32_t y = tile.top; y < tile.bottom; ++y)
        for (std::int32_t x = tile.left; x < tile.right; ++x) SetTopDownPixel(picture, x, y, background);
    return DrawLetter(picture, tile, set, letter);
}

}  // namespace quillrush::testing_art
