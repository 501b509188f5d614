// Checks a screenshot of the practice board's window the way Quillrush reads
// the game: the anchor marker in the top-right quarter, the layout labels
// near it, every tile read through the two-colour reduction and the glyphs
// in test order at the rectangles the board geometry gives (and, reduced,
// exactly its letter's drawing centred in the rectangle), and the Play
// Again and OK buttons where the program presses them.
//
//   e2e_board_check --picture shot.bmp --layout regular|easy|row [--row N]
//                   [--letters TEN] [--state play|playagain|ok]
//   e2e_board_check --self-test      (the geometry against worked examples)
//
// Prints "picture W H", "anchor X Y", "tile I CX CY", "submit X Y" and, when shown,
// "playagain X Y" and "ok X Y" (button centres) in the picture's
// coordinates, then one line per failed check. Exit status: 0 all checks
// passed, 1 a check failed, 2 no anchor marker (the page is not drawn yet),
// 3 bad arguments or an unreadable picture.

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "glyph_tables.h"
#include "screen/resources.h"
#include "screen/screen_image.h"
#include "screen/template_search.h"

namespace quillrush {
namespace {

struct Rect {
    int left, top, right, bottom;
    friend bool operator==(const Rect&, const Rect&) = default;
};

enum class Layout { Regular, Easy, Row };

constexpr Colour kWhite = MakeColour(255, 255, 255);
constexpr Rgb kAnchorRgb{255, 151, 1};

// Tile rectangles from the anchor. Three-row layouts: 45 x 40 tiles in rows
// of 3, 4 and 3; the regular layout lies 38 pixels left of the Easy one.
// Row layout: ten 41 x 37 tiles 45 apart, shifted by the row position.
std::array<Rect, 10> TileRects(Layout layout, int rowPosition, Point a) {
    static constexpr int kEasyLeft[10] = {-441, -371, -301, -476, -406, -336, -266, -439, -369, -299};
    static constexpr int kTop[10] = {117, 117, 117, 200, 200, 200, 200, 280, 280, 280};
    std::array<Rect, 10> rects{};
    for (int i = 0; i < 10; ++i) {
        if (layout == Layout::Row) {
            const int dx = rowPosition == 2 ? -136 : rowPosition == 3 ? 10 : 0;
            const int dy = rowPosition == 2 ? 134 : rowPosition == 3 ? 274 : 0;
            const int left = a.x + dx - 463 + 45 * i;
            rects[i] = {left, a.y + dy + 9, left + 41, a.y + dy + 46};
        } else {
            const int left = a.x + kEasyLeft[i] - (layout == Layout::Regular ? 38 : 0);
            rects[i] = {left, a.y + kTop[i], left + 45, a.y + kTop[i] + 40};
        }
    }
    return rects;
}

Point SubmitPoint(Layout layout, int rowPosition, Point a) {
    if (layout != Layout::Row) return {a.x - 376, a.y + 373};
    return {a.x - 352, a.y + (rowPosition == 2 ? 254 : rowPosition == 3 ? 400 : 118)};
}

Point Centre(const Rect& r) { return {r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2}; }

int SelfTest() {
    int failures = 0;
    auto expect = [&](bool ok, const char* what) {
        if (!ok) {
            std::printf("FAIL geometry: %s\n", what);
            ++failures;
        }
    };
    const Point anchor{600, 100};
    const auto regular = TileRects(Layout::Regular, 1, anchor);
    expect(regular[0] == Rect{121, 217, 166, 257}, "regular tile 0");
    expect(Centre(regular[0]) == Point{143, 237}, "regular tile 0 centre");
    expect(regular[3] == Rect{86, 300, 131, 340}, "regular tile 3");
    const auto row2 = TileRects(Layout::Row, 2, anchor);
    expect(row2[0] == Rect{1, 243, 42, 280}, "row position 2 tile 0");
    expect(row2[9] == Rect{406, 243, 447, 280}, "row position 2 tile 9");
    expect(SubmitPoint(Layout::Row, 2, anchor) == Point{248, 354}, "row position 2 submit point");
    const auto easy = TileRects(Layout::Easy, 1, anchor);
    expect(easy[0].left == regular[0].left + 38 && easy[9].right == regular[9].right + 38, "easy lies 38 right");
    std::printf(failures ? "geometry self-test failed\n" : "geometry self-test passed\n");
    return failures ? 1 : 0;
}

// A copy of part of the picture, as a capture of that rectangle would be.
std::optional<ScreenImage> Cut(const ScreenImage& picture, const Rect& r) {
    if (r.left < 0 || r.top < 0 || r.right > picture.width() || r.bottom > picture.height()) return std::nullopt;
    ScreenImage out;
    if (!out.Create(r.right - r.left, r.bottom - r.top, 24)) return std::nullopt;
    for (int y = 0; y < out.height(); ++y) {
        const unsigned char* src = picture.Row(picture.height() - 1 - (r.top + y)) + 3 * r.left;
        std::memcpy(out.Row(out.height() - 1 - y), src, 3 * static_cast<std::size_t>(out.width()));
    }
    return out;
}

std::optional<Point> FindIn(const ScreenImage& picture, int id, const Rect& r) {
    const std::optional<ScreenImage> templ = LoadTemplate(id);
    const std::optional<ScreenImage> region = Cut(picture, r);
    if (!templ || !region) return std::nullopt;
    std::optional<Point> found = FindTemplate(*region, *templ);
    if (found) *found = {found->x + r.left, found->y + r.top};
    return found;
}

bool PairFound(const ScreenImage& picture, int primary, int alternate, const Rect& r) {
    return FindIn(picture, primary, r) || FindIn(picture, alternate, r);
}

// The letter on a tile, or the layout's character for an unread tile.
char ReadTile(const ScreenImage& picture, const Rect& r, Layout layout) {
    const testing_art::GlyphSet& set = layout == Layout::Row ? testing_art::kSet2 : testing_art::kSet1;
    const char unread = layout == Layout::Row ? '"' : ' ';
    const std::optional<ScreenImage> tile = Cut(picture, r);
    if (!tile) return unread;
    const std::optional<ScreenImage> reduced = ReduceToTwoColours(*tile, set.key, kWhite, 8);
    if (!reduced) return unread;
    for (const testing_art::Glyph& g : set.order) {
        const std::optional<ScreenImage> glyph = LoadTemplate(g.id);
        if (glyph && FindTemplate(*reduced, *glyph)) return g.letter;
    }
    return unread;
}

// The reduced tile as it must be: the letter's full drawing centred on the
// tile in the key colour, everything else white.
std::optional<ScreenImage> ExpectedTile(const Rect& r, Layout layout, char letter) {
    const testing_art::GlyphSet& set = layout == Layout::Row ? testing_art::kSet2 : testing_art::kSet1;
    ScreenImage tile;
    if (!tile.Create(r.right - r.left, r.bottom - r.top, 24)) return std::nullopt;
    for (int y = 0; y < tile.height(); ++y)
        for (int x = 0; x < tile.width(); ++x) tile.SetPixelColor(x, y, kWhite);
    if (letter < 'A' || letter > 'Z') return tile;
    const std::string path = std::string(QUILLRUSH_SOURCE_DIR) + "/resources/glyphs/set" +
                             std::to_string(set.number) + "/" + letter + ".bmp";
    const std::optional<ScreenImage> drawing = ReadBmp(path);
    if (!drawing) return std::nullopt;
    const int left = (tile.width() - drawing->width()) / 2;
    const int top = (tile.height() - drawing->height()) / 2;
    for (int y = 0; y < drawing->height(); ++y)
        for (int x = 0; x < drawing->width(); ++x) {
            const Rgb c = drawing->PixelColor(x, drawing->height() - 1 - y);
            tile.SetPixelColor(left + x, tile.height() - 1 - (top + y), MakeColour(c.red, c.green, c.blue));
        }
    return tile;
}

bool TileIsExactly(const ScreenImage& picture, const Rect& r, Layout layout, char letter) {
    const testing_art::GlyphSet& set = layout == Layout::Row ? testing_art::kSet2 : testing_art::kSet1;
    const std::optional<ScreenImage> tile = Cut(picture, r);
    const std::optional<ScreenImage> reduced = tile ? ReduceToTwoColours(*tile, set.key, kWhite, 8) : std::nullopt;
    const std::optional<ScreenImage> expected = ExpectedTile(r, layout, letter);
    if (!reduced || !expected) return false;
    const auto a = reduced->pixelBlock();
    const auto b = expected->pixelBlock();
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

struct Options {
    std::string picture;
    Layout layout = Layout::Regular;
    int row = 1;
    std::string letters;
    std::string state = "play";
};

int Check(const Options& o) {
    const std::optional<ScreenImage> picture = ReadBmp(o.picture);
    if (!picture) {
        std::printf("cannot read %s\n", o.picture.c_str());
        return 3;
    }
    const int w = picture->width();
    const int h = picture->height();
    // The program searches the top-right quarter of the client area only.
    const std::optional<Point> anchor = FindIn(*picture, 200, {w / 2, 0, w, h / 2});
    if (!anchor) {
        std::printf("no anchor marker in the top-right quarter\n");
        return 2;
    }
    const Point a = *anchor;
    std::printf("picture %d %d\n", w, h);
    std::printf("anchor %d %d\n", a.x, a.y);
    const auto rects = TileRects(o.layout, o.row, a);
    for (int i = 0; i < 10; ++i) {
        const Point c = Centre(rects[i]);
        std::printf("tile %d %d %d\n", i, c.x, c.y);
    }
    const Point submit = SubmitPoint(o.layout, o.row, a);
    std::printf("submit %d %d\n", submit.x, submit.y);

    int failures = 0;
    auto expect = [&](bool ok, const std::string& what) {
        if (!ok) {
            std::printf("FAIL %s\n", what.c_str());
            ++failures;
        }
    };

    int anchorPixels = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) anchorPixels += picture->PixelColor(x, y) == kAnchorRgb;
    expect(anchorPixels == 48, "the anchor colour appears outside the marker (" + std::to_string(anchorPixels) +
                                   " pixels instead of 48)");

    const bool easy = PairFound(*picture, 229, 260, {a.x - 60, a.y - 37, a.x - 25, a.y - 17});
    const bool row = PairFound(*picture, 230, 259, {a.x - 155, a.y - 85, a.x - 100, a.y - 55});
    expect(easy == (o.layout == Layout::Easy), easy ? "Easy label shown" : "Easy label missing");
    expect(row == (o.layout == Layout::Row), row ? "row-board label shown" : "row-board label missing");

    const std::optional<Point> playAgainAt = FindIn(*picture, 227, {a.x - 420, a.y + 155, a.x - 325, a.y + 185});
    const bool playAgain = playAgainAt.has_value();
    const bool playAgainPart = FindIn(*picture, 258, {a.x - 420, a.y + 155, a.x - 325, a.y + 185}).has_value();
    const std::optional<Point> okAt = FindIn(*picture, 228, {a.x - 404, a.y - 15, a.x - 354, a.y + 24});
    const bool ok = okAt.has_value();
    const bool okPart = FindIn(*picture, 257, {a.x - 404, a.y - 15, a.x - 354, a.y + 24}).has_value();
    if (playAgainAt) std::printf("playagain %d %d\n", playAgainAt->x, playAgainAt->y);
    if (okAt) std::printf("ok %d %d\n", okAt->x, okAt->y);
    expect(playAgain == (o.state == "playagain"), playAgain ? "Play Again shown" : "Play Again missing");
    expect(playAgainPart == playAgain, "Play Again part and whole disagree");
    expect(ok == (o.state == "ok"), ok ? "OK button shown" : "OK button missing");
    expect(okPart == ok, "OK part and whole disagree");

    if (o.state != "playagain" && !o.letters.empty()) {
        for (int i = 0; i < 10; ++i) {
            if (o.layout == Layout::Easy && (i == 2 || i == 6 || i == 9)) continue;
            char want = i < static_cast<int>(o.letters.size()) ? o.letters[i] : ' ';
            if (want >= 'a' && want <= 'z') want = static_cast<char>(want - 'a' + 'A');
            if (!(want >= 'A' && want <= 'Z')) want = o.layout == Layout::Row ? '"' : ' ';
            const char got = ReadTile(*picture, rects[i], o.layout);
            expect(got == want, "tile " + std::to_string(i) + " reads '" + got + "', expected '" + want + "'");
            expect(TileIsExactly(*picture, rects[i], o.layout, want),
                   "tile " + std::to_string(i) + " is not the drawing of '" + want + "' centred in its rectangle");
        }
        if (o.layout == Layout::Row) {
            // At the other row positions there is nothing to read, which is
            // how the program finds the right one.
            for (int other = 1; other <= 3; ++other) {
                if (other == o.row) continue;
                const auto elsewhere = TileRects(Layout::Row, other, a);
                for (int i = 0; i < 10; ++i)
                    expect(ReadTile(*picture, elsewhere[i], Layout::Row) == '"',
                           "row position " + std::to_string(other) + " tile " + std::to_string(i) + " reads a letter");
            }
        }
    }
    std::printf(failures ? "%d check(s) failed\n" : "all checks passed\n", failures);
    return failures ? 1 : 0;
}

}  // namespace
}  // namespace quillrush

int main(int argc, char** argv) {
    using namespace quillrush;
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--self-test") return SelfTest();
        if (!hasValue) {
            std::fprintf(stderr, "%s needs a value\n", arg.c_str());
            return 3;
        }
        const std::string value = argv[++i];
        if (arg == "--picture") o.picture = value;
        else if (arg == "--letters") o.letters = value;
        else if (arg == "--state") o.state = value;
        else if (arg == "--row") o.row = std::atoi(value.c_str());
        else if (arg == "--layout") {
            if (value == "regular") o.layout = Layout::Regular;
            else if (value == "easy") o.layout = Layout::Easy;
            else if (value == "row") o.layout = Layout::Row;
            else {
                std::fprintf(stderr, "unknown layout %s\n", value.c_str());
                return 3;
            }
        } else {
            std::fprintf(stderr, "unknown option %s\n", arg.c_str());
            return 3;
        }
    }
    if (o.picture.empty() || o.row < 1 || o.row > 3 ||
        (o.state != "play" && o.state != "playagain" && o.state != "ok")) {
        std::fprintf(stderr, "usage: %s --picture FILE --layout L [--row N] [--letters TEN] [--state S]\n", argv[0]);
        return 3;
    }
    return Check(o);
}
