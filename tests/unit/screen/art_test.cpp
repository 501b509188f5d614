// The bitmap resources the program looks for on the game's screen: every id
// present with its size, and the glyph sets readable in their test order.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screen/resources.h"
#include "screen/screen_image.h"
#include "screen/template_search.h"
#include "glyph_tables.h"

namespace quillrush {
namespace {

using namespace testing_art;

constexpr Colour kWhite = MakeColour(255, 255, 255);

Rgb RgbOf(Colour c) {
    return {static_cast<std::uint8_t>(RedOf(c)), static_cast<std::uint8_t>(GreenOf(c)),
            static_cast<std::uint8_t>(BlueOf(c))};
}

// The full drawing of a letter, as the practice board draws it on its tiles.
ScreenImage Drawing(const GlyphSet& set, char letter) {
    const std::string path = std::string(QUILLRUSH_SOURCE_DIR) + "/resources/glyphs/set" + std::to_string(set.number) +
                             "/" + letter + ".bmp";
    std::optional<ScreenImage> drawing = ReadBmp(path);
    EXPECT_TRUE(drawing.has_value()) << path;
    return drawing ? *drawing : ScreenImage{};
}

// What the reader gets from a tile showing `letter`: the drawing centred on
// a tile background, its pixels off the key colour by up to 8 in each
// channel, then reduced to two colours with tolerance 8.
ScreenImage ReducedTile(const GlyphSet& set, char letter) {
    const ScreenImage drawing = Drawing(set, letter);
    ScreenImage tile;
    EXPECT_TRUE(tile.Create(set.tile.width, set.tile.height, 24));
    for (std::int32_t y = 0; y < tile.height(); ++y)
        for (std::int32_t x = 0; x < tile.width(); ++x) tile.SetPixelColor(x, y, MakeColour(240, 228, 196));
    const std::int32_t left = (tile.width() - drawing.width()) / 2;
    const std::int32_t top = (tile.height() - drawing.height()) / 2;
    const int shifts[] = {-8, 8, 0, -5, 3, 8, -8, 6};
    const Rgb key = RgbOf(set.key);
    for (std::int32_t y = 0; y < drawing.height(); ++y) {
        for (std::int32_t x = 0; x < drawing.width(); ++x) {
            if (!(drawing.PixelColor(x, drawing.height() - 1 - y) == key)) continue;
            const int s = (x * 3 + y * 5);
            auto vary = [&](int v, int k) { return std::clamp(v + shifts[(s + k) % 8], 0, 255); };
            tile.SetPixelColor(left + x, tile.height() - 1 - (top + y),
                               MakeColour(vary(key.red, 0), vary(key.green, 3), vary(key.blue, 5)));
        }
    }
    std::optional<ScreenImage> reduced = ReduceToTwoColours(tile, set.key, kWhite, 8);
    EXPECT_TRUE(reduced.has_value());
    return reduced ? *reduced : ScreenImage{};
}

ScreenImage Load(int id) {
    std::optional<ScreenImage> image = LoadTemplate(id);
    EXPECT_TRUE(image.has_value()) << id;
    return image ? *image : ScreenImage{};
}

TEST(Catalogue, EveryIdIsCarriedWithItsSize) {
    std::vector<Catalogued> all = kTemplates;
    for (const GlyphSet* set : {&kSet1, &kSet2})
        for (const Glyph& g : set->order) all.push_back({g.id, g.size});
    const std::span<const int> carried = EmbeddedBitmapIds();
    for (const Catalogued& c : all) {
        SCOPED_TRACE(c.id);
        EXPECT_TRUE(std::ranges::binary_search(carried, c.id));
        const std::optional<ScreenImage> image = LoadTemplate(c.id);
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->bitsPerPixel(), 24);
        EXPECT_EQ(image->width(), c.size.width);
        EXPECT_EQ(image->height(), c.size.height);
    }
    EXPECT_TRUE(std::ranges::is_sorted(carried));
    EXPECT_EQ(std::ranges::adjacent_find(carried), carried.end());
    EXPECT_TRUE(EmbeddedBitmap(1).empty());
    EXPECT_FALSE(LoadTemplate(1).has_value());
}

TEST(Catalogue, AnchorIsASolidBlockOfItsColour) {
    const ScreenImage anchor = Load(200);
    for (std::int32_t y = 0; y < anchor.height(); ++y)
        for (std::int32_t x = 0; x < anchor.width(); ++x) EXPECT_EQ(anchor.PixelColor(x, y), (Rgb{255, 151, 1}));
}

TEST(Catalogue, EachAlternateIsAPartOfItsPrimary) {
    for (const auto& [primary, alternate] : {std::pair{229, 260}, {230, 259}, {227, 258}, {228, 257}}) {
        EXPECT_TRUE(FindTemplate(Load(primary), Load(alternate)).has_value()) << primary << "/" << alternate;
        EXPECT_FALSE(FindTemplate(Load(alternate), Load(primary)).has_value());
    }
}

class Glyphs : public ::testing::TestWithParam<const GlyphSet*> {};

TEST_P(Glyphs, HaveExactlyTheKeyColourAndWhite) {
    const GlyphSet& set = *GetParam();
    for (const Glyph& g : set.order) {
        SCOPED_TRACE(g.letter);
        const ScreenImage glyph = Load(g.id);
        int keys = 0;
        int whites = 0;
        for (std::int32_t y = 0; y < glyph.height(); ++y)
            for (std::int32_t x = 0; x < glyph.width(); ++x) {
                const Rgb c = glyph.PixelColor(x, y);
                keys += c == RgbOf(set.key);
                whites += c == RgbOf(kWhite);
            }
        EXPECT_GT(keys, 0);
        EXPECT_GT(whites, 0);
        EXPECT_EQ(keys + whites, glyph.width() * glyph.height());
    }
}

TEST_P(Glyphs, AreTheWholeDrawingOrAPartOfIt) {
    const GlyphSet& set = *GetParam();
    for (const Glyph& g : set.order) {
        SCOPED_TRACE(g.letter);
        const ScreenImage glyph = Load(g.id);
        const ScreenImage drawing = Drawing(set, g.letter);
        if (g.part) {
            EXPECT_TRUE(drawing.width() > glyph.width() || drawing.height() > glyph.height());
            EXPECT_TRUE(FindTemplate(drawing, glyph).has_value());
        } else {
            EXPECT_TRUE(std::ranges::equal(glyph.pixelBlock(), drawing.pixelBlock()));
        }
    }
}

TEST_P(Glyphs, FoundInTheirOwnLetterAndInNoLetterTestedLater) {
    const GlyphSet& set = *GetParam();
    std::vector<ScreenImage> tiles;
    for (const Glyph& g : set.order) tiles.push_back(ReducedTile(set, g.letter));
    for (std::size_t i = 0; i < set.order.size(); ++i) {
        const ScreenImage glyph = Load(set.order[i].id);
        EXPECT_TRUE(FindTemplate(tiles[i], glyph).has_value()) << set.order[i].letter << " not found in its own tile";
        for (std::size_t j = i + 1; j < set.order.size(); ++j) {
            EXPECT_FALSE(FindTemplate(tiles[j], glyph).has_value())
                << set.order[i].letter << " found in the tile of " << set.order[j].letter;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, Glyphs, ::testing::Values(&kSet1, &kSet2),
                         [](const auto& info) { return "Set" + std::to_string(info.param->number); });

}  // namespace
}  // namespace quillrush
