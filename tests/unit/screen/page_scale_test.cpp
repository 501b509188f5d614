// The scaled page: mapping 100 % offsets onto the window and back, finding
// the larger anchor marker, the candidate factors it allows, and reading
// blended tiles without ever mistaking one letter for another.

#include "screen/page_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "board_pictures.h"
#include "screen/grid_fit.h"
#include "screen/scale_search.h"
#include "screen/letter_reader.h"
#include "screen/smooth_reader.h"

namespace quillrush {
namespace {

using platform::Point;
using platform::Rect;
using testing_art::SetTopDownPixel;
using testing_art::TopDownPixel;

constexpr Colour kMarker = MakeColour(255, 151, 1);
constexpr Colour kBadge = MakeColour(20, 20, 30);

// A small 100 % picture whose every pixel differs from its neighbours.
ScreenImage Pattern(std::int32_t w, std::int32_t h) {
    ScreenImage p = testing_art::Solid(w, h, 0);
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x)
            SetTopDownPixel(p, x, y, MakeColour(x * 17 % 256, y * 29 % 256, (x + y) % 256));
    return p;
}

// What a browser shows of `hundred` at `factor` without smoothing: each
// screen pixel takes the 100 % pixel under its middle; `shift` moves the
// page's origin by that many screen pixels.
ScreenImage Pixelated(const ScreenImage& hundred, double factor, double shift = 0) {
    const auto w = static_cast<std::int32_t>(std::ceil(hundred.width() * factor + shift));
    const auto h = static_cast<std::int32_t>(std::ceil(hundred.height() * factor + shift));
    ScreenImage out = testing_art::Solid(w, h, 0);
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            const auto sx = static_cast<std::int32_t>(std::floor((x + 0.5 - shift) / factor));
            const auto sy = static_cast<std::int32_t>(std::floor((y + 0.5 - shift) / factor));
            if (sx < 0 || sy < 0 || sx >= hundred.width() || sy >= hundred.height()) continue;
            SetTopDownPixel(out, x, y, testing_art::ColourOf(TopDownPixel(hundred, sx, sy)));
        }
    return out;
}

// The same with the blending of a smoothing browser: each screen pixel is
// the bilinear mix of the 100 % pixels around its middle.
ScreenImage Blended(const ScreenImage& hundred, double factor) {
    const auto w = static_cast<std::int32_t>(std::ceil(hundred.width() * factor));
    const auto h = static_cast<std::int32_t>(std::ceil(hundred.height() * factor));
    ScreenImage out = testing_art::Solid(w, h, 0);
    auto at = [&](std::int32_t x, std::int32_t y) {
        return TopDownPixel(hundred, std::clamp(x, 0, hundred.width() - 1), std::clamp(y, 0, hundred.height() - 1));
    };
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            const double u = (x + 0.5) / factor - 0.5, v = (y + 0.5) / factor - 0.5;
            const auto x0 = static_cast<std::int32_t>(std::floor(u)), y0 = static_cast<std::int32_t>(std::floor(v));
            const double fx = u - x0, fy = v - y0;
            double c[3] = {0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                const Rgb p = at(x0 + k % 2, y0 + k / 2);
                const double weight = (k % 2 ? fx : 1 - fx) * (k / 2 ? fy : 1 - fy);
                c[0] += weight * p.red;
                c[1] += weight * p.green;
                c[2] += weight * p.blue;
            }
            SetTopDownPixel(out, x, y,
                            MakeColour(static_cast<int>(std::lround(c[0])), static_cast<int>(std::lround(c[1])),
                                       static_cast<int>(std::lround(c[2]))));
        }
    return out;
}

TEST(PageScale, MapsOffsetsFromTheAnchorOntoTheWindow) {
    PageScale s;
    s.factor = 2;
    s.x = 100;
    s.y = 50;
    EXPECT_EQ(s.PixelAt(0, 0), (Point{101, 51}));
    EXPECT_EQ(s.PixelAt(-1, -1), (Point{99, 49}));
    EXPECT_EQ(s.WindowRect({-4, -3, 4, 3}), (Rect{92, 44, 108, 56}));
    s.factor = 1.5;
    EXPECT_EQ(s.PixelAt(-4, 0), (Point{94, 50}));  // 100 - 6 + 0.75
    EXPECT_EQ(s.WindowRect({-4, -3, 4, 3}), (Rect{94, 45, 106, 55}));
    EXPECT_FALSE(PageScale{}.scaled());
}

class Resample : public ::testing::TestWithParam<double> {};

