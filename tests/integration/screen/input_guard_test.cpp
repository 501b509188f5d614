// The guard of injected input over the in-memory desktop: every way a click
// point can be unsafe, each judged alone, and the zoom-reset chord's rules.

#include "screen/input_guard.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "board_pictures.h"
#include "platform/fake/fake_desktop.h"
#include "platform/virtual_keys.h"
#include "screen/game_locator.h"

namespace quillrush {
namespace {

using platform::Point;
using platform::Rect;
using platform::WindowId;
using platform::fake::FakeDesktop;
using platform::fake::FakeWindow;
using platform::fake::Frame;
using platform::fake::InputEvent;

constexpr Frame kFrame{4, 30, 4, 4};

FakeWindow Other(Rect outer) {
    FakeWindow w;
    w.title = "Other - Chromium";
    w.windowClass = "Chromium";
    w.outer = outer;
    return w;
}

struct Desk {
    FakeDesktop fake;
    WindowId game = platform::kNoWindow;
    GameLocator locator{fake};
    Point tile0;  // tile 0's centre, window coordinates
};

struct GuardCase {
    const char* name;
    std::function<void(Desk&)> change;  // after the game was located
    GuardVerdict expected;
};

void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.name; }

class Guard : public ::testing::TestWithParam<GuardCase> {};

// The game window lies at (40, 30); tile 0's centre at window (342, 277), screen (382, 307).
TEST_P(Guard, JudgesAClickOnTileZero) {
    Desk s;
    s.game = s.fake.AddWindow(testing_art::GameWindow(
        testing_art::FixtureWindowPicture(*testing_art::Fixture("regular"), kFrame), kFrame));
    ASSERT_TRUE(s.locator.LocateGameArea());
    const Rect& t = s.locator.area().tileRects[0];
    s.tile0 = {(t.left + t.right) / 2, (t.top + t.bottom) / 2};
    GetParam().change(s);
    EXPECT_EQ(CheckClickTarget(s.fake, s.locator.area(), s.tile0), GetParam().expected);
    // The checked click sends exactly when the check passes.
    const GuardVerdict sent = GuardedClick(s.fake, s.locator.area(), s.tile0, 35);
    EXPECT_EQ(sent, GetParam().expected);
    EXPECT_EQ(s.fake.Events().empty(), GetParam().expected != GuardVerdict::Clear);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Guard,
    ::testing::Values(
        GuardCase{"Clear", [](Desk&) {}, GuardVerdict::Clear},
        GuardCase{"Gone", [](Desk& s) { s.fake.RemoveWindow(s.game); }, GuardVerdict::WindowGone},
        GuardCase{"Minimised", [](Desk& s) { s.fake.SetMinimized(s.game, true); }, GuardVerdict::Minimized},
        GuardCase{"Hidden", [](Desk& s) { s.fake.SetVisible(s.game, false); }, GuardVerdict::Hidden},
        GuardCase{"OffTheLeftOfTheScreen", [](Desk& s) { s.fake.MoveWindow(s.game, {-360, 30}); },
                  GuardVerdict::OffScreen},
        GuardCase{"OffTheBottomOfTheScreen", [](Desk& s) { s.fake.SetScreenSize(1600, 300); },
                  GuardVerdict::OffScreen},
        GuardCase{"OnTheFrameNotTheClientArea", [](Desk& s) { s.tile0 = {2, 300}; }, GuardVerdict::OffScreen},
        GuardCase{"CoveredAtThePoint", [](Desk& s) { s.fake.AddWindow(Other({378, 300, 388, 312})); },
                  GuardVerdict::Covered},
        GuardCase{"WindowAboveButBesideThePoint", [](Desk& s) { s.fake.AddWindow(Other({383, 300, 390, 312})); },
                  GuardVerdict::Clear},
        GuardCase{"WindowBelowTheGame",
                  [](Desk& s) {
                      s.fake.AddWindow(Other({0, 0, 1600, 1200}));
                      s.fake.RaiseWindow(s.game);
                  },
                  GuardVerdict::Clear},
        GuardCase{"MinimisedWindowAbove",
                  [](Desk& s) {
                      const WindowId w = s.fake.AddWindow(Other({0, 0, 1600, 1200}));
                      s.fake.SetMinimized(w, true);
                  },
                  GuardVerdict::Clear},
        GuardCase{"HiddenWindowAbove",
                  [](Desk& s) {
                      const WindowId w = s.fake.AddWindow(Other({0, 0, 1600, 1200}));
                      s.fake.SetVisible(w, false);
                  },
                  GuardVerdict::Clear},
        GuardCase{"AnchorMovedByAScroll",
                  [](Desk& s) {
                      s.fake.SetPicture(s.game, testing_art::FixtureWindowPicture(
                                                    *testing_art::Fixture("regular"), kFrame,
                                                    testing_art::kFixtureClientWidth,
                                                    testing_art::kFixtureClientHeight, {795, 111}));
                  },
                  GuardVerdict::GameGone},
        GuardCase{"AnchorGone",
                  [](Desk& s) { s.fake.SetPicture(s.game, testing_art::Solid(1008, 784, MakeColour(9, 9, 9))); },
                  GuardVerdict::GameGone},
        GuardCase{"NotLocated", [](Desk& s) { s.locator.ForgetAnchor(); }, GuardVerdict::GameGone}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GuardTexts, EveryRefusalOfAClickHasAShortText) {
    for (const GuardVerdict v : {GuardVerdict::WindowGone, GuardVerdict::Minimized, GuardVerdict::Hidden,
                                 GuardVerdict::OffScreen, GuardVerdict::Covered, GuardVerdict::GameGone}) {
        EXPECT_FALSE(GuardText(v).empty());
        EXPECT_LE(GuardText(v).size(), 28u) << GuardText(v);
    }
    EXPECT_TRUE(GuardText(GuardVerdict::Clear).empty());
}

TEST(GuardBoard, ABoardUnderAWindowIsNotReadEvenWhereNoClickGoes) {
    Desk s;
    s.game = s.fake.AddWindow(testing_art::GameWindow(
        testing_art::FixtureWindowPicture(*testing_art::Fixture("regular"), kFrame), kFrame));
    ASSERT_TRUE(s.locator.LocateGameArea());
    EXPECT_EQ(CheckBoardVisible(s.fake, s.locator.area()), GuardVerdict::Clear);
    // Over tile 9's corner only (tile 9: window (462..507, 420..460) from the anchor (799, 140)).
    const WindowId w = s.fake.AddWindow(Other({40 + 500, 30 + 455, 40 + 520, 30 + 470}));
    EXPECT_EQ(CheckBoardVisible(s.fake, s.locator.area()), GuardVerdict::Covered);
    s.fake.MoveWindow(w, {1300, 900});
    EXPECT_EQ(CheckBoardVisible(s.fake, s.locator.area()), GuardVerdict::Clear);
}

struct ChordCase {
    const char* name;
    bool foreground;
    int heldKey;  // 0: none
    bool minimized;
    GuardVerdict expected;
};

void PrintTo(const ChordCase& c, std::ostream* os) { *os << c.name; }

class Chord : public ::testing::TestWithParam<ChordCase> {};

TEST_P(Chord, GoesOnlyToTheGameWindowInFrontWithNoModifierHeld) {
    FakeDesktop fake;
    const WindowId game = fake.AddWindow(Other({40, 30, 1048, 814}));
    if (GetParam().foreground) fake.SetForeground(game);
    if (GetParam().heldKey) fake.HoldKey(GetParam().heldKey, true);
    fake.SetMinimized(game, GetParam().minimized);
    EXPECT_EQ(GuardedZoomReset(fake, game), GetParam().expected);
    EXPECT_EQ(fake.Events().size(), GetParam().expected == GuardVerdict::Clear ? 4u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, Chord,
                         ::testing::Values(ChordCase{"InFront", true, 0, false, GuardVerdict::Clear},
                                           ChordCase{"Behind", false, 0, false, GuardVerdict::NotForeground},
                                           ChordCase{"ShiftHeld", true, platform::vk::Shift, false,
                                                     GuardVerdict::KeysHeld},
                                           ChordCase{"AltHeld", true, platform::vk::Menu, false,
                                                     GuardVerdict::KeysHeld},
                                           ChordCase{"CtrlHeld", true, platform::vk::Control, false,
                                                     GuardVerdict::KeysHeld},
                                           ChordCase{"Minimised", true, 0, true, GuardVerdict::Minimized}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillrush
