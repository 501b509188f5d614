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

using testing_art::kFrame;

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

    // The regular board, located, and read twice alike far enough apart.
    void LocateAndConfirm() {
        game = fake.AddWindow(testing_art::GameWindow(
            testing_art::FixtureWindowPicture(*testing_art::Fixture("regular"), kFrame), kFrame));
        ASSERT_TRUE(locator.LocateGameArea());
        locator.BoardRead(kRead);
        fake.AdvanceClock(kFreshReadGapMs);
        ASSERT_TRUE(locator.LocateGameArea());
        locator.BoardRead(kRead);
        ASSERT_TRUE(locator.area().confirmed);
        const Rect& t = locator.area().tileRects[0];
        tile0 = {(t.left + t.right) / 2, (t.top + t.bottom) / 2};
    }
    static inline const TileLetters kRead{"Q", "U", "I", "C", "K", "V", "Y", "N", "G", "T"};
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
    s.LocateAndConfirm();
    GetParam().change(s);
    EXPECT_EQ(CheckClickTarget(s.fake, s.locator.area(), s.tile0, ClickKind::Word), GetParam().expected);
    // The checked click sends exactly when the check passes.
    const GuardVerdict sent = GuardedClick(s.fake, s.locator.area(), s.tile0, ClickKind::Word, 35);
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
        GuardCase{"PointerCannotBePutOnThePoint", [](Desk& s) { s.fake.SetPointerUnreachable({382, 307, 383, 308}); },
                  GuardVerdict::Unreachable},
        GuardCase{"PointerCannotBePutBesideThePoint",
                  [](Desk& s) { s.fake.SetPointerUnreachable({383, 307, 384, 308}); }, GuardVerdict::Clear},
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
        GuardCase{"NotLocated", [](Desk& s) { s.locator.ForgetAnchor(); }, GuardVerdict::GameGone},
        // A new tab: the old tab's pixels, anchor and all, are still on the
        // screen, but the title has changed.
        GuardCase{"NewTabInFront", [](Desk& s) { s.fake.SetTitle(s.game, "New Tab - Chromium"); },
                  GuardVerdict::PageChanged},
        GuardCase{"OtherPageOfTheSameSite", [](Desk& s) { s.fake.SetTitle(s.game, "Lumo Games - Chromium"); },
                  GuardVerdict::PageChanged},
        GuardCase{"TitleChangedButStillTheGame",
                  [](Desk& s) { s.fake.SetTitle(s.game, "(2) Runeblitz - in letter lark - Chromium"); },
                  GuardVerdict::Clear},
        GuardCase{"FoundAgainButNotReadAgain",
                  [](Desk& s) {
                      s.locator.ForgetAnchor();
                      s.locator.LocateGameArea();
                  },
                  GuardVerdict::Unconfirmed},
        GuardCase{"PlayerMovedThePointer",
                  [](Desk& s) {
                      s.fake.WatchPlayer(true);
                      s.fake.MoveCursorByUser({700, 700});
                      s.fake.AdvanceClock(kPlayerQuietMs - 1);
                  },
                  GuardVerdict::PlayerActive},
        GuardCase{"PlayerTyped",
                  [](Desk& s) {
                      s.fake.WatchPlayer(true);
                      s.fake.HoldKey('A', true);
                      s.fake.HoldKey('A', false);
                  },
                  GuardVerdict::PlayerActive},
        GuardCase{"DesktopCannotSendInput", [](Desk& s) { s.fake.SetInputUnavailable("No permission yet"); },
                  GuardVerdict::NoInput},
        GuardCase{"PlayerStillForAMoment",
                  [](Desk& s) {
                      s.fake.WatchPlayer(true);
                      s.fake.MoveCursorByUser({700, 700});
                      s.fake.AdvanceClock(kPlayerQuietMs);
                  },
                  GuardVerdict::Clear}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GuardTexts, EveryRefusalOfAClickHasAShortText) {
    for (const GuardVerdict v : {GuardVerdict::WindowGone, GuardVerdict::Minimized, GuardVerdict::Hidden,
                                 GuardVerdict::OffScreen, GuardVerdict::Covered, GuardVerdict::Unreachable,
                                 GuardVerdict::GameGone, GuardVerdict::PageChanged, GuardVerdict::Unconfirmed,
                                 GuardVerdict::PlayerActive, GuardVerdict::NoInput, GuardVerdict::InputRefused}) {
        EXPECT_FALSE(GuardText(v).empty());
        EXPECT_LE(GuardText(v).size(), 28u) << GuardText(v);
    }
    EXPECT_TRUE(GuardText(GuardVerdict::Clear).empty());
}

