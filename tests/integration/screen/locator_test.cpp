// Locating the game over the in-memory desktop: which window, where the
// anchor is, when it is searched again, what the status line says, and the
// one zoom-reset chord per new browser window.

#include "screen/game_locator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "fixture_window.h"
#include "platform/fake/fake_desktop.h"
#include "platform/virtual_keys.h"
#include "screen/board_geometry.h"
#include "status_log.h"

namespace quillrush {
namespace {

using platform::Point;
using platform::Rect;
using platform::WindowId;
using platform::fake::FakeDesktop;
using platform::fake::FakeWindow;
using platform::fake::Frame;
using platform::fake::InputEvent;

using testing_art::FixturePicture;
using testing_art::kFrame;
constexpr Point kAnchor{kFrame.left + testing_art::kFixtureAnchor.x, kFrame.top + testing_art::kFixtureAnchor.y};


std::vector<InputEvent> ZoomChordAt(std::uint32_t time) {
    return {InputEvent::Key(time, platform::vk::Control, true, {}), InputEvent::Key(time, platform::vk::Digit0, true, {}),
            InputEvent::Key(time, platform::vk::Digit0, false, {}),
            InputEvent::Key(time, platform::vk::Control, false, {})};
}

class Locator : public ::testing::Test {
protected:
    WindowId AddGame(const std::string& fixture = "regular", std::string title = "Runeblitz - in letter lark - Chromium",
                     std::string windowClass = "Chromium") {
        return fake_.AddWindow(testing_art::GameWindow(FixturePicture(fixture), kFrame, {40, 30}, std::move(title),
                                                       std::move(windowClass)));
    }
    // A window with the game's title whose page does not show the game.
    WindowId AddBlankGame(std::string windowClass = "Chromium") {
        return fake_.AddWindow(testing_art::GameWindow(testing_art::Solid(1008, 784, MakeColour(250, 250, 250)), kFrame,
                                                       {40, 30}, "Runeblitz - in letter lark", std::move(windowClass)));
    }