// Every 100 % pixel comes back exactly from a pixelated page, whatever the
// factor and wherever the page's origin falls.
TEST_P(Resample, GivesBackThePixelatedPageAt100Percent) {
    const double factor = GetParam();
    const ScreenImage hundred = Pattern(30, 20);
    for (const double shift : {0.0, 0.4, 0.9}) {
        const ScreenImage page = Pixelated(hundred, factor, shift);
        PageScale s;
        s.factor = factor;
        s.x = shift;  // the anchor at the 100 % picture's top-left corner
        s.y = shift;
        const ScreenImage back = ResampleToHundred(page, {0, 0, page.width(), page.height()}, s, {0, 0, 30, 20});
        ASSERT_EQ(back.width(), 30);
        EXPECT_TRUE(std::ranges::equal(back.pixelBlock(), hundred.pixelBlock())) << "shift " << shift;
    }
}

INSTANTIATE_TEST_SUITE_P(Factors, Resample, ::testing::Values(1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0));

TEST(Resample, FillsWhatLiesOutsideTheCaptureWithBlack) {
    const ScreenImage page = testing_art::Solid(4, 4, MakeColour(9, 9, 9));
    PageScale s;
    s.factor = 2;
    const ScreenImage back = ResampleToHundred(page, {0, 0, 4, 4}, s, {0, 0, 4, 1});
    EXPECT_EQ(TopDownPixel(back, 1, 0), (Rgb{9, 9, 9}));
    EXPECT_EQ(TopDownPixel(back, 2, 0), (Rgb{0, 0, 0}));
    EXPECT_TRUE(ResampleToHundred(page, {0, 0, 4, 4}, s, {0, 0, 0, 3}).Empty());
}

// A badge with the marker, as the page draws it at 100 %.
ScreenImage MarkerBadge() {
    ScreenImage p = testing_art::Solid(24, 20, kBadge);
    for (std::int32_t y = 7; y < 13; ++y)
        for (std::int32_t x = 8; x < 16; ++x) SetTopDownPixel(p, x, y, kMarker);
    return p;
}

TEST(ScaledMarker, TheHundredPercentMarkerIsNotAScaledOne) {
    const ScreenImage badge = MarkerBadge();
    EXPECT_TRUE(ExactMarkerAt(badge, 8, 7));
    EXPECT_FALSE(FindScaledMarker(badge).has_value());
    // One column more: a page drawn a little larger.
    ScreenImage wider = badge;
    for (std::int32_t y = 7; y < 13; ++y) SetTopDownPixel(wider, 16, y, kMarker);
    EXPECT_FALSE(ExactMarkerAt(wider, 8, 7));
}

struct MarkerCase {
    double factor;
    bool smooth;
};

class ScaledMarkerAt : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(ScaledMarkerAt, MeasuresTheFactorAndTheAnchor) {
    const auto [factor, smooth] = GetParam();
    const ScreenImage page = smooth ? Blended(MarkerBadge(), factor) : Pixelated(MarkerBadge(), factor);
    const std::optional<ScaledMarker> m = FindScaledMarker(page);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->smooth, smooth);
    // The anchor point is the 100 % picture's (12, 10).
    const std::vector<PageScale> candidates = ScaleCandidates(*m, {0, 0});
    ASSERT_FALSE(candidates.empty());
    const auto near = std::ranges::find_if(candidates, [&, factor = factor](const PageScale& s) {
        return std::abs(s.factor - factor) < 0.005 && std::abs(s.x - 12 * factor) <= 0.5 &&
               std::abs(s.y - 10 * factor) <= 0.5;
    });
    EXPECT_NE(near, candidates.end()) << "no candidate near the true scale";
    if (smooth) {
        EXPECT_NEAR(candidates.front().factor, factor, 0.02);
        EXPECT_NEAR(candidates.front().x, 12 * factor, 0.1);
    }
    for (const PageScale& s : candidates) {
        EXPECT_GE(s.factor, kMinPageScale);
        EXPECT_EQ(s.smooth, smooth);
    }
}

INSTANTIATE_TEST_SUITE_P(Factors, ScaledMarkerAt,
                         ::testing::Values(MarkerCase{1.25, false}, MarkerCase{1.5, false}, MarkerCase{2, false},
                                           MarkerCase{2.5, false}, MarkerCase{3, false}, MarkerCase{1.5, true},
                                           MarkerCase{1.1, true}, MarkerCase{2, true}, MarkerCase{3, true}));

TEST(ScaledMarker, ASmallerMarkerIsNoScaledOne) {
    // Page zoom below 100 %: nothing of the game can be read exactly.
    const ScreenImage page = Pixelated(MarkerBadge(), 0.8);
    EXPECT_FALSE(FindScaledMarker(page).has_value());
}