// The desktop's own reason, where it has one, is what the player reads.
TEST(GuardTexts, NoInputSaysTheDesktopsReason) {
    Desk s;
    s.fake.SetInputUnavailable("Allow remote interaction so auto-play can click");
    EXPECT_EQ(GuardReason(s.fake, GuardVerdict::NoInput), "Allow remote interaction so auto-play can click");
    s.fake.SetInputUnavailable("");
    EXPECT_EQ(GuardReason(s.fake, GuardVerdict::NoInput), GuardText(GuardVerdict::NoInput));
    EXPECT_EQ(GuardReason(s.fake, GuardVerdict::Covered), GuardText(GuardVerdict::Covered));
}

// A press the desktop does not send after every check passed: the click is
// reported refused, not sent, and no press went out.
TEST(GuardRefused, APressTheDesktopDoesNotSendIsRefused) {
    Desk s;
    s.LocateAndConfirm();
    s.fake.RefusePress(1);
    EXPECT_EQ(GuardedClick(s.fake, s.locator.area(), s.tile0, ClickKind::Word, 35), GuardVerdict::InputRefused);
    for (const platform::fake::InputEvent& e : s.fake.Events())
        EXPECT_FALSE(e.kind == platform::fake::InputEvent::Kind::Button && e.down) << e;
    // The next one goes out.
    EXPECT_EQ(GuardedClick(s.fake, s.locator.area(), s.tile0, ClickKind::Word, 35), GuardVerdict::Clear);
}

// The player's hand moved after the check, before the press: their click
// may follow at once and would land on the tile ours put the pointer on.
TEST(GuardRefused, APlayerMoveAfterTheCheckSendsNothing) {
    Desk s;
    s.LocateAndConfirm();
    s.fake.WatchPlayer(true);
    s.fake.MoveCursorByUserAt(FakeDesktop::Moment::NextHold, {700, 700});
    EXPECT_EQ(GuardedClick(s.fake, s.locator.area(), s.tile0, ClickKind::Word, 35), GuardVerdict::PlayerActive);
    EXPECT_TRUE(s.fake.Events().empty());
    EXPECT_EQ(s.fake.CursorPos(), (Point{700, 700}));
}

// Another window dragged over the tile, or the game's window dragged away,
// after the check and before the press: nothing goes out.
TEST(GuardRefused, AWindowDraggedAfterTheCheckSendsNothing) {
    struct Drag {
        const char* what;
        bool game;  // the game's own window, else one over it
        Point topLeft;
        GuardVerdict expected;
    };
    for (const Drag& d : {Drag{"over the tile", false, {300, 250}, GuardVerdict::Covered},
                          Drag{"the game half off the screen", true, {1400, 30}, GuardVerdict::OffScreen}}) {
        SCOPED_TRACE(d.what);
        Desk s;
        s.LocateAndConfirm();
        const WindowId other = s.fake.AddWindow(Other({1100, 700, 1400, 1000}));
        s.fake.RaiseWindow(s.game);
        ASSERT_EQ(CheckClickTarget(s.fake, s.locator.area(), s.tile0, ClickKind::Word), GuardVerdict::Clear);
        s.fake.DragWindowAt(FakeDesktop::Moment::NextHold, d.game ? s.game : other, d.topLeft);
        EXPECT_EQ(GuardedClick(s.fake, s.locator.area(), s.tile0, ClickKind::Word, 35), d.expected);
        EXPECT_TRUE(s.fake.Events().empty());
    }
}