    FakeDesktop fake_;
    GameLocator locator_{fake_};
    testing_status::StatusLog status_;
};

TEST_F(Locator, NoGameWindowSaysSo) {
    fake_.AddWindow(testing_art::GameWindow(FixturePicture("regular"), kFrame, {0, 0}, "Editor - notes.txt", "Gedit"));
    EXPECT_FALSE(locator_.LocateGameArea());
    EXPECT_EQ(status_.last(), kGameWindowNotFound);
    EXPECT_EQ(status_.last(), "Game Window not found");
    EXPECT_EQ(locator_.area().gameWindow, platform::kNoWindow);
    EXPECT_FALSE(locator_.area().located);
}

TEST_F(Locator, ADesktopThatCannotBeReadSaysWhy) {
    AddGame();
    fake_.SetUnavailable("The game cannot be read under Wayland");
    // The fake still lists its windows; take them away as the real one would.
    for (const WindowId w : fake_.TopLevelWindows()) fake_.RemoveWindow(w);
    EXPECT_FALSE(locator_.LocateGameArea());
    EXPECT_EQ(status_.last(), "The game cannot be read under Wayland");
}

TEST_F(Locator, GameOutOfReachGetsTheDesktopsAdviceAndAFoundGameIsStillTaken) {
    fake_.SetOutOfReachNote("Run the browser through X11");
    fake_.AddWindow(testing_art::GameWindow(FixturePicture("regular"), kFrame, {0, 0}, "Editor - notes.txt", "Gedit"));
    EXPECT_FALSE(locator_.LocateGameArea());
    EXPECT_EQ(status_.last(), "Run the browser through X11");
    // The advice is for a game that cannot be seen: one that can is used.
    const WindowId game = AddGame();
    ASSERT_TRUE(locator_.LocateGameArea());
    EXPECT_EQ(locator_.area().gameWindow, game);
    EXPECT_EQ(status_.last(), " ");
    // A desktop that cannot be read at all says that first.
    fake_.SetUnavailable("No X display");
    fake_.RemoveWindow(game);
    EXPECT_FALSE(locator_.LocateGameArea());
    EXPECT_EQ(status_.last(), "No X display");
}

TEST_F(Locator, FindsTheAnchorInWindowCoordinatesAndClearsTheStatus) {
    const WindowId game = AddGame();
    ASSERT_TRUE(locator_.LocateGameArea());
    const GameArea& area = locator_.area();
    EXPECT_EQ(area.gameWindow, game);
    EXPECT_TRUE(area.located);
    EXPECT_EQ(area.anchor, kAnchor);
    EXPECT_EQ(status_.last(), " ");
    // The geometry follows at once: regular tile 0 lies at (ax - 479, ay + 117).
    EXPECT_EQ(area.tileRects[0], (Rect{kAnchor.x - 479, kAnchor.y + 117, kAnchor.x - 434, kAnchor.y + 157}));
    EXPECT_EQ(area.submitPoint, (Point{kAnchor.x - 376, kAnchor.y + 373}));
}

struct LabelCase {
    const char* fixture;
    bool easy;
    bool row;
};

void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.fixture; }

class Labels : public Locator, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(Labels, SecondLocateReadsBothLabels) {
    AddGame(GetParam().fixture);
    ASSERT_TRUE(locator_.LocateGameArea());  // a fresh anchor search tests the Easy label only
    EXPECT_EQ(locator_.area().easyLabel, GetParam().easy);
    EXPECT_FALSE(locator_.area().rowLabel);
    status_.clear();
    ASSERT_TRUE(locator_.LocateGameArea());
    EXPECT_EQ(locator_.area().easyLabel, GetParam().easy);
    EXPECT_EQ(locator_.area().rowLabel, GetParam().row);
    EXPECT_EQ(locator_.area().rowPosition, GetParam().row ? 1 : 2);  // no row label: back to position 2
    EXPECT_TRUE(status_.texts().empty());  // a located call leaves the status line alone
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Labels,
                         ::testing::Values(LabelCase{"regular", false, false}, LabelCase{"easy", true, false},
                                           LabelCase{"row1", false, true}, LabelCase{"row2", false, true},
                                           LabelCase{"row3", false, true}, LabelCase{"ok", false, false},
                                           LabelCase{"playagain", false, false}),
                         [](const auto& info) { return std::string(info.param.fixture); });

TEST_F(Locator, NoAnchorSaysSearchingInLowerCaseWhileTheZoomResetIsPending) {
    const WindowId game = AddBlankGame();
    EXPECT_FALSE(locator_.LocateGameArea());
    EXPECT_EQ(status_.last(), "searching for game area");
    EXPECT_EQ(status_.last(), kSearchingWhileZoomPending);
    fake_.AdvanceClock(5000);  // not in the foreground: still pending
    EXPECT_FALSE(locator_.LocateGameArea());
    EXPECT_EQ(status_.last(), "searching for game area");
    fake_.SetForeground(game);
    EXPECT_FALSE(locator_.LocateGameArea());  // in front from now on: three more seconds
    EXPECT_EQ(status_.last(), "searching for game area");
    fake_.AdvanceClock(3000);
    EXPECT_FALSE(locator_.LocateGameArea());
    EXPECT_EQ(status_.last(), "Searching for game area");
    EXPECT_EQ(status_.last(), kSearchingForGameArea);
    EXPECT_FALSE(locator_.area().located);
    EXPECT_EQ(locator_.area().gameWindow, game);
}

TEST_F(Locator, AnchorOutsideTheTopRightQuarterIsNotFound) {
    // The whole game, anchor included, moved into the top-left quarter.
    fake_.AddWindow(testing_art::GameWindow(FixturePicture("regular", {490, 110}), kFrame, {40, 30}));
    EXPECT_FALSE(locator_.LocateGameArea());
    EXPECT_EQ(status_.last(), "searching for game area");
}

TEST_F(Locator, AMoveKeepsTheAnchorAScrollOrAResizeSearchesAgain) {
    const WindowId game = AddGame();
    ASSERT_TRUE(locator_.LocateGameArea());
    // The window moves: the anchor stays, without a search.
    fake_.MoveWindow(game, {300, 200});
    status_.clear();
    EXPECT_TRUE(locator_.LocateGameArea());
    EXPECT_EQ(locator_.area().anchor, kAnchor);
    EXPECT_TRUE(status_.texts().empty());
    // The page scrolls 20 pixels down inside the window: the marker left its
    // place, so it is searched again and found where it is now.
    fake_.Window(game)->picture = FixturePicture("regular", {795, 130});
    EXPECT_TRUE(locator_.LocateGameArea());
    EXPECT_EQ(locator_.area().anchor, (Point{kAnchor.x, kAnchor.y + 20}));
    EXPECT_EQ(status_.texts(), std::vector<std::string>{" "});
    fake_.Window(game)->picture = FixturePicture("regular");
    ASSERT_TRUE(locator_.LocateGameArea());
    // One pixel wider: the anchor is searched again and found where it is now.
    fake_.ResizeWindow(game, 1009, 784);
    fake_.Window(game)->picture = FixturePicture("regular", {795, 130});
    EXPECT_TRUE(locator_.LocateGameArea());
    EXPECT_EQ(locator_.area().anchor, (Point{kAnchor.x, kAnchor.y + 20}));
    // One pixel taller alone does it too.
    fake_.Window(game)->picture = FixturePicture("regular", {795, 150});
    fake_.ResizeWindow(game, 1009, 785);
    EXPECT_TRUE(locator_.LocateGameArea());
    EXPECT_EQ(locator_.area().anchor, (Point{kAnchor.x, kAnchor.y + 40}));
}

TEST_F(Locator, ZoomChordGoesOnceToABrowserThreeSecondsAfterItWasFoundInTheForeground) {
    fake_.SetTickCount(1000);
    const WindowId game = AddGame();
    fake_.SetForeground(game);
    ASSERT_TRUE(locator_.LocateGameArea());
    fake_.AdvanceClock(2999);
    ASSERT_TRUE(locator_.LocateGameArea());
    EXPECT_TRUE(fake_.Events().empty());
    EXPECT_TRUE(locator_.area().zoomResetPending);

    fake_.AdvanceClock(1);
    const GameArea before = locator_.area();
    ASSERT_TRUE(locator_.LocateGameArea());
    EXPECT_EQ(fake_.Events(), ZoomChordAt(4000));
    EXPECT_FALSE(locator_.area().zoomResetPending);
    // The chord changes nothing of what was located.
    EXPECT_TRUE(locator_.area().located);
    EXPECT_EQ(locator_.area().anchor, before.anchor);

    for (int i = 0; i < 5; ++i) {
        fake_.AdvanceClock(4000);
        ASSERT_TRUE(locator_.LocateGameArea());
    }
    EXPECT_EQ(fake_.Events().size(), 4u);
}

TEST_F(Locator, AfterTheChordTheAnchorIsSearchedAgainUntilThePageHasRedrawn) {
    // At the old zoom the page shows the marker 20 pixels lower.
    const WindowId game = fake_.AddWindow(
        testing_art::GameWindow(FixturePicture("regular", {795, 130}), kFrame, {40, 30}));
    fake_.SetForeground(game);
    ASSERT_TRUE(locator_.LocateGameArea());
    fake_.AdvanceClock(kZoomResetDelayMs);
    ASSERT_TRUE(locator_.LocateGameArea());
    ASSERT_EQ(fake_.Events().size(), 4u);
    const Point zoomed{kAnchor.x, kAnchor.y + 20};
    EXPECT_EQ(locator_.area().anchor, zoomed);  // the page has not redrawn yet

    // A slow redraw: the next call still sees the old page, a later one the new.
    fake_.AdvanceClock(10);
    ASSERT_TRUE(locator_.LocateGameArea());
    EXPECT_EQ(locator_.area().anchor, zoomed);
    fake_.Window(game)->picture = FixturePicture("regular");
    fake_.AdvanceClock(kZoomSettleMs - 20);
    ASSERT_TRUE(locator_.LocateGameArea());
    EXPECT_EQ(locator_.area().anchor, kAnchor);
    // The first search after the settling time is the one that stays: later
    // calls only check the marker's few pixels, without a search.
    fake_.AdvanceClock(500);
    ASSERT_TRUE(locator_.LocateGameArea());
    for (int i = 0; i < 3; ++i) {
        fake_.AdvanceClock(2000);
        const int captures = fake_.CaptureCount();
        ASSERT_TRUE(locator_.LocateGameArea());
        EXPECT_EQ(locator_.area().anchor, kAnchor);
        // The marker check, and the two labels (each also tries its alternate picture).
        EXPECT_EQ(fake_.CaptureCount() - captures, 1 + 2 + 2);
    }
}

TEST_F(Locator, ZoomChordWaitsForThreeSecondsInTheForegroundAndAcrossTheClockWrap) {
    fake_.SetTickCount(0xFFFFF000u);  // 4096 ms before the clock wraps
    const WindowId game = AddGame();
    ASSERT_TRUE(locator_.LocateGameArea());
    fake_.AdvanceClock(10000);  // now past the wrap
    ASSERT_TRUE(locator_.LocateGameArea());
    EXPECT_TRUE(fake_.Events().empty());  // not in the foreground
    fake_.SetForeground(game);
    fake_.AdvanceClock(7);
    ASSERT_TRUE(locator_.LocateGameArea());
    EXPECT_TRUE(fake_.Events().empty());  // in front only now: the three seconds start here
    fake_.AdvanceClock(2999);
    ASSERT_TRUE(locator_.LocateGameArea());
    EXPECT_TRUE(fake_.Events().empty());
    // Away and back: the wait starts again.
    fake_.SetForeground(platform::kNoWindow);
    ASSERT_TRUE(locator_.LocateGameArea());
    fake_.SetForeground(game);
    fake_.AdvanceClock(1);
    ASSERT_TRUE(locator_.LocateGameArea());
    EXPECT_TRUE(fake_.Events().empty());
    fake_.AdvanceClock(3000);
    ASSERT_TRUE(locator_.LocateGameArea());
    EXPECT_EQ(fake_.Events(), ZoomChordAt(0xFFFFF000u + 10007u + 2999u + 1u + 3000u));
}

TEST_F(Locator, ZoomChordWaitsWhileTheUserHoldsAModifier) {
    const WindowId game = AddGame();
    fake_.SetForeground(game);
    fake_.HoldKey(platform::vk::Shift, true);
    ASSERT_TRUE(locator_.LocateGameArea());
    fake_.AdvanceClock(5000);
    ASSERT_TRUE(locator_.LocateGameArea());
    EXPECT_TRUE(fake_.Events().empty());
    EXPECT_TRUE(locator_.area().zoomResetPending);  // the chance is kept
    fake_.HoldKey(platform::vk::Shift, false);
    ASSERT_TRUE(locator_.LocateGameArea());
    EXPECT_EQ(fake_.Events(), ZoomChordAt(5000));
}

TEST_F(Locator, LosingTheGameAreaInTheSameWindowGivesOneMoreChordChance) {
    const WindowId game = AddGame();
    fake_.SetForeground(game);
    ASSERT_TRUE(locator_.LocateGameArea());
    fake_.AdvanceClock(3000);
    ASSERT_TRUE(locator_.LocateGameArea());
    ASSERT_EQ(fake_.Events().size(), 4u);
    fake_.AdvanceClock(2000);  // past the redraw wait
    ASSERT_TRUE(locator_.LocateGameArea());

    // Zoomed by the player: the marker is nowhere at this zoom.
    fake_.Window(game)->picture = testing_art::Solid(1008, 784, MakeColour(250, 250, 250));
    status_.clear();
    EXPECT_FALSE(locator_.LocateGameArea());
    EXPECT_EQ(status_.last(), kSearchingWhileZoomPending);
    EXPECT_TRUE(locator_.area().zoomResetPending);
    for (int i = 0; i < 10; ++i) {
        fake_.AdvanceClock(1000);
        EXPECT_FALSE(locator_.LocateGameArea());
    }
    EXPECT_EQ(fake_.Events().size(), 8u);  // once per loss, however long it lasts
    EXPECT_EQ(status_.last(), kSearchingForGameArea);

    // Back at the right zoom, then lost again: one more chance.
    fake_.Window(game)->picture = FixturePicture("regular");
    ASSERT_TRUE(locator_.LocateGameArea());
    fake_.AdvanceClock(2000);
    ASSERT_TRUE(locator_.LocateGameArea());
    fake_.Window(game)->picture = testing_art::Solid(1008, 784, MakeColour(250, 250, 250));
    for (int i = 0; i < 5; ++i) {
        fake_.AdvanceClock(1000);
        EXPECT_FALSE(locator_.LocateGameArea());
    }
    EXPECT_EQ(fake_.Events().size(), 12u);
}

class ZoomClasses : public Locator, public ::testing::WithParamInterface<std::pair<const char*, bool>> {};

TEST_P(ZoomClasses, OnlyBrowsersGetTheChord) {
    const auto [windowClass, browser] = GetParam();
    const WindowId game = AddGame("regular", "Runeblitz - in letter lark", windowClass);
    fake_.SetForeground(game);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(locator_.LocateGameArea());
        fake_.AdvanceClock(3000);
    }
    EXPECT_EQ(fake_.Events().size(), browser ? 4u : 0u) << windowClass;
    EXPECT_FALSE(locator_.area().zoomResetPending);  // the chance is used up either way
}