TEST(ScaledMarker, AnOutlineOrAStripeIsNoMarker) {
    ScreenImage stripe = testing_art::Solid(60, 20, kBadge);
    for (std::int32_t x = 2; x < 58; ++x)
        for (std::int32_t y = 5; y < 11; ++y) SetTopDownPixel(stripe, x, y, kMarker);
    EXPECT_FALSE(FindScaledMarker(stripe).has_value());
}

// A game-like 100 % page: a plain background, the marker at the top right
// and patches of busy pixels (letters, labels) spread over the game area.
ScreenImage GamePage() {
    ScreenImage p = testing_art::Solid(640, 520, kBadge);
    std::uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245U + 12345U; };
    for (int patch = 0; patch < 24; ++patch) {
        const auto x0 = static_cast<std::int32_t>(next() % 580), y0 = static_cast<std::int32_t>(next() % 470);
        for (std::int32_t y = y0; y < y0 + 30; ++y)
            for (std::int32_t x = x0; x < x0 + 40; ++x)
                if (next() % 3 == 0) SetTopDownPixel(p, x, y, MakeColour(next() % 256, next() % 256, 90));
    }
    for (std::int32_t y = 100; y < 106; ++y)
        for (std::int32_t x = 620; x < 628; ++x) SetTopDownPixel(p, x, y, kMarker);
    return p;
}

class GridFit : public ::testing::TestWithParam<double> {};

// The fitted grid maps the whole pixelated page back onto the 100 % page
// pixel for pixel, also far from the marker, wherever the page's origin
// falls between screen pixels. (Below kSureGridFactor the fit may be off:
// the locator then takes it only where the far tiles read.)
TEST_P(GridFit, MeasuresThePixelatedPageExactly) {
    const double factor = GetParam();
    const ScreenImage hundred = GamePage();
    for (const double shift : {0.0, 0.3, 0.7}) {
        const ScreenImage page = Pixelated(hundred, factor, shift);
        const Rect whole{0, 0, page.width(), page.height()};
        const std::optional<ScaledMarker> marker = FindScaledMarker(page);
        ASSERT_TRUE(marker.has_value());
        const std::optional<PageScale> fit = FitPixelatedGrid(page, whole, *marker, {0, 0});
        ASSERT_TRUE(fit.has_value()) << "factor " << factor << " shift " << shift;
        EXPECT_NEAR(fit->factor, factor, 0.002);
        // The anchor is the corner between the marker's middle pixels.
        const Rect offsets{-624, -103, 16, 417};
        const ScreenImage back = ResampleToHundred(page, whole, *fit, offsets);
        EXPECT_TRUE(std::ranges::equal(back.pixelBlock(), hundred.pixelBlock()))
            << "factor " << factor << " shift " << shift << ": fitted " << fit->factor << " at " << fit->x << ", "
            << fit->y;
    }
}

INSTANTIATE_TEST_SUITE_P(Factors, GridFit, ::testing::Values(1.25, 1.375, 1.5, 1.65, 1.875, 2.0, 2.2, 2.5, 3.0));

TEST(GridFitOf, APlainPageOrASmoothedMarkerIsNotMeasured) {
    // Nothing but the marker changes colour: no grid can be told apart.
    ScreenImage plain = testing_art::Solid(640, 520, kBadge);
    for (std::int32_t y = 100; y < 106; ++y)
        for (std::int32_t x = 620; x < 628; ++x) SetTopDownPixel(plain, x, y, kMarker);
    const ScreenImage page = Pixelated(plain, 2.0);
    const std::optional<ScaledMarker> marker = FindScaledMarker(page);
    ASSERT_TRUE(marker.has_value());
    EXPECT_FALSE(FitPixelatedGrid(page, {0, 0, page.width(), page.height()}, *marker, {0, 0}).has_value());
    ScaledMarker smooth = *marker;
    smooth.smooth = true;
    const ScreenImage busy = Pixelated(GamePage(), 2.0);
    EXPECT_FALSE(FitPixelatedGrid(busy, {0, 0, busy.width(), busy.height()}, smooth, {0, 0}).has_value());
}

// Smoothed tiles: every letter of both sets, drawn as the game draws it,
// blended at many factors. Each reads as itself or not at all.
struct SmoothSet {
    const testing_art::GlyphSet* set;
    BoardLayout layout;
    Colour tile;
};

TEST(SmoothReader, NeverMistakesOneLetterForAnother) {
    int read = 0, total = 0;
    for (const SmoothSet& s : {SmoothSet{&testing_art::kSet1, BoardLayout::Regular, MakeColour(240, 228, 196)},
                               SmoothSet{&testing_art::kSet2, BoardLayout::Row, MakeColour(250, 244, 230)}}) {
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            ScreenImage hundred =
                testing_art::Solid(s.set->tile.width + 2, s.set->tile.height + 2, MakeColour(36, 52, 96));
            const Rect tile{1, 1, 1 + s.set->tile.width, 1 + s.set->tile.height};
            ASSERT_TRUE(testing_art::PaintTile(hundred, tile, *s.set, letter, s.tile));
            for (const double factor : {1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) {
                for (const double shift : {0.0, 0.5}) {
                    const ScreenImage page = Blended(hundred, factor);
                    PageScale scale;
                    scale.factor = factor;
                    scale.x = -shift;  // a half-pixel error in the anchor
                    const ScreenImage back =
                        ResampleToHundred(page, {0, 0, page.width(), page.height()}, scale, tile);
                    const SmoothReading r = ReadSmoothTileDetail(back, s.layout);
                    ++total;
                    if (r.letter == letter) ++read;
                    EXPECT_TRUE(r.letter == letter || r.letter == ReadingFor(s.layout).unread)
                        << "set " << s.set->number << " letter " << letter << " read as " << r.letter << " at "
                        << factor << " (best " << r.best << ", second " << r.second << ")";
                }
            }
        }
    }
    // Nearly every tile is read at all: an unread tile is a cost, not a fault.
    EXPECT_GE(read * 100, total * 95) << read << " of " << total;
}

TEST(SmoothReader, ABlankOrHalfCoveredTileIsUnread) {
    const testing_art::GlyphSet& set = testing_art::kSet1;
    ScreenImage hundred = testing_art::Solid(set.tile.width, set.tile.height, MakeColour(240, 228, 196));
    EXPECT_EQ(ReadSmoothTile(hundred, BoardLayout::Regular), ' ');
    const Colour face = MakeColour(240, 228, 196);
    ASSERT_TRUE(testing_art::PaintTile(hundred, {0, 0, set.tile.width, set.tile.height}, set, 'E', face));
    // The lower half of the E covered: an F is nearer but not close enough.
    for (std::int32_t y = set.tile.height / 2; y < set.tile.height; ++y)
        for (std::int32_t x = 0; x < set.tile.width; ++x) SetTopDownPixel(hundred, x, y, MakeColour(240, 228, 196));
    const SmoothReading r = ReadSmoothTileDetail(hundred, BoardLayout::Regular);
    EXPECT_EQ(r.letter, ' ') << r.letter << " (nearest " << r.nearest << " at " << r.best << ", outline " << r.edges
                             << ", next " << r.second << ", unlike " << r.unlike << ")";
}

// A strip of the tile's face over a letter (another shape the page draws,
// a part of the letter not yet drawn) leaves a drawing no letter has: it is
// read as its own letter or not at all, whichever side of the letter it
// hides and however wide it is.
TEST(SmoothReader, APartlyCoveredLetterIsNeverReadAsAnother) {
    struct Set {
        const testing_art::GlyphSet* set;
        BoardLayout layout;
        Colour face;
    };
    for (const Set& s : {Set{&testing_art::kSet1, BoardLayout::Regular, MakeColour(240, 228, 196)},
                         Set{&testing_art::kSet2, BoardLayout::Row, MakeColour(250, 244, 230)}}) {
        const std::int32_t w = s.set->tile.width, h = s.set->tile.height;
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            ScreenImage drawn = testing_art::Solid(w, h, s.face);
            ASSERT_TRUE(testing_art::PaintTile(drawn, {0, 0, w, h}, *s.set, letter, s.face));
            for (std::int32_t strip = 2; strip <= 8; strip += 2) {
                // Strips along each side of the tile's middle, where the letter is.
                const Rect strips[] = {{0, h / 2 - strip, w, h / 2},     {0, h / 2, w, h / 2 + strip},
                                       {w / 2 - strip, 0, w / 2, h},     {w / 2, 0, w / 2 + strip, h},
                                       {0, h / 2 + 4, w, h / 2 + 4 + strip}, {0, h / 2 - 4 - strip, w, h / 2 - 4}};
                for (const Rect& r : strips) {
                    ScreenImage tile = drawn;
                    for (std::int32_t y = r.top; y < r.bottom; ++y)
                        for (std::int32_t x = r.left; x < r.right; ++x) SetTopDownPixel(tile, x, y, s.face);
                    const SmoothReading read = ReadSmoothTileDetail(tile, s.layout);
                    EXPECT_TRUE(read.letter == letter || read.letter == ReadingFor(s.layout).unread)
                        << letter << " with a " << strip << "-pixel strip at " << r.left << "," << r.top
                        << " read as " << read.letter << " (" << read.best << ", next " << read.second
                        << ", unlike " << read.unlike << ")";
                }
            }
        }
    }
}

}  // namespace
}  // namespace quillrush
