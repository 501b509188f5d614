// The game on a page drawn larger than 100 %, from practice-board captures
// at display scales 1.5 and 2, pixelated and smoothed: the locator finds the
// scale from the marker and what the page shows, the scanner reads every
// tile at 100 %, clicks land on the tiles' middles, and the guard refuses
// clicks once the page's zoom changed.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "board_pictures.h"
#include "platform/fake/fake_desktop.h"
#include "screen/board_scanner.h"
#include "screen/game_locator.h"
#include "screen/input_guard.h"
#include "screen/new_letters.h"

namespace quillrush {
namespace {

using platform::Point;
using platform::fake::FakeDesktop;
using platform::fake::Frame;

using testing_art::kFrame;

struct ScaledFixture {
    const char* name;
    double factor;
    bool smooth;
    const char* letters;  // tile 0 first; blanks where the Easy layout hides a tile
    BoardLayout layout;
    Point cropOffset;     // where the file lies in the 1500 x 1100 client area
};

void PrintTo(const ScaledFixture& f, std::ostream* os) { *os << f.name; }

ScreenImage WindowPicture(const ScaledFixture& f) {
    const std::optional<ScreenImage> crop =
        ReadBmp(std::string(QUILLRUSH_TEST_DATA) + "/fixtures/scaled/" + f.name + ".bmp");
    EXPECT_TRUE(crop.has_value()) << f.name;
    ScreenImage picture = testing_art::Solid(1500 + kFrame.left + kFrame.right, 1100 + kFrame.top + kFrame.bottom,
                                             crop ? testing_art::ColourOf(testing_art::TopDownPixel(*crop, 0, 0)) : 0);
    if (crop) testing_art::Paste(picture, *crop, kFrame.left + f.cropOffset.x, kFrame.top + f.cropOffset.y);
    return picture;
}

struct ScaledDesk {
    FakeDesktop fake;
    GameLocator locator{fake};
    NewLetterFlags flags;
    BoardScanner scanner{locator, flags, {}};
    platform::WindowId game = platform::kNoWindow;
};

class Scaled : public ::testing::TestWithParam<ScaledFixture> {
protected:
    void SetUp() override {
        desk_.game = desk_.fake.AddWindow(testing_art::GameWindow(WindowPicture(GetParam()), kFrame));
        desk_.fake.SetScreenSize(1800, 1300);
    }
    ScaledDesk desk_;
};

TEST_P(Scaled, FindsTheScaleAndReadsEveryTile) {
    const ScaledFixture& f = GetParam();
    ASSERT_TRUE(desk_.locator.LocateGameArea());
    const GameArea& area = desk_.locator.area();
    EXPECT_NEAR(area.scale.factor, f.factor, f.smooth ? 0.01 : 0.003);
    EXPECT_EQ(area.scale.smooth, f.smooth);
    std::string letters;
    // The row label is tested by the locate each scan makes, and the bonus
    // row looked for at one of its places per scan, as on the program's ticks.
    for (int scan = 0; scan < 3 && letters != f.letters; ++scan) {
        ASSERT_TRUE(desk_.scanner.ScanBoard());
        EXPECT_FALSE(desk_.scanner.lettersUnreadable());
        letters.clear();
        for (const std::string& l : desk_.scanner.scannedLetters()) letters += l;
        if (f.layout != BoardLayout::Row) break;
    }
    EXPECT_EQ(LayoutOf(area), f.layout);
    EXPECT_EQ(letters, f.letters);
}

TEST_P(Scaled, ClicksLandOnTheMiddleOfEachTile) {
    ASSERT_TRUE(desk_.locator.LocateGameArea());
    ASSERT_TRUE(desk_.scanner.ScanBoard());
    const GameArea& area = desk_.locator.area();
    // Buttons need no confirmed board; the points are those of the tiles.
    for (std::size_t i = 0; i < area.tileCentres.size(); ++i) {
        if (LayoutOf(area) == BoardLayout::Easy && (i == 2 || i == 6 || i == 9)) continue;
        // The click point, taken back to 100 %: within a pixel of the tile's middle.
        const Point c = area.tileCentres[i];
        const platform::Rect& t = area.tileOffsets[i];
        EXPECT_NEAR((c.x + 0.5 - area.scale.x) / area.scale.factor, (t.left + t.right) / 2.0, 1.0) << i;
        EXPECT_NEAR((c.y + 0.5 - area.scale.y) / area.scale.factor, (t.top + t.bottom) / 2.0, 1.0) << i;
        EXPECT_EQ(CheckClickTarget(desk_.fake, area, c, ClickKind::Button), GuardVerdict::Clear) << i;
    }
    if (LayoutOf(area) == BoardLayout::Row) return;  // the bonus row's submit point moves with the row
    EXPECT_NEAR((area.submitPoint.x + 0.5 - area.scale.x) / area.scale.factor, -376 + 0.5, 1.0);
    EXPECT_NEAR((area.submitPoint.y + 0.5 - area.scale.y) / area.scale.factor, 373 + 0.5, 1.0);
}

TEST_P(Scaled, RefusesClicksOnceThePageShowsAnotherZoom) {
    ASSERT_TRUE(desk_.locator.LocateGameArea());
    ASSERT_TRUE(desk_.scanner.ScanBoard());
    const GameArea area = desk_.locator.area();
    // The same board at 100 %: the marker the guard checks is no longer there.
    desk_.fake.SetPicture(desk_.game, testing_art::FixtureWindowPicture(*testing_art::Fixture("regular"), kFrame));
    EXPECT_EQ(CheckClickTarget(desk_.fake, area, area.tileCentres[0], ClickKind::Button), GuardVerdict::GameGone);
    EXPECT_EQ(GuardedClick(desk_.fake, area, area.tileCentres[0], ClickKind::Button, 35), GuardVerdict::GameGone);
    EXPECT_TRUE(desk_.fake.Events().empty());
    // Located again, the 100 % path takes over.
    ASSERT_TRUE(desk_.locator.LocateGameArea());
    EXPECT_FALSE(desk_.locator.area().scale.scaled());
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, Scaled,
    ::testing::Values(
        ScaledFixture{"regular-150-pixelated", 1.5, false, "QUICKVYNGT", BoardLayout::Regular, {405, 30}},
        ScaledFixture{"regular-200-pixelated", 2.0, false, "QUICKVYNGT", BoardLayout::Regular, {290, 40}},
        ScaledFixture{"easy-150-pixelated", 1.5, false, "JO FUL AC ", BoardLayout::Easy, {405, 30}},
        ScaledFixture{"regular-150-smooth", 1.5, true, "WHELPSMADZ", BoardLayout::Regular, {405, 30}},
        ScaledFixture{"regular-200-smooth", 2.0, true, "EBOQCGJFRX", BoardLayout::Regular, {290, 40}},
        // Bold black letters of a bonus row, blended along their whole outline.
        ScaledFixture{"row-150-smooth", 1.5, true, "TALERS\"\"\"\"", BoardLayout::Row, {405, 30}},
        // The blended marker measures 165 % a little high; the row's label still reads.
        ScaledFixture{"row-165-smooth", 1.65, true, "PLANTS\"\"\"\"", BoardLayout::Row, {371, 33}}));

// The fixture's board in the browser window in front, as a player has it.
void ShowInFront(ScaledDesk& desk, const ScaledFixture& f) {
    desk.game = desk.fake.AddWindow(testing_art::GameWindow(WindowPicture(f), kFrame));
    desk.fake.SetScreenSize(1800, 1300);
    desk.fake.SetForeground(desk.game);
}

// A page zoomed by the player reads as it is: the zoom-reset chord waits
// while the scaled board reads, and goes out once it cannot be read.
TEST(Scaled, KeepsThePlayersZoomWhileTheBoardReads) {
    const ScaledFixture f{"regular-150-pixelated", 1.5, false, "QUICKVYNGT", BoardLayout::Regular, {405, 30}};
    ScaledDesk desk;
    ShowInFront(desk, f);
    ASSERT_TRUE(desk.locator.LocateGameArea());
    ASSERT_TRUE(desk.locator.area().scale.scaled());
    for (int i = 0; i < 5; ++i) {
        desk.fake.AdvanceClock(2000);
        ASSERT_TRUE(desk.scanner.ScanBoard());
        EXPECT_FALSE(desk.scanner.lettersUnreadable());
    }
    EXPECT_TRUE(desk.fake.Events().empty()) << "a chord to a page that reads at its zoom";
    // A board that cannot be read at this zoom after all: the chord's chance comes back.
    desk.locator.BoardUnreadable();
    for (int i = 0; i < 3 && desk.fake.Events().empty(); ++i) {
        desk.fake.AdvanceClock(2000);
        desk.locator.LocateGameArea();
    }
    EXPECT_EQ(desk.fake.Events().size(), 4U) << "no zoom-reset chord for an unreadable scaled board";
}

// At 110 % some page positions show the marker as exactly 8 x 6: the page
// passes for 100 % until not one tile reads; then its grid says how large it
// is drawn, the board reads at the player's zoom, and no chord goes out.
TEST(Scaled, ReadsA110PercentPageWhoseMarkerLooksLikeThe100PercentOne) {
    const ScaledFixture f{"regular-110-zoom-pixelated", 1.1, false, "CATSDOGBIR", BoardLayout::Regular, {800, 30}};
    ScaledDesk desk;
    ShowInFront(desk, f);
    ASSERT_TRUE(desk.locator.LocateGameArea());
    EXPECT_FALSE(desk.locator.area().scale.scaled()) << "the marker no longer looks like the 100 % one";
    ASSERT_TRUE(desk.scanner.ScanBoard());
    EXPECT_NEAR(desk.locator.area().scale.factor, 1.1, 0.003);
    EXPECT_FALSE(desk.scanner.lettersUnreadable());
    std::string letters;
    for (const std::string& l : desk.scanner.scannedLetters()) letters += l;
    EXPECT_EQ(letters, f.letters);
    for (int i = 0; i < 3; ++i) {
        desk.fake.AdvanceClock(2000);
        ASSERT_TRUE(desk.scanner.ScanBoard());
        EXPECT_FALSE(desk.scanner.lettersUnreadable());
    }
    EXPECT_TRUE(desk.fake.Events().empty()) << "a chord to a page that reads at its zoom";
}

// One tile that does not read (here blanked on the page) keeps the whole
// board from being handed over: nothing is solved or played from it.
TEST(Scaled, ABoardWithAnUnreadTileIsNotHandedOver) {
    for (const ScaledFixture& f :
         {ScaledFixture{"regular-200-pixelated", 2.0, false, "QUICKVYNGT", BoardLayout::Regular, {290, 40}},
          ScaledFixture{"regular-200-smooth", 2.0, true, "EBOQCGJFRX", BoardLayout::Regular, {290, 40}}}) {
        ScaledDesk desk;
        ScreenImage picture = WindowPicture(f);
        desk.game = desk.fake.AddWindow(testing_art::GameWindow(picture, kFrame));
        desk.fake.SetScreenSize(1800, 1300);
        ASSERT_TRUE(desk.locator.LocateGameArea());
        // Tile 4's middle third painted over in the tile's own colour.
        const platform::Rect t = desk.locator.area().tileRects[4];
        const Colour tile = testing_art::ColourOf(testing_art::TopDownPixel(picture, t.left + 3, t.top + 3));
        for (std::int32_t y = t.top + t.height() / 3; y < t.bottom - t.height() / 3; ++y)
            for (std::int32_t x = t.left + 2; x < t.right - 2; ++x) testing_art::SetTopDownPixel(picture, x, y, tile);
        desk.fake.SetPicture(desk.game, picture);
        bool handed = false;
        BoardScanner scanner{desk.locator, desk.flags, ScanHooks{{}, {}, [&](const TileLetters&) { handed = true; }, {}}};
        EXPECT_EQ(ScanForSolve(scanner), ScanOutcome::Unreadable) << f.name;
        EXPECT_FALSE(handed) << f.name;
        EXPECT_EQ(scanner.scannedLetters()[4], " ") << f.name;
    }
}

// The 100 % path is the one taken at 100 %: no scale, the anchor where the
// exact search finds it.
TEST(Scaled, TheHundredPercentBoardStaysOnTheExactPath) {
    ScaledDesk desk;
    desk.game = desk.fake.AddWindow(
        testing_art::GameWindow(testing_art::FixtureWindowPicture(*testing_art::Fixture("regular"), kFrame), kFrame));
    ASSERT_TRUE(desk.locator.LocateGameArea());
    EXPECT_FALSE(desk.locator.area().scale.scaled());
    EXPECT_EQ(desk.locator.area().anchor,
              (Point{kFrame.left + testing_art::kFixtureAnchor.x, kFrame.top + testing_art::kFixtureAnchor.y}));
}

}  // namespace
}  // namespace quillrush