INSTANTIATE_TEST_SUITE_P(
    Classes, ZoomClasses,
    ::testing::Values(std::pair{"IEFrame", true}, std::pair{"Chrome_WidgetWin_1", true},
                      std::pair{"MozillaWindowClass", true}, std::pair{"ApplicationFrameWindow", true},
                      std::pair{"chromium", true}, std::pair{"Chromium", true}, std::pair{"Chromium-browser", true},
                      std::pair{"google-chrome", true}, std::pair{"Google-chrome", true}, std::pair{"Navigator", true},
                      std::pair{"firefox", true}, std::pair{"Firefox", true}, std::pair{"firefox-esr", true},
                      std::pair{"XTerm", false}, std::pair{"Gedit", false}, std::pair{"CHROMIUM", false},
                      std::pair{"", false}),
    [](const auto& info) {
        std::string name = info.param.first;
        std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
        return name.empty() ? std::string("NoClass") : name;
    });

TEST_F(Locator, AMarkerThatLeftItsPlaceIsALossEvenWhenFoundElsewhere) {
    // A zoomed page can still show a block of the marker's colour somewhere,
    // with nothing else readable: that also earns one more chord.
    const WindowId game = AddGame();
    fake_.SetForeground(game);
    ASSERT_TRUE(locator_.LocateGameArea());
    fake_.AdvanceClock(3000);
    ASSERT_TRUE(locator_.LocateGameArea());
    fake_.AdvanceClock(2000);
    ASSERT_TRUE(locator_.LocateGameArea());
    ASSERT_EQ(fake_.Events().size(), 4u);
    fake_.Window(game)->picture = FixturePicture("regular", {805, 125});
    ASSERT_TRUE(locator_.LocateGameArea());
    EXPECT_EQ(locator_.area().anchor, (Point{kAnchor.x + 10, kAnchor.y + 15}));
    EXPECT_TRUE(locator_.area().zoomResetPending);
    fake_.AdvanceClock(3000);
    ASSERT_TRUE(locator_.LocateGameArea());
    EXPECT_EQ(fake_.Events().size(), 8u);
    // The chord's own redraw is not one more loss.
    fake_.Window(game)->picture = FixturePicture("regular");
    fake_.AdvanceClock(500);
    ASSERT_TRUE(locator_.LocateGameArea());
    for (int i = 0; i < 6; ++i) {
        fake_.AdvanceClock(1000);
        ASSERT_TRUE(locator_.LocateGameArea());
    }
    EXPECT_EQ(locator_.area().anchor, kAnchor);
    EXPECT_EQ(fake_.Events().size(), 8u);
}