TEST(GuardButton, AGameButtonNeedsNoConfirmedBoardButTheRightPage) {
    Desk s;
    s.LocateAndConfirm();
    s.locator.ForgetAnchor();
    ASSERT_TRUE(s.locator.LocateGameArea());
    EXPECT_EQ(CheckClickTarget(s.fake, s.locator.area(), s.tile0, ClickKind::Button), GuardVerdict::Clear);
    s.fake.SetTitle(s.game, "New Tab - Chromium");
    EXPECT_EQ(CheckClickTarget(s.fake, s.locator.area(), s.tile0, ClickKind::Button), GuardVerdict::PageChanged);
}

struct ReadCase {
    const char* name;
    // Reads after the area was found: the gap before each and whether its
    // letters differ from the board's; a loss of the area where lost is set.
    struct Read {
        std::uint32_t gapMs;
        bool otherLetters = false;
        bool lostBefore = false;
    };
    std::vector<Read> reads;
    bool confirmed;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class Confirmation : public ::testing::TestWithParam<ReadCase> {};

TEST_P(Confirmation, NeedsTwoAlikeReadsFarEnoughApartSinceTheLastLoss) {
    Desk s;
    s.game = s.fake.AddWindow(testing_art::GameWindow(
        testing_art::FixtureWindowPicture(*testing_art::Fixture("regular"), kFrame), kFrame));
    ASSERT_TRUE(s.locator.LocateGameArea());
    TileLetters other = Desk::kRead;
    other[0] = "Z";
    for (const ReadCase::Read& read : GetParam().reads) {
        s.fake.AdvanceClock(read.gapMs);
        if (read.lostBefore) s.locator.ForgetAnchor();
        ASSERT_TRUE(s.locator.LocateGameArea());
        s.locator.BoardRead(read.otherLetters ? other : Desk::kRead);
    }
    EXPECT_EQ(s.locator.area().confirmed, GetParam().confirmed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Confirmation,
    ::testing::Values(ReadCase{"OneRead", {{0}}, false}, ReadCase{"TwoAlike", {{0}, {kFreshReadGapMs}}, true},
                      ReadCase{"TwoAlikeTooClose", {{0}, {kFreshReadGapMs - 1}}, false},
                      ReadCase{"ThreeAlikeCloseButFarFromTheFirst", {{0}, {60}, {60}}, true},
                      ReadCase{"TheBoardChangedBetween", {{0}, {kFreshReadGapMs, true}}, false},
                      ReadCase{"ChangedThenAlike", {{0}, {50, true}, {kFreshReadGapMs, true}}, true},
                      ReadCase{"LostBetween", {{0}, {kFreshReadGapMs, false, true}}, false},
                      ReadCase{"LostThenTwoAlike", {{0}, {10, false, true}, {kFreshReadGapMs}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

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
    const char* title = "Runeblitz - in letter lark - Chromium";
};

void PrintTo(const ChordCase& c, std::ostream* os) { *os << c.name; }

class Chord : public ::testing::TestWithParam<ChordCase> {};

TEST_P(Chord, GoesOnlyToTheGameWindowInFrontWithNoModifierHeld) {
    FakeDesktop fake;
    FakeWindow window = Other({40, 30, 1048, 814});
    window.title = GetParam().title;
    const WindowId game = fake.AddWindow(window);
    if (GetParam().foreground) fake.SetForeground(game);
    if (GetParam().heldKey) fake.HoldKey(GetParam().heldKey, true);
    fake.SetMinimized(game, GetParam().minimized);
    EXPECT_EQ(GuardedZoomReset(fake, game, 0), GetParam().expected);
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
                                           ChordCase{"Minimised", true, 0, true, GuardVerdict::Minimized},
                                           ChordCase{"AnotherTabInFront", true, 0, false, GuardVerdict::PageChanged,
                                                     "New Tab - Chromium"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillrush
