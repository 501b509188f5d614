#include "platform/wayland/portal/reference_pictures.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/wayland/portal/frame_convert.h"

namespace platform::wayland {
namespace {

using quillrush::ScreenImage;

constexpr Point kSize{120, 80};

// A BGRx frame whose every pixel differs from its neighbours, by a step no
// larger than a smooth gradient's: no edges in it.
Frame MakeFrame(Point size = kSize) {
    Frame frame;
    frame.width = size.x;
    frame.height = size.y;
    frame.stride = size.x * 4;
    frame.pixels.resize(static_cast<std::size_t>(frame.stride) * size.y);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            std::uint8_t* p = frame.pixels.data() + y * frame.stride + x * 4;
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(x + y);
            p[3] = 0;
        }
    return frame;
}

void Paint(Frame& frame, const Rect& rect, std::uint8_t value) {
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            for (int c = 0; c < 3; ++c) frame.pixels[y * frame.stride + x * 4 + c] = value;
}

// What the backend does: a capture kept as a reference...
void Capture(ReferencePictures& references, const Frame& frame, const Rect& region) {
    ScreenImage out;
    ASSERT_TRUE(CopyFrameRegion(frame, region, out));
    references.Keep(region, {frame.width, frame.height}, out);
}

// ...and a click point's patch compared with it.
bool Shown(const ReferencePictures& references, const Frame& frame, Point point) {
    const Rect patch = PatchAround(point, {frame.width, frame.height});
    ScreenImage now;
    if (patch.empty() || !CopyFrameRegion(frame, patch, now)) return false;
    return references.Unchanged(patch, {frame.width, frame.height}, now);
}

TEST(PatchAround, NineByNineClippedToTheFrame) {
    EXPECT_EQ(PatchAround({50, 40}, kSize), (Rect{46, 36, 55, 45}));
    EXPECT_EQ(PatchAround({0, 0}, kSize), (Rect{0, 0, 5, 5}));
    EXPECT_EQ(PatchAround({119, 79}, kSize), (Rect{115, 75, 120, 80}));
    EXPECT_TRUE(PatchAround({120, 10}, kSize).empty());
    EXPECT_TRUE(PatchAround({-1, 10}, kSize).empty());
}

TEST(ReferencePictures, UnchangedPixelsAreShown) {
    ReferencePictures references;
    const Frame frame = MakeFrame();
    Capture(references, frame, {10, 10, 100, 70});
    for (const Point p : {Point{50, 40}, Point{14, 14}, Point{95, 65}}) EXPECT_TRUE(Shown(references, frame, p));
}

TEST(ReferencePictures, OnePixelDifferingInThePatchIsNotShown) {
    ReferencePictures references;
    Frame frame = MakeFrame();
    Capture(references, frame, {10, 10, 100, 70});
    // Each corner of the 9x9 patch, and its centre.
    for (const Point changed : {Point{46, 36}, Point{54, 36}, Point{46, 44}, Point{54, 44}, Point{50, 40}}) {
        Frame later = frame;
        later.pixels[changed.y * later.stride + changed.x * 4 + 1] ^= 1;
        EXPECT_FALSE(Shown(references, later, {50, 40})) << changed.x << "," << changed.y;
    }
    // A change just outside the patch does not matter.
    Frame later = frame;
    Paint(later, {55, 30, 60, 50}, 0);
    EXPECT_TRUE(Shown(references, later, {50, 40}));
}

TEST(ReferencePictures, PaddingByteIsNoColour) {
    ReferencePictures references;
    Frame frame = MakeFrame();
    Capture(references, frame, {10, 10, 100, 70});
    frame.pixels[40 * frame.stride + 50 * 4 + 3] = 0xFF;
    EXPECT_TRUE(Shown(references, frame, {50, 40}));
}

TEST(ReferencePictures, NoCoveringReferenceIsNotShown) {
    ReferencePictures references;
    const Frame frame = MakeFrame();
    EXPECT_FALSE(Shown(references, frame, {50, 40}));  // nothing kept yet
    Capture(references, frame, {10, 10, 60, 60});
    EXPECT_FALSE(Shown(references, frame, {80, 40}));  // outside it
    EXPECT_FALSE(Shown(references, frame, {57, 40}));  // patch reaches past its edge
    EXPECT_TRUE(Shown(references, frame, {55, 40}));   // patch just inside
}

TEST(ReferencePictures, SmallCapturesAreNotKept) {
    ReferencePictures references;
    const Frame frame = MakeFrame();
    Capture(references, frame, {40, 30, 40 + kReferenceMinSide - 1, 30 + 40});
    Capture(references, frame, {40, 30, 40 + 40, 30 + kReferenceMinSide - 1});
    EXPECT_FALSE(Shown(references, frame, {50, 40}));
    Capture(references, frame, {40, 30, 40 + kReferenceMinSide, 30 + kReferenceMinSide});
    EXPECT_TRUE(Shown(references, frame, {50, 40}));
}

TEST(ReferencePictures, NewestCoveringReferenceWins) {
    ReferencePictures references;
    Frame frame = MakeFrame();
    Capture(references, frame, {0, 0, 120, 80});
    Frame covered = frame;
    Paint(covered, {40, 20, 90, 60}, 0x55);  // a window over part of it
    Capture(references, covered, {20, 10, 100, 70});
    // The newer picture (with the window) decides, though the older matches the board.
    EXPECT_FALSE(Shown(references, frame, {50, 40}));
    EXPECT_TRUE(Shown(references, covered, {50, 40}));
    // Where only the older one covers, it decides.
    EXPECT_TRUE(Shown(references, frame, {10, 40}));
}

TEST(ReferencePictures, OnlyTheLastFewAreKept) {
    ReferencePictures references;
    const Frame frame = MakeFrame({400, 300});  // a budget far above these captures
    Capture(references, frame, {0, 0, 40, 40});  // the only one covering (10, 10)
    // Distinct places (none inside another), as different tiles are.
    const auto tile = [](int i) { return Rect{100 + i, 100, 100 + i + kReferenceMinSide, 100 + kReferenceMinSide}; };
    for (int i = 0; i < ReferencePictures::kKept - 1; ++i) Capture(references, frame, tile(i));
    EXPECT_TRUE(Shown(references, frame, {10, 10}));
    Capture(references, frame, tile(ReferencePictures::kKept));
    EXPECT_FALSE(Shown(references, frame, {10, 10}));
}

TEST(ReferencePictures, ReadingTheSameTilesAgainKeepsTheWholeShareSearch) {
    ReferencePictures references;
    Frame frame = MakeFrame();
    Capture(references, frame, {0, 0, 120, 80});  // the only one covering (100, 70), the "submit point"
    const Rect tiles[] = {{0, 0, 40, 40}, {40, 0, 80, 40}};
    for (int scan = 0; scan < 3 * ReferencePictures::kKept; ++scan) {
        Paint(frame, {18, 18, 22, 22}, static_cast<std::uint8_t>(scan));  // a tile's look changes
        for (const Rect& tile : tiles) Capture(references, frame, tile);
    }
    EXPECT_TRUE(Shown(references, frame, {100, 70}));
    EXPECT_TRUE(Shown(references, frame, {20, 20}));  // the newest read of the tile decides
}

TEST(ReferencePictures, OldestGoWhenThePixelBudgetIsExceeded) {
    static_assert(ReferencePictures::kBudgetFrames == 2);
    ReferencePictures references;
    const Frame frame = MakeFrame();
    Capture(references, frame, {0, 0, 40, 40});  // 1600 pixels, the only one covering (10, 10)
    // 6400 pixels each, none inside another; the budget is 2 * 9600.
    Capture(references, frame, {40, 0, 120, 80});
    Capture(references, frame, {39, 0, 119, 80});
    EXPECT_TRUE(Shown(references, frame, {10, 10}));
    Capture(references, frame, {38, 0, 118, 80});
    EXPECT_FALSE(Shown(references, frame, {10, 10}));
    EXPECT_TRUE(Shown(references, frame, {80, 40}));
}

TEST(ReferencePictures, PatchClippedAtTheScreenEdge) {
    ReferencePictures references;
    Frame frame = MakeFrame();
    // The capture reaches past the frame's right and bottom edges (the share
    // window does): only the frame's part is kept, and it covers edge patches.
    Capture(references, frame, {60, 30, 200, 160});
    EXPECT_TRUE(Shown(references, frame, {119, 79}));
    EXPECT_TRUE(Shown(references, frame, {117, 78}));
    Frame later = frame;
    Paint(later, {119, 79, 120, 80}, 0x33);  // the corner pixel itself
    EXPECT_FALSE(Shown(references, later, {116, 76}));
    EXPECT_TRUE(Shown(references, later, {114, 74}));  // patch ends before the corner
}

TEST(ReferencePictures, OtherFrameSizeOrClearedIsNotShown) {
    ReferencePictures references;
    const Frame frame = MakeFrame();
    Capture(references, frame, {0, 0, 120, 80});
    const Rect patch = PatchAround({50, 40}, kSize);
    ScreenImage now;
    ASSERT_TRUE(CopyFrameRegion(frame, patch, now));
    EXPECT_TRUE(references.Unchanged(patch, kSize, now));
    EXPECT_FALSE(references.Unchanged(patch, {kSize.x + 1, kSize.y}, now));
    references.Clear();
    EXPECT_FALSE(references.Unchanged(patch, kSize, now));
}

TEST(PatchUnchanged, MismatchedPicturesAreNotUnchanged) {
    const Frame frame = MakeFrame();
    ScreenImage reference, now;
    ASSERT_TRUE(CopyFrameRegion(frame, {0, 0, 60, 60}, reference));
    ASSERT_TRUE(CopyFrameRegion(frame, {20, 20, 29, 29}, now));
    EXPECT_TRUE(PatchUnchanged({0, 0, 60, 60}, reference, {20, 20, 29, 29}, now));
    EXPECT_FALSE(PatchUnchanged({0, 0, 60, 60}, reference, {20, 20, 30, 29}, now));  // size disagrees
    EXPECT_FALSE(PatchUnchanged({0, 0, 61, 60}, reference, {20, 20, 29, 29}, now));
    EXPECT_FALSE(PatchUnchanged({0, 0, 60, 60}, ScreenImage{}, {20, 20, 29, 29}, now));
}

// A tile's face with a vertical stroke through the patch, its edges
// antialiased, at a 9x9 patch around (20, 20).
constexpr std::uint8_t kFace[3] = {0xc4, 0xe4, 0xf0};    // BGR
constexpr std::uint8_t kStroke[3] = {0xb6, 0x59, 0x9b};
constexpr std::uint8_t kBlend[3] = {0xbd, 0x9e, 0xc5};  // half of each

void Put(Frame& frame, int x, int y, const std::uint8_t (&bgr)[3]) {
    for (int c = 0; c < 3; ++c) frame.pixels[y * frame.stride + x * 4 + c] = bgr[c];
}

Frame StrokeFrame() {
    Frame frame = MakeFrame();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) Put(frame, x, y, x >= 17 && x <= 23 ? kStroke : kFace);
    for (int y = 0; y < 40; ++y) {
        Put(frame, 16, y, kBlend);
        Put(frame, 24, y, kBlend);
    }
    return frame;
}

