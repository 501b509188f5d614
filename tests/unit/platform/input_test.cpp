#include "platform/input.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/fake/fake_desktop.h"

namespace platform {
namespace {

using fake::FakeDesktop;
using fake::FakeWindow;
using fake::InputEvent;
constexpr auto L = MouseButton::Left;
constexpr auto R = MouseButton::Right;

// A decorated window: 8-pixel frame, 31-pixel title bar, outer corner at (300, 400).
class Click : public ::testing::Test {
protected:
    void SetUp() override {
        FakeWindow w;
        w.outer = {300, 400, 1100, 1000};
        w.frame = {8, 31, 8, 8};
        window = fake.AddWindow(std::move(w));
        fake.SetTickCount(1000);
        fake.MoveCursorByUser({5, 6});
    }
    FakeDesktop fake;
    Desktop& desktop = fake;
    WindowId window = kNoWindow;
    // A left click at window point (10, 20) from the cursor at (5, 6), at time 1000.
    const std::vector<InputEvent> kClickAtWindow10x20{
        InputEvent::Button(1000, L, false, {5, 6}),
        InputEvent::Move(1000, {310, 420}),
        InputEvent::Button(1000, L, true, {310, 420}),
        InputEvent::Button(1000, L, false, {310, 420}),
    };
};

TEST_F(Click, WindowPointsAreCountedFromTheOuterCorner) {
    Point p{0, 0};
    ASSERT_TRUE(WindowToScreen(desktop, window, p));
    EXPECT_EQ(p, (Point{300, 400}));  // not the client origin (308, 431)
    p = {37, -2};
    ASSERT_TRUE(WindowToScreen(desktop, window, p));
    EXPECT_EQ(p, (Point{337, 398}));
}

TEST_F(Click, WindowToScreenLeavesThePointOfAGoneWindow) {
    fake.RemoveWindow(window);
    Point p{37, 41};
    EXPECT_FALSE(WindowToScreen(desktop, window, p));
    EXPECT_EQ(p, (Point{37, 41}));
}

TEST_F(Click, ReleasesFirstThenMovesClicksWaitsAndRestores) {
    EXPECT_TRUE(ClickAt(desktop, window, 10, 20, false, true, 35));
    std::vector<InputEvent> expected = kClickAtWindow10x20;
    expected.push_back(InputEvent::Move(1035, {5, 6}));
    EXPECT_EQ(fake.Events(), expected);
    EXPECT_EQ(fake.CursorPos(), (Point{5, 6}));
    EXPECT_EQ(fake.TickCount(), 1035u);
}

// Put back, the pointer would carry the player's own next click to
// wherever it was before ours.
TEST_F(Click, APointerThePlayerMovedWhileTheClickWaitedStaysWhereTheyPutIt) {
    fake.MoveCursorByUserAt(FakeDesktop::Moment::NextSleep, {700, 650});
    EXPECT_TRUE(ClickAt(desktop, window, 10, 20, false, true, 35));
    EXPECT_EQ(fake.Events(), kClickAtWindow10x20);
    EXPECT_EQ(fake.CursorPos(), (Point{700, 650}));
}

TEST_F(Click, DoubleClickWithTheRightButton) {
    EXPECT_TRUE(ClickAtEx(desktop, window, 0, 0, true, true, true, 50));
    EXPECT_EQ(fake.Events(), (std::vector<InputEvent>{
                                 InputEvent::Button(1000, R, false, {5, 6}),
                                 InputEvent::Move(1000, {300, 400}),
                                 InputEvent::Button(1000, R, true, {300, 400}),
                                 InputEvent::Button(1000, R, false, {300, 400}),
                                 InputEvent::Button(1010, R, true, {300, 400}),
                                 InputEvent::Button(1010, R, false, {300, 400}),
                                 InputEvent::Move(1060, {5, 6}),
                             }));
}

TEST_F(Click, WithoutRestoreTheCursorStaysAndNoTimePasses) {
    EXPECT_TRUE(ClickAt(desktop, window, 10, 20, false, false, 35));
    EXPECT_EQ(fake.Events(), kClickAtWindow10x20);
    EXPECT_EQ(fake.CursorPos(), (Point{310, 420}));
    EXPECT_EQ(fake.TickCount(), 1000u);
}

TEST_F(Click, ClicksFollowAMovedWindow) {
    fake.MoveWindow(window, {-50, 20});
    EXPECT_TRUE(ClickAt(desktop, window, 60, 5, false, true, 35));
    ASSERT_EQ(fake.Events().size(), 5u);
    EXPECT_EQ(fake.Events()[2], InputEvent::Button(1000, L, true, {10, 25}));
}

TEST_F(Click, NothingIsSentToAGoneWindow) {
    fake.RemoveWindow(window);
    EXPECT_FALSE(ClickAt(desktop, window, 10, 20, false, true, 35));
    EXPECT_TRUE(fake.Events().empty());
    EXPECT_EQ(fake.CursorPos(), (Point{5, 6}));
    EXPECT_EQ(fake.TickCount(), 1000u);
}

TEST_F(Click, NothingIsSentWhenTheWindowVanishesAfterTheExistenceTest) {
    fake.VanishAfterCalls(window, 1);  // IsWindow sees it, the rectangle lookup does not
    EXPECT_FALSE(ClickAtEx(desktop, window, 10, 20, false, true, true, 35));
    EXPECT_TRUE(fake.Events().empty());
    EXPECT_EQ(fake.CursorPos(), (Point{5, 6}));
    EXPECT_FALSE(fake.IsWindow(window));
}

struct HeldCase {
    bool swapped;
    bool leftHeld;
    bool rightHeld;
    bool primaryHeld;
};
void PrintTo(const HeldCase& c, std::ostream* os) {
    *os << (c.swapped ? "swapped" : "plain") << (c.leftHeld ? " left" : "") << (c.rightHeld ? " right" : "");
}

class PrimaryButton : public ::testing::TestWithParam<HeldCase> {};

TEST_P(PrimaryButton, FollowsThePointerSettings) {
    FakeDesktop fake;
    fake.SetButtonsSwapped(GetParam().swapped);
    fake.HoldPhysicalButton(L, GetParam().leftHeld);
    fake.HoldPhysicalButton(R, GetParam().rightHeld);
    EXPECT_EQ(PrimaryButtonHeld(fake), GetParam().primaryHeld);
}

INSTANTIATE_TEST_SUITE_P(Table, PrimaryButton,
                         ::testing::Values(HeldCase{false, false, false, false}, HeldCase{false, true, false, true},
                                           HeldCase{false, false, true, false}, HeldCase{true, false, false, false},
                                           HeldCase{true, true, false, false}, HeldCase{true, false, true, true},
                                           HeldCase{true, true, true, true}));

}  // namespace
}  // namespace platform