TEST_F(Locator, AMarkerFoundElsewhereByAFreshSearchIsALossToo) {
    // A refused click makes the next call search afresh; the zoomed page's
    // marker-coloured block is found at another place.
    const WindowId game = AddGame();
    fake_.SetForeground(game);
    ASSERT_TRUE(locator_.LocateGameArea());
    fake_.AdvanceClock(3000);
    ASSERT_TRUE(locator_.LocateGameArea());
    fake_.AdvanceClock(2000);
    ASSERT_TRUE(locator_.LocateGameArea());
    ASSERT_EQ(fake_.Events().size(), 4u);
    locator_.ForgetAnchor();
    fake_.Window(game)->picture = FixturePicture("regular", {805, 125});
    ASSERT_TRUE(locator_.LocateGameArea());
    EXPECT_TRUE(locator_.area().zoomResetPending);
    fake_.AdvanceClock(3000);
    ASSERT_TRUE(locator_.LocateGameArea());
    EXPECT_EQ(fake_.Events().size(), 8u);
    // Found again where it was: no loss.
    fake_.AdvanceClock(2000);
    ASSERT_TRUE(locator_.LocateGameArea());
    locator_.ForgetAnchor();
    ASSERT_TRUE(locator_.LocateGameArea());
    EXPECT_FALSE(locator_.area().zoomResetPending);
}