bool PatchShown(const Frame& was, const Frame& is) {
    ScreenImage reference, now;
    const Rect region{0, 0, 40, 40};
    const Rect patch = PatchAround({20, 20}, {is.width, is.height});
    return CopyFrameRegion(was, region, reference) && CopyFrameRegion(is, patch, now) &&
           PatchUnchanged(region, reference, patch, now);
}

// A browser at a fractional scale draws the stroke again a fraction of a
// pixel off when a neighbouring tile lights up; anything else is a change.
TEST(PatchUnchanged, OnlyEdgesMayBeDrawnAgainAndOnlyInTheirOwnColours) {
    const Frame was = StrokeFrame();
    struct Case {
        const char* what;
        void (*change)(Frame&);
        bool shown;
    };
    const Case cases[] = {
        {"the same pixels", [](Frame&) {}, true},
        {"the stroke's edges drawn a little further left",
         [](Frame& f) {
             for (int y = 0; y < 40; ++y) {
                 Put(f, 16, y, kStroke);
                 Put(f, 24, y, kFace);
                 Put(f, 23, y, kBlend);
             }
         },
         true},
        {"an edge pixel in a colour of neither side",
         [](Frame& f) { Put(f, 16, 20, {0x10, 0x10, 0x10}); }, false},
        {"a pixel of the tile's face one step off", [](Frame& f) { f.pixels[20 * f.stride + 18 * 4] ^= 1; }, false},
        {"a pixel inside the stroke in the face's colour", [](Frame& f) { Put(f, 20, 20, kFace); }, false},
        {"a window in the face's colour over the patch",
         [](Frame& f) {
             for (int y = 10; y < 30; ++y)
                 for (int x = 10; x < 30; ++x) Put(f, x, y, kFace);
         },
         false},
        {"the tile lit", [](Frame& f) { Paint(f, {0, 0, 40, 40}, 200); }, false},
    };
    for (const Case& c : cases) {
        Frame is = was;
        c.change(is);
        EXPECT_EQ(PatchShown(was, is), c.shown) << c.what;
    }
}

