#include "screen/letter_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board_pictures.h"
#include "glyph_tables.h"
#include "platform/fake/fake_desktop.h"

namespace quillrush {
namespace {

using platform::Rect;
using platform::fake::FakeDesktop;
using platform::fake::FakeWindow;

constexpr Colour kTileColour = MakeColour(240, 228, 196);

struct SetCase {
    const testing_art::GlyphSet* tests;  // the catalogue as the tests know it
    const GlyphSet* reader;
    BoardLayout layout;
};

void PrintTo(const SetCase& c, std::ostream* os) { *os << "set " << c.tests->number; }

class Sets : public ::testing::TestWithParam<SetCase> {};

TEST_P(Sets, ReaderUsesTheCatalogueOrderIdsAndKey) {
    const auto& [tests, reader, layout] = GetParam();
    ASSERT_EQ(tests->order.size(), reader->size());
    for (std::size_t i = 0; i < reader->size(); ++i) {
        EXPECT_EQ((*reader)[i].letter, tests->order[i].letter) << i;
        EXPECT_EQ((*reader)[i].id, tests->order[i].id) << i;
    }
    EXPECT_EQ(ReadingFor(layout).glyphs, reader);
    EXPECT_EQ(ReadingFor(layout).key, tests->key);
}

TEST_P(Sets, EveryLetterReadsAsItself) {
    const auto& [tests, reader, layout] = GetParam();
    for (const Glyph& glyph : *reader) {
        ScreenImage tile = testing_art::Solid(tests->tile.width, tests->tile.height, kTileColour);
        ASSERT_TRUE(testing_art::PaintTile(tile, {0, 0, tile.width(), tile.height()}, *tests, glyph.letter, kTileColour));
        EXPECT_EQ(ReadTilePicture(tile, layout), glyph.letter);
    }
}

TEST_P(Sets, LetterPixelsOffByMoreThanEightAreNotRead) {
    const auto& [tests, reader, layout] = GetParam();
    // The same drawing, one step further from the key colour than the
    // reduction allows, in every channel that can move that way.
    ScreenImage tile = testing_art::Solid(tests->tile.width, tests->tile.height, kTileColour);
    const std::optional<ScreenImage> drawing = testing_art::LetterDrawing(*tests, 'H');
    ASSERT_TRUE(drawing.has_value());
    const Colour key = tests->key;
    const Colour off = MakeColour(RedOf(key) + 9, GreenOf(key) + 9, BlueOf(key) > 200 ? BlueOf(key) - 9 : BlueOf(key) + 9);
    for (std::int32_t y = 0; y < drawing->height(); ++y)
        for (std::int32_t x = 0; x < drawing->width(); ++x)
            if (drawing->PixelColor(x, y) == Rgb{static_cast<std::uint8_t>(RedOf(key)), 0, static_cast<std::uint8_t>(BlueOf(key))})
                tile.SetPixelColor(x + 5, y + 3, off);
    EXPECT_EQ(ReadTilePicture(tile, layout), ReadingFor(layout).unread);
}

TEST_P(Sets, BlankTileReadsAsTheUnreadCharacter) {
    const auto& [tests, reader, layout] = GetParam();
    const ScreenImage tile = testing_art::Solid(tests->tile.width, tests->tile.height, kTileColour);
    EXPECT_EQ(ReadTilePicture(tile, layout), layout == BoardLayout::Row ? '"' : ' ');
    EXPECT_EQ(ReadTilePicture(ScreenImage{}, layout), ReadingFor(layout).unread);
}

INSTANTIATE_TEST_SUITE_P(Layouts, Sets,
                         ::testing::Values(SetCase{&testing_art::kSet1, &kGlyphSet1, BoardLayout::Regular},
                                           SetCase{&testing_art::kSet1, &kGlyphSet1, BoardLayout::Easy},
                                           SetCase{&testing_art::kSet2, &kGlyphSet2, BoardLayout::Row}),
                         [](const auto& info) {
                             return std::string(info.index == 0 ? "Regular" : info.index == 1 ? "Easy" : "Row");
                         });

TEST(ReadTile, EIsTriedBeforeBInTheThreeRowSet) {
    const auto position = [](char letter) {
        return std::ranges::find(kGlyphSet1, letter, &Glyph::letter) - kGlyphSet1.begin();
    };
    EXPECT_LT(position('E'), position('B'));
    ScreenImage tile = testing_art::Solid(45, 40, kTileColour);
    ASSERT_TRUE(testing_art::PaintTile(tile, {0, 0, 45, 40}, testing_art::kSet1, 'E', kTileColour));
    EXPECT_EQ(ReadTilePicture(tile, BoardLayout::Regular), 'E');
}

class TileInWindow : public ::testing::Test {
protected:
    void SetUp() override {
        FakeWindow w;
        w.title = "game";
        w.outer = {0, 0, 300, 200};
        w.frame = {4, 30, 4, 4};
        w.picture = testing_art::Solid(300, 200, MakeColour(20, 90, 160));
        ASSERT_TRUE(testing_art::PaintTile(w.picture, kTile, testing_art::kSet1, 'W', kTileColour));
        window_ = fake_.AddWindow(std::move(w));
    }
    static constexpr Rect kTile{100, 60, 145, 100};
    FakeDesktop fake_;
    platform::WindowId window_ = platform::kNoWindow;
};

TEST_F(TileInWindow, ReadsTheRectangleInWindowCoordinates) {
    EXPECT_EQ(ReadTile(fake_, window_, kTile, BoardLayout::Regular), 'W');
    // Ten pixels off: the letter is cut, so no glyph fits.
    EXPECT_EQ(ReadTile(fake_, window_, {110, 60, 155, 100}, BoardLayout::Regular), ' ');
}

TEST_F(TileInWindow, FailedCaptureReadsAsTheUnreadCharacter) {
    fake_.SetMinimized(window_, true);
    EXPECT_EQ(ReadTile(fake_, window_, kTile, BoardLayout::Regular), ' ');
    EXPECT_EQ(ReadTile(fake_, window_, kTile, BoardLayout::Row), '"');
    fake_.SetMinimized(window_, false);
    fake_.RemoveWindow(window_);
    EXPECT_EQ(ReadTile(fake_, window_, kTile, BoardLayout::Easy), ' ');
}

}  // namespace
}  // namespace quillrush
