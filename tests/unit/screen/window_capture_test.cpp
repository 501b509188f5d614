#include "screen/window_capture.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_desktop.h"

namespace quillrush {
namespace {

using platform::Point;
using platform::Rect;
using platform::fake::FakeDesktop;
using platform::fake::FakeWindow;
using platform::fake::Frame;

// Pixel (x, y) of the window is (x, y, 9): a capture shows where it came from.
ScreenImage Numbered(std::int32_t width, std::int32_t height) {
    ScreenImage image;
    EXPECT_TRUE(image.Create(width, height, 24));
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) image.SetPixelColor(x, height - 1 - y, MakeColour(x, y, 9));
    return image;
}

FakeWindow Window(Rect outer, Frame frame) {
    FakeWindow w;
    w.title = "w";
    w.outer = outer;
    w.frame = frame;
    w.picture = Numbered(outer.width(), outer.height());
    return w;
}

struct ClientCase {
    const char* name;
    Frame frame;
    Rect client;
    Rect window;
};

void PrintTo(const ClientCase& c, std::ostream* os) { *os << c.name; }

class ClientToWindow : public ::testing::TestWithParam<ClientCase> {};

TEST_P(ClientToWindow, ShiftsByTheClientOffsetInsideTheFrame) {
    FakeDesktop fake;
    const auto id = fake.AddWindow(Window({300, 200, 940, 700}, GetParam().frame));
    Rect r = GetParam().client;
    ASSERT_TRUE(ClientRectToWindow(fake, id, r));
    EXPECT_EQ(r, GetParam().window);
    // Where the window stands on the screen makes no difference.
    fake.MoveWindow(id, {-50, 10});
    r = GetParam().client;
    ASSERT_TRUE(ClientRectToWindow(fake, id, r));
    EXPECT_EQ(r, GetParam().window);
}

const ClientCase kClientCases[] = {
    {"NoFrame", {0, 0, 0, 0}, {0, 0, 10, 10}, {0, 0, 10, 10}},
    {"ClientOriginIsFrameAndCaption", {4, 30, 4, 4}, {0, 0, 0, 0}, {4, 30, 4, 30}},
    {"QuarterOfAFramedClient", {8, 31, 8, 8}, {312, 0, 624, 230}, {320, 31, 632, 261}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ClientToWindow, ::testing::ValuesIn(kClientCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClientRectToWindow, LeavesTheRectangleAloneWhenTheWindowIsGone) {
    FakeDesktop fake;
    const auto id = fake.AddWindow(Window({0, 0, 100, 100}, {4, 30, 4, 4}));
    fake.RemoveWindow(id);
    Rect r{1, 2, 3, 4};
    EXPECT_FALSE(ClientRectToWindow(fake, id, r));
    EXPECT_EQ(r, (Rect{1, 2, 3, 4}));
}

TEST(CaptureWindowRegion, CopiesTheRectangleInWindowCoordinates) {
    FakeDesktop fake;
    const auto id = fake.AddWindow(Window({100, 50, 400, 350}, {4, 30, 4, 4}));
    const WindowCapture capture = CaptureWindowRegion(fake, id, {20, 40, 27, 43});
    ASSERT_TRUE(capture.success);
    ASSERT_EQ(capture.picture.width(), 7);
    ASSERT_EQ(capture.picture.height(), 3);
    EXPECT_EQ(capture.picture.bitsPerPixel(), 24);
    // Top line of the rectangle at the top of the picture.
    EXPECT_EQ(capture.picture.PixelColor(0, 2), (Rgb{20, 40, 9}));
    EXPECT_EQ(capture.picture.PixelColor(6, 0), (Rgb{26, 42, 9}));
}

TEST(CaptureWindowRegion, FailureStillHandsOutAPictureOfTheSize) {
    FakeDesktop fake;
    const auto id = fake.AddWindow(Window({0, 0, 100, 100}, {}));
    fake.SetMinimized(id, true);
    const WindowCapture minimised = CaptureWindowRegion(fake, id, {0, 0, 5, 4});
    EXPECT_FALSE(minimised.success);
    EXPECT_EQ(minimised.picture.width(), 5);
    EXPECT_EQ(minimised.picture.height(), 4);

    fake.RemoveWindow(id);
    EXPECT_FALSE(CaptureWindowRegion(fake, id, {0, 0, 5, 4}).success);

    const auto other = fake.AddWindow(Window({0, 0, 100, 100}, {}));
    const WindowCapture empty = CaptureWindowRegion(fake, other, {10, 10, 10, 20});
    EXPECT_FALSE(empty.success);
    EXPECT_TRUE(empty.picture.Empty());
}

}  // namespace
}  // namespace quillrush