// A word: tiles light up as they are pressed, and the submit clears them.
TEST(PressedLooks, ShownAgainOnlyOnceEveryPressedPointLooksAsBeforeItsPress) {
    const Frame before = MakeFrame();
    const Point tiles[] = {{20, 20}, {60, 20}, {100, 60}};
    const Point submit{60, 70};
    PressedLooks looks;
    ScreenImage scratch;
    EXPECT_TRUE(looks.AllShownAgain(before, scratch));  // nothing pressed
    Frame chain = before;
    for (const Point tile : tiles) {
        looks.Keep(chain, tile);
        Paint(chain, {tile.x - 6, tile.y - 6, tile.x + 7, tile.y + 7}, 200);  // lit after its press
        looks.Observe(chain);
    }
    looks.Keep(chain, submit);  // its look does not change
    EXPECT_FALSE(looks.AllShownAgain(chain, scratch));
    // The chain cleared but for one tile, or one pixel of it.
    Frame partly = before;
    Paint(partly, {100, 60, 101, 61}, 200);
    EXPECT_FALSE(looks.AllShownAgain(partly, scratch));
    EXPECT_TRUE(looks.AllShownAgain(before, scratch));
    // A frame of another size shows none of them.
    EXPECT_FALSE(looks.AllShownAgain(MakeFrame({kSize.x, kSize.y + 1}), scratch));
    looks.Clear();
    // Play Again, pressed alone, opens a new board where it was.
    looks.Keep(before, {60, 70});
    EXPECT_TRUE(looks.AllShownAgain(chain, scratch));
    looks.Clear();
    EXPECT_TRUE(looks.Empty());
    EXPECT_TRUE(looks.AllShownAgain(chain, scratch));
}

