// This program's own window found by its pixels, and what the status line
// says when it hides the game, on an in-memory desktop that shows the game
// as one picture, as the desktop portal's shared monitor does.

#include "screen/own_window.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "board_pictures.h"
#include "platform/fake/fake_desktop.h"
#include "screen/board_scanner.h"
#include "screen/game_locator.h"
#include "status_log.h"

namespace quillrush {
namespace {

using platform::Point;
using platform::Rect;
using testing_art::Paste;
using testing_art::Solid;

// A strip busy enough to show only where it was put.
ScreenImage Strip(std::int32_t width = 60, std::int32_t height = 5) {
    ScreenImage strip = Solid(width, height, 0);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            testing_art::SetTopDownPixel(strip, x, y,
                                         MakeColour((x * 37 + y * 11) % 251, (x * 5 + y * 29) % 241, 200 - x));
    return strip;
}

// Our window: 100 x 120 pixels, the strip 10 in from its left and 100 down from its top.
OwnWindowLook Look() { return {Strip(), Rect{-10, -100, 90, 20}}; }

// Paints our window into `picture` with its top-left corner at `at` (top-down coordinates).
void PaintOwnWindow(ScreenImage& picture, Point at) {
    Paste(picture, Solid(100, 120, MakeColour(30, 60, 90)), at.x, at.y);
    Paste(picture, Look().strip, at.x + 10, at.y + 100);
}

TEST(OwnWindow, FoundOnlyWhereItsStripShowsWhole) {
    struct Case {
        const char* name;
        std::optional<Point> stripAt;  // where the strip is pasted; none: not at all
        bool spoiled;                  // one of the strip's pixels shows something else (a pointer, a repaint)
        std::optional<Rect> expected;
    };
    const Case cases[] = {
        {"in the middle", Point{200, 150}, false, Rect{190, 50, 290, 170}},
        {"the window reaching past the picture's corner", Point{3, 4}, false, Rect{-7, -96, 93, 24}},
        {"at the right and bottom edges", Point{340, 295}, false, Rect{330, 195, 430, 315}},
        {"one pixel covered", Point{200, 150}, true, std::nullopt},
        {"absent", std::nullopt, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenImage screen = Solid(400, 300, MakeColour(250, 250, 250));
        if (c.stripAt) Paste(screen, Strip(), c.stripAt->x, c.stripAt->y);
        if (c.spoiled && c.stripAt)
            testing_art::SetTopDownPixel(screen, c.stripAt->x + 30, c.stripAt->y + 2, MakeColour(1, 2, 3));
        EXPECT_EQ(FindOwnWindow(screen, Look()), c.expected);
    }
    // A look with nothing to find finds nothing, even in a picture of its own colour.
    EXPECT_EQ(FindOwnWindow(Solid(400, 300, 0), OwnWindowLook{Solid(0, 0, 0), Rect{0, 0, 10, 10}}), std::nullopt);
}

// The game as one undecorated window for the whole picture, as the portal's
// shared monitor is, and a locator told what our window looks like.
struct Scene {
    static constexpr Point kAnchor = testing_art::kFixtureAnchor;  // no frame: window and client coincide

    Scene() {
        game = fake.AddWindow(testing_art::GameWindow(clean, {}, {40, 30}));
        locator.SetOwnWindow([this] { return look; });
    }
    void Show(const ScreenImage& picture) { fake.SetPicture(game, picture); }

    platform::fake::FakeDesktop fake;
    GameLocator locator{fake};
    testing_status::StatusLog status;
    ScreenImage clean = testing_art::FixtureWindowPicture(*testing_art::Fixture("regular"), {});
    platform::WindowId game = platform::kNoWindow;
    std::optional<OwnWindowLook> look = Look();
};

// Marker hidden: what the locate says. Marker shown: what a scan that could
// not read the letters says. Then our window leaves and the game is found.
TEST(OwnWindowCover, SaidOnlyWhileOurWindowHidesTheGame) {
    struct Case {
        const char* name;
        bool seenBefore;             // the game was located before the change
        std::optional<Point> ownAt;  // our window's corner in the game picture; none: not on the screen
        bool markerUnderAnother;     // another window over the marker
        const char* expected;
    };
    constexpr Point kAnchor = Scene::kAnchor;
    const Point overMarker{kAnchor.x - 50, kAnchor.y - 60};
    const Point overTiles{kAnchor.x - 470, kAnchor.y + 150};  // the lower rows, far below the marker
    const Point beside{20, 560};
    const Case cases[] = {
        {"over the marker", true, overMarker, false, kOwnWindowCoversGame},
        {"over the tiles, the marker shown", true, overTiles, false, kOwnWindowCoversGame},
        {"beside the board, the marker under another window", true, beside, true, kSearchingWhileZoomPending},
        {"not on the screen, the marker under another window", true, std::nullopt, true, kSearchingWhileZoomPending},
        {"beside the board, the board shown", true, beside, false, kLettersUnreadable},
        {"on the screen before the game was ever seen", false, overMarker, false, kOwnWindowMayHideGame},
        {"not on the screen before the game was ever seen", false, std::nullopt, true, kSearchingWhileZoomPending},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        if (c.seenBefore) {
            ASSERT_TRUE(scene.locator.LocateGameArea());
        }
        ScreenImage picture = scene.clean;
        if (c.markerUnderAnother)
            Paste(picture, Solid(40, 30, MakeColour(128, 128, 128)), kAnchor.x - 20, kAnchor.y - 15);
        if (c.ownAt) PaintOwnWindow(picture, *c.ownAt);
        scene.Show(picture);
        const bool located = scene.locator.LocateGameArea();
        EXPECT_EQ(located, !c.markerUnderAnother && c.ownAt != overMarker);
        const auto said = [&] {
            return located ? std::string(scene.locator.CoverOr(kLettersUnreadable)) : scene.status.last();
        };
        EXPECT_EQ(said(), c.expected);
        // It lasts as long as the window stays.
        EXPECT_EQ(scene.locator.LocateGameArea(), located);
        EXPECT_EQ(said(), c.expected);
        // Moved away: the game is found again, and nothing is said about our window.
        scene.Show(scene.clean);
        EXPECT_TRUE(scene.locator.LocateGameArea());
        EXPECT_EQ(scene.status.last(), " ");
        EXPECT_EQ(std::string(scene.locator.CoverOr(kLettersUnreadable)), kLettersUnreadable);
    }
}

TEST(OwnWindowCover, NothingIsSaidWithoutALookOrWhereNoneIsAsked) {
    Scene scene;
    ASSERT_TRUE(scene.locator.LocateGameArea());
    ScreenImage picture = scene.clean;
    PaintOwnWindow(picture, {Scene::kAnchor.x - 50, Scene::kAnchor.y - 60});
    scene.Show(picture);
    scene.look.reset();  // hidden or minimised: the window offers no look
    EXPECT_FALSE(scene.locator.LocateGameArea());
    EXPECT_EQ(scene.status.last(), kSearchingWhileZoomPending);
    // A locator not told to look (X11 and sway know the stacking order) keeps its texts.
    scene.look = Look();
    GameLocator plain(scene.fake);
    EXPECT_FALSE(plain.LocateGameArea());
    EXPECT_EQ(scene.status.last(), kSearchingWhileZoomPending);
}

}  // namespace
}  // namespace quillrush