TEST_F(Locator, AnUnreadableBoardAtTheAnchorEarnsOneChordPerPlace) {
    const WindowId game = AddGame();
    fake_.SetForeground(game);
    ASSERT_TRUE(locator_.LocateGameArea());
    fake_.AdvanceClock(3000);
    ASSERT_TRUE(locator_.LocateGameArea());
    fake_.AdvanceClock(2000);
    ASSERT_TRUE(locator_.LocateGameArea());
    ASSERT_EQ(fake_.Events().size(), 4u);
    locator_.BoardUnreadable();
    EXPECT_TRUE(locator_.area().zoomResetPending);
    fake_.AdvanceClock(3000);
    ASSERT_TRUE(locator_.LocateGameArea());
    EXPECT_EQ(fake_.Events().size(), 8u);
    // Still unreadable at the same place: no more keys.
    for (int i = 0; i < 5; ++i) {
        fake_.AdvanceClock(2000);
        ASSERT_TRUE(locator_.LocateGameArea());
        locator_.BoardUnreadable();
    }
    EXPECT_EQ(fake_.Events().size(), 8u);
}

TEST_F(Locator, AnUnreadableBoardWhileTheChordSettlesCountsOnceItSettled) {
    const WindowId game = AddGame();
    fake_.SetForeground(game);
    ASSERT_TRUE(locator_.LocateGameArea());
    fake_.AdvanceClock(3000);
    ASSERT_TRUE(locator_.LocateGameArea());
    ASSERT_EQ(fake_.Events().size(), 4u);  // the new window's own chord
    // The player zooms while the page still settles from that chord.
    fake_.AdvanceClock(500);
    locator_.LocateGameArea();
    locator_.BoardUnreadable();
    EXPECT_FALSE(locator_.area().zoomResetPending);
    fake_.AdvanceClock(1000);
    ASSERT_TRUE(locator_.LocateGameArea());
    locator_.BoardUnreadable();
    EXPECT_TRUE(locator_.area().zoomResetPending);
    fake_.AdvanceClock(3000);
    ASSERT_TRUE(locator_.LocateGameArea());
    EXPECT_EQ(fake_.Events().size(), 8u);
    // Read again, then unreadable at the same place: that is news again.
    fake_.AdvanceClock(2000);
    ASSERT_TRUE(locator_.LocateGameArea());
    locator_.BoardRead({});
    locator_.BoardUnreadable();
    EXPECT_TRUE(locator_.area().zoomResetPending);
}