// A busy browser draws a press late: a frame made after the submit can
// still show the tiles as before their presses, or the chain half drawn.
// Only a frame that shows a tile seen lit unlit again counts, whether or
// not the others were seen lit (the stream of a large monitor misses some).
TEST(PressedLooks, DoneOnlyOnceATileSeenLitIsUnlitAgain) {
    const Frame before = MakeFrame();
    const Point tiles[] = {{20, 20}, {60, 20}};
    PressedLooks looks;
    ScreenImage scratch;
    for (const Point tile : tiles) looks.Keep(before, tile);
    looks.Keep(before, {60, 70});  // the submit
    EXPECT_FALSE(looks.AllShownAgain(before, scratch));  // none drawn yet
    Frame firstLit = before;
    Paint(firstLit, {14, 14, 27, 27}, 200);
    looks.Observe(firstLit);
    EXPECT_FALSE(looks.AllShownAgain(firstLit, scratch));
    EXPECT_TRUE(looks.AllShownAgain(before, scratch));  // the second one lit and cleared unseen
}

TEST(PressedLooks, OnlyTheNewestPressesAreKeptAndPointsOffTheFrameNone) {
    const Frame before = MakeFrame();
    PressedLooks looks;
    looks.Keep(before, {kSize.x + 5, 10});
    EXPECT_TRUE(looks.Empty());
    for (int i = 0; i <= PressedLooks::kKept; ++i) looks.Keep(before, {5 + 6 * i, 40});
    ScreenImage scratch;
    Frame lit = before;
    for (int i = 0; i <= PressedLooks::kKept; ++i) Paint(lit, {5 + 6 * i, 40, 6 + 6 * i, 41}, 200);
    looks.Observe(lit);
    Frame changed = before;
    Paint(changed, {5, 40, 6, 41}, 200);  // only the first press's point
    EXPECT_TRUE(looks.AllShownAgain(changed, scratch));
    Paint(changed, {5 + 6 * PressedLooks::kKept, 40, 6 + 6 * PressedLooks::kKept, 41}, 200);  // the newest
    EXPECT_FALSE(looks.AllShownAgain(changed, scratch));
}

}  // namespace
}  // namespace platform::wayland
