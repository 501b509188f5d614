#include "platform/fake/fake_desktop.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/virtual_keys.h"
#include "screen/screen_image.h"

namespace platform::fake {
namespace {

using quillrush::MakeColour;
using quillrush::Rgb;
using quillrush::ScreenImage;

Rgb At(const ScreenImage& image, int x, int y) { return image.PixelColor(x, image.height() - 1 - y); }

// A picture whose pixel (x, y) is (x, y, 7): every pixel tells where it came from.
ScreenImage Numbered(int width, int height) {
    ScreenImage image;
    EXPECT_TRUE(image.Create(width, height, 24));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.SetPixelColor(x, height - 1 - y, MakeColour(x, y, 7));
    return image;
}

FakeWindow Framed(Rect outer) {
    FakeWindow w;
    w.title = "framed";
    w.windowClass = "Chromium";
    w.outer = outer;
    w.frame = {8, 31, 8, 8};
    return w;
}

TEST(FakeDesktop, NewWindowsGoOnTopAndIdsAreNotReused) {
    FakeDesktop fake;
    const WindowId a = fake.AddWindow({});
    const WindowId b = fake.AddWindow({});
    EXPECT_EQ(fake.TopLevelWindows(), (std::vector<WindowId>{b, a}));
    fake.RaiseWindow(a);
    EXPECT_EQ(fake.TopLevelWindows(), (std::vector<WindowId>{a, b}));
    fake.RemoveWindow(a);
    const WindowId c = fake.AddWindow({});
    EXPECT_NE(c, a);
    EXPECT_NE(c, kNoWindow);
    EXPECT_EQ(fake.TopLevelWindows(), (std::vector<WindowId>{c, b}));
    EXPECT_FALSE(fake.IsWindow(a));
}

TEST(FakeDesktop, FrameSeparatesOuterAndClient) {
    FakeDesktop fake;
    const WindowId w = fake.AddWindow(Framed({100, 50, 740, 530}));
    EXPECT_EQ(fake.WindowRect(w), (Rect{100, 50, 740, 530}));
    EXPECT_EQ(fake.ClientRect(w), (Rect{0, 0, 624, 441}));
    EXPECT_EQ(fake.ClientOrigin(w), (Point{108, 81}));

    fake.MoveWindow(w, {-20, 10});
    EXPECT_EQ(fake.WindowRect(w), (Rect{-20, 10, 620, 490}));
    EXPECT_EQ(fake.ClientOrigin(w), (Point{-12, 41}));
    EXPECT_EQ(fake.ClientRect(w), (Rect{0, 0, 624, 441}));

    fake.ResizeWindow(w, 641, 480);
    EXPECT_EQ(fake.WindowRect(w), (Rect{-20, 10, 621, 490}));
    EXPECT_EQ(fake.ClientRect(w), (Rect{0, 0, 625, 441}));
}

TEST(FakeDesktop, StateQueriesFollowTheControls) {
    FakeDesktop fake;
    const WindowId w = fake.AddWindow(Framed({0, 0, 100, 100}));
    EXPECT_EQ(fake.WindowTitle(w), "framed");
    EXPECT_EQ(fake.WindowClass(w), "Chromium");
    EXPECT_TRUE(fake.IsVisible(w));
    EXPECT_FALSE(fake.IsMinimized(w));
    EXPECT_EQ(fake.ForegroundWindow(), kNoWindow);

    fake.SetTitle(w, "Runeblitz \xE2\x80\x93 in letter lark");
    fake.SetClass(w, "firefox");
    fake.SetMinimized(w, true);
    fake.SetVisible(w, false);
    fake.SetForeground(w);
    EXPECT_EQ(fake.WindowTitle(w), "Runeblitz \xE2\x80\x93 in letter lark");
    EXPECT_EQ(fake.WindowClass(w), "firefox");
    EXPECT_TRUE(fake.IsMinimized(w));
    EXPECT_FALSE(fake.IsVisible(w));
    EXPECT_EQ(fake.ForegroundWindow(), w);

    fake.RemoveWindow(w);
    EXPECT_EQ(fake.ForegroundWindow(), kNoWindow);
    EXPECT_EQ(fake.WindowTitle(w), "");
    EXPECT_EQ(fake.WindowClass(w), "");
    EXPECT_FALSE(fake.WindowRect(w).has_value());
    EXPECT_FALSE(fake.ClientRect(w).has_value());
    EXPECT_FALSE(fake.ClientOrigin(w).has_value());
}

TEST(FakeDesktop, VanishesAfterTheGivenNumberOfCalls) {
    FakeDesktop fake;
    const WindowId w = fake.AddWindow(Framed({0, 0, 100, 100}));
    fake.SetForeground(w);
    fake.VanishAfterCalls(w, 2);
    EXPECT_TRUE(fake.IsWindow(w));
    EXPECT_TRUE(fake.WindowRect(w).has_value());
    EXPECT_EQ(fake.WindowTitle(w), "");
    EXPECT_FALSE(fake.IsWindow(w));
    EXPECT_TRUE(fake.TopLevelWindows().empty());
    EXPECT_EQ(fake.ForegroundWindow(), kNoWindow);

    const WindowId v = fake.AddWindow({});
    fake.VanishAfterCalls(v, 0);
    EXPECT_FALSE(fake.IsVisible(v));
    EXPECT_EQ(fake.Window(v), nullptr);
}

TEST(FakeDesktop, CaptureCopiesTheWindowPixels) {
    FakeDesktop fake;
    const WindowId w = fake.AddWindow(Framed({100, 50, 300, 250}));
    fake.SetPicture(w, Numbered(200, 200));
    ScreenImage out;
    ASSERT_TRUE(fake.CaptureWindowRegion(w, {10, 20, 15, 23}, out));
    ASSERT_EQ(out.width(), 5);
    ASSERT_EQ(out.height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(At(out, x, y), (Rgb{static_cast<std::uint8_t>(10 + x), static_cast<std::uint8_t>(20 + y), 7}));
    EXPECT_EQ(fake.CaptureCount(), 1);
}

TEST(FakeDesktop, CaptureIsBlackOffTheScreenAndBeyondThePicture) {
    FakeDesktop fake;
    fake.SetScreenSize(300, 200);
    FakeWindow window = Framed({-4, 190, 196, 390});  // 4 columns off the left, all but 10 lines off the bottom
    window.picture = Numbered(150, 200);               // narrower than the window
    const WindowId w = fake.AddWindow(std::move(window));
    ScreenImage out;
    ASSERT_TRUE(fake.CaptureWindowRegion(w, {0, 0, 200, 200}, out));
    ASSERT_EQ(out.width(), 200);
    ASSERT_EQ(out.height(), 200);
    EXPECT_EQ(At(out, 3, 0), (Rgb{0, 0, 0}));    // off the left edge
    EXPECT_EQ(At(out, 4, 0), (Rgb{4, 0, 7}));    // first column on screen
    EXPECT_EQ(At(out, 149, 9), (Rgb{149, 9, 7}));
    EXPECT_EQ(At(out, 150, 9), (Rgb{0, 0, 0}));  // beyond the picture
    EXPECT_EQ(At(out, 20, 10), (Rgb{0, 0, 0}));  // below the screen
}

TEST(FakeDesktop, CaptureFailsForGoneHiddenOrMinimisedWindowsAndEmptyRectangles) {
    FakeDesktop fake;
    const WindowId w = fake.AddWindow(Framed({0, 0, 100, 100}));
    fake.SetPicture(w, Numbered(100, 100));
    ScreenImage out;
    fake.SetMinimized(w, true);
    EXPECT_FALSE(fake.CaptureWindowRegion(w, {0, 0, 10, 10}, out));
    EXPECT_EQ(out.width(), 10);
    EXPECT_EQ(At(out, 5, 5), (Rgb{0, 0, 0}));
    fake.SetMinimized(w, false);
    fake.SetVisible(w, false);
    EXPECT_FALSE(fake.CaptureWindowRegion(w, {0, 0, 10, 10}, out));
    fake.SetVisible(w, true);
    EXPECT_FALSE(fake.CaptureWindowRegion(w, {5, 5, 5, 10}, out));
    EXPECT_TRUE(out.Empty());
    fake.RemoveWindow(w);
    EXPECT_FALSE(fake.CaptureWindowRegion(w, {0, 0, 10, 10}, out));
}

TEST(FakeDesktop, InputIsRecordedWithTheClock) {
    FakeDesktop fake;
    fake.SetTickCount(500);
    fake.SetCursorPos({3, 4});
    fake.Sleep(20);
    fake.SendMouseButton(MouseButton::Right, true);
    fake.AdvanceClock(5);
    fake.SendKey(vk::Control, true);
    fake.Sleep(-3);  // no time travel
    EXPECT_EQ(fake.TickCount(), 525u);
    EXPECT_EQ(fake.Events(), (std::vector<InputEvent>{InputEvent::Move(500, {3, 4}),
                                                      InputEvent::Button(520, MouseButton::Right, true, {3, 4}),
                                                      InputEvent::Key(525, vk::Control, true, {3, 4})}));
    fake.ClearEvents();
    EXPECT_TRUE(fake.Events().empty());
}

TEST(FakeDesktop, UserHandsAreStateNotEvents) {
    FakeDesktop fake;
    fake.MoveCursorByUser({40, 50});
    fake.HoldPhysicalButton(MouseButton::Left, true);
    fake.HoldKey(vk::Control, true);
    EXPECT_EQ(fake.CursorPos(), (Point{40, 50}));
    EXPECT_TRUE(fake.PhysicalButtonDown(MouseButton::Left));
    EXPECT_FALSE(fake.PhysicalButtonDown(MouseButton::Right));
    EXPECT_TRUE(fake.KeyDown(vk::LButton));
    EXPECT_FALSE(fake.KeyDown(vk::RButton));
    EXPECT_TRUE(fake.KeyDown(vk::Control));
    EXPECT_FALSE(fake.KeyDown(vk::Shift));
    EXPECT_TRUE(fake.Events().empty());
    fake.HoldKey(vk::Control, false);
    EXPECT_FALSE(fake.KeyDown(vk::Control));
}

TEST(FakeDesktop, InjectedEventsHoldWhatTheyPress) {
    FakeDesktop fake;
    fake.SendKey(vk::Control, true);
    EXPECT_TRUE(fake.KeyDown(vk::Control));
    fake.SendKey(vk::Control, false);
    EXPECT_FALSE(fake.KeyDown(vk::Control));

    // With swapped buttons the logical left button is the physical right one.
    fake.SetButtonsSwapped(true);
    EXPECT_TRUE(fake.ButtonsSwapped());
    fake.SendMouseButton(MouseButton::Left, true);
    EXPECT_TRUE(fake.PhysicalButtonDown(MouseButton::Right));
    EXPECT_FALSE(fake.PhysicalButtonDown(MouseButton::Left));
    fake.SendMouseButton(MouseButton::Left, false);
    EXPECT_FALSE(fake.PhysicalButtonDown(MouseButton::Right));
}

TEST(FakeDesktop, ReportsTheUnavailableReasonItIsGiven) {
    FakeDesktop fake;
    EXPECT_EQ(fake.Unavailable(), "");
    fake.SetUnavailable("no desktop");
    EXPECT_EQ(fake.Unavailable(), "no desktop");
}

}  // namespace
}  // namespace platform::fake