TEST_F(Locator, TheSameWindowFoundAgainAfterNotFoundIsNotNew) {
    const WindowId game = AddGame();
    fake_.SetForeground(game);
    ASSERT_TRUE(locator_.LocateGameArea());
    fake_.AdvanceClock(3000);
    ASSERT_TRUE(locator_.LocateGameArea());
    ASSERT_EQ(fake_.Events().size(), 4u);

    fake_.SetMinimized(game, true);
    EXPECT_FALSE(locator_.LocateGameArea());
    EXPECT_EQ(status_.last(), "Game window is minimised");
    fake_.SetMinimized(game, false);
    fake_.AdvanceClock(3000);
    ASSERT_TRUE(locator_.LocateGameArea());
    fake_.AdvanceClock(3000);
    ASSERT_TRUE(locator_.LocateGameArea());
    EXPECT_EQ(fake_.Events().size(), 4u);
    EXPECT_FALSE(locator_.area().zoomResetPending);
}

TEST_F(Locator, AnotherWindowIsLocatedAfreshAndGetsItsOwnChord) {
    const WindowId first = AddGame();
    fake_.SetForeground(first);
    ASSERT_TRUE(locator_.LocateGameArea());
    fake_.AdvanceClock(3000);
    ASSERT_TRUE(locator_.LocateGameArea());
    ASSERT_EQ(fake_.Events().size(), 4u);

    // A second game window on top, showing the game 20 pixels lower.
    const WindowId second = fake_.AddWindow(
        testing_art::GameWindow(FixturePicture("regular", {795, 130}), kFrame, {40, 30}));
    status_.clear();
    ASSERT_TRUE(locator_.LocateGameArea());
    EXPECT_EQ(locator_.area().gameWindow, second);
    EXPECT_EQ(locator_.area().anchor, (Point{kAnchor.x, kAnchor.y + 20}));
    EXPECT_EQ(status_.texts(), std::vector<std::string>{" "});  // a fresh anchor search
    EXPECT_TRUE(locator_.area().zoomResetPending);
    fake_.AdvanceClock(3000);
    ASSERT_TRUE(locator_.LocateGameArea());
    EXPECT_EQ(fake_.Events().size(), 4u);  // the second is not in the foreground
    fake_.SetForeground(second);
    ASSERT_TRUE(locator_.LocateGameArea());
    EXPECT_EQ(fake_.Events().size(), 4u);  // in front for three seconds first
    fake_.AdvanceClock(3000);
    ASSERT_TRUE(locator_.LocateGameArea());
    EXPECT_EQ(fake_.Events().size(), 8u);
}

struct QueryCase {
    const char* name;
    std::vector<std::string> titles;  // bottom first: the last is topmost
    std::vector<bool> minimized;
    int expected;  // index into titles, -1: none
};

void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }

class Queries : public Locator, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(Queries, AreTriedInOrder) {
    std::vector<WindowId> ids;
    for (std::size_t i = 0; i < GetParam().titles.size(); ++i) {
        FakeWindow w = testing_art::GameWindow(FixturePicture("regular"), kFrame, {40, 30}, GetParam().titles[i]);
        w.minimized = i < GetParam().minimized.size() && GetParam().minimized[i];
        ids.push_back(fake_.AddWindow(std::move(w)));
    }
    locator_.LocateGameArea();
    EXPECT_EQ(locator_.area().gameWindow,
              GetParam().expected < 0 ? platform::kNoWindow : ids[static_cast<std::size_t>(GetParam().expected)]);
}

INSTANTIATE_TEST_SUITE_P(
    Titles, Queries,
    ::testing::Values(
        QueryCase{"TitleBeforeHashGame", {"Runeblitz in letter lark", "lobby #game"}, {}, 0},
        QueryCase{"HashGameBeforeController", {"x#game", "rmn=WindowController"}, {}, 0},
        QueryCase{"ControllerBeforeDomain", {"rmn=WindowController", "www.lumogames.example - Chromium"}, {}, 0},
        QueryCase{"DomainNeedsItsDot", {"lumogames.example"}, {}, -1},
        QueryCase{"DomainAlone", {"Play at www.lumogames.example"}, {}, 0},
        QueryCase{"MinimizedGameIgnoredLaterQueryTried", {"x #game", "Runeblitz in letter lark"}, {false, true}, 0},
        QueryCase{"OneFragmentIsNotEnough", {"Runeblitz"}, {}, -1},
        QueryCase{"TwoMatchesTheTopmostWins", {"RUNEBLITZ IN LETTER LARK (1)", "Runeblitz in letter lark (2)"}, {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameWindowQueries, ThePracticeBoardIsFoundByTheFirstQuery) {
    std::ifstream page(std::string(QUILLRUSH_SOURCE_DIR) + "/practice/index.html");
    const std::string html((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    const std::size_t open = html.find("<title>");
    const std::size_t close = html.find("</title>");
    ASSERT_TRUE(open != std::string::npos && close != std::string::npos && close > open);
    FakeDesktop fake;
    FakeWindow w;
    w.title = html.substr(open + 7, close - open - 7);  // what a browser app window shows
    const WindowId board = fake.AddWindow(std::move(w));
    EXPECT_EQ(FindWindowByTitle(fake, GameWindowQueries()[0]), board) << fake.WindowTitle(board);
}

TEST_F(Locator, AWindowThatVanishesAnywhereInACallNeverBreaksIt) {
    const std::set<std::string> known = {" ", "Game Window not found", "searching for game area",
                                         "Searching for game area"};
    // Enough calls to cover a located call with its label searches.
    for (int calls = 0; calls < 30; ++calls) {
        FakeDesktop fake;
        GameLocator locator(fake);
        const WindowId game = fake.AddWindow(testing_art::GameWindow(FixturePicture("row1"), kFrame, {40, 30}));
        fake.SetForeground(game);
        locator.LocateGameArea();
        fake.AdvanceClock(3000);
        fake.VanishAfterCalls(game, calls);
        status_.clear();
        const bool located = locator.LocateGameArea();
        for (const std::string& text : status_.texts()) EXPECT_TRUE(known.contains(text)) << text;
        if (!located) {
            EXPECT_FALSE(locator.area().located) << calls;
        }
        // Every call asks about the window several times: it is gone within a few.
        int more = 0;
        while (more < 10 && locator.LocateGameArea()) ++more;
        EXPECT_LT(more, 10) << calls;
        // The call that noticed may have been searching; the next one knows.
        EXPECT_FALSE(locator.LocateGameArea()) << calls;
        EXPECT_EQ(status_.last(), "Game Window not found") << calls;
        EXPECT_FALSE(locator.area().located) << calls;
    }
}

}  // namespace
}  // namespace quillrush
