#include "platform/wayland/portal/frame_convert.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "screen/screen_image.h"

namespace platform::wayland {
namespace {

using quillrush::Rgb;
using quillrush::ScreenImage;

Rgb At(const ScreenImage& image, int x, int y) { return image.PixelColor(x, image.height() - 1 - y); }

// A frame whose pixel (x, y) has red 10x+y, green 100+x, blue 200+y, stored
// in `format`'s byte order with `padding` bytes after each line.
Frame MakeFrame(int width, int height, FrameFormat format, int padding) {
    Frame frame;
    frame.width = width;
    frame.height = height;
    frame.stride = width * 4 + padding;
    frame.format = format;
    frame.pixels.assign(static_cast<std::size_t>(frame.stride) * height, 0xEE);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t r = static_cast<std::uint8_t>(10 * x + y), g = static_cast<std::uint8_t>(100 + x),
                               b = static_cast<std::uint8_t>(200 + y);
            std::uint8_t* p = frame.pixels.data() + y * frame.stride + x * 4;
            const bool bgr = format == FrameFormat::BGRx || format == FrameFormat::BGRA;
            p[0] = bgr ? b : r;
            p[1] = g;
            p[2] = bgr ? r : b;
            p[3] = 0x7F;  // padding or alpha: never a colour
        }
    }
    return frame;
}

Rgb Expected(int x, int y) {
    return {static_cast<std::uint8_t>(10 * x + y), static_cast<std::uint8_t>(100 + x), static_cast<std::uint8_t>(200 + y)};
}

struct FormatCase {
    FrameFormat format;
    int padding;
};

class CopyFrame : public ::testing::TestWithParam<FormatCase> {};

TEST_P(CopyFrame, EveryFormatAndStrideGivesTheSameColours) {
    const Frame frame = MakeFrame(7, 5, GetParam().format, GetParam().padding);
    ScreenImage out;
    ASSERT_TRUE(CopyFrameRegion(frame, {1, 1, 6, 4}, out));
    ASSERT_EQ(out.width(), 5);
    ASSERT_EQ(out.height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(At(out, x, y), Expected(x + 1, y + 1)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Formats, CopyFrame,
                         ::testing::Values(FormatCase{FrameFormat::BGRx, 0}, FormatCase{FrameFormat::BGRx, 12},
                                           FormatCase{FrameFormat::RGBx, 0}, FormatCase{FrameFormat::RGBx, 4},
                                           FormatCase{FrameFormat::BGRA, 8}, FormatCase{FrameFormat::RGBA, 0}));

TEST(CopyFrameRegion, PartsPastTheFrameAreBlack) {
    const Frame frame = MakeFrame(4, 3, FrameFormat::BGRx, 4);
    ScreenImage out;
    ASSERT_TRUE(CopyFrameRegion(frame, {-2, -1, 3, 5}, out));
    ASSERT_EQ(out.width(), 5);
    ASSERT_EQ(out.height(), 6);
    EXPECT_EQ(At(out, 0, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(At(out, 1, 3), (Rgb{0, 0, 0}));
    EXPECT_EQ(At(out, 2, 1), Expected(0, 0));
    EXPECT_EQ(At(out, 4, 3), Expected(2, 2));
    EXPECT_EQ(At(out, 4, 4), (Rgb{0, 0, 0}));  // below the frame
}

TEST(CopyFrameRegion, AllOutsideIsABlackPictureOfTheSize) {
    const Frame frame = MakeFrame(4, 3, FrameFormat::RGBx, 0);
    ScreenImage out;
    ASSERT_TRUE(CopyFrameRegion(frame, {10, 10, 13, 12}, out));
    EXPECT_EQ(out.width(), 3);
    EXPECT_EQ(At(out, 2, 1), (Rgb{0, 0, 0}));
}

TEST(CopyFrameRegion, ReusesThePictureAndClearsWhatItHeld) {
    const Frame frame = MakeFrame(4, 3, FrameFormat::BGRx, 0);
    ScreenImage out;
    ASSERT_TRUE(CopyFrameRegion(frame, {0, 0, 3, 3}, out));
    const unsigned char* before = out.bits();
    ASSERT_TRUE(CopyFrameRegion(frame, {2, 0, 5, 3}, out));
    EXPECT_EQ(out.bits(), before);
    EXPECT_EQ(At(out, 0, 0), Expected(2, 0));
    EXPECT_EQ(At(out, 2, 0), (Rgb{0, 0, 0}));  // was (2, 0) of the last copy, now past the frame
}

TEST(CopyFrameRegion, ABrokenFrameGivesFalseAndBlack) {
    Frame frame = MakeFrame(4, 3, FrameFormat::BGRx, 0);
    frame.pixels.resize(10);  // fewer bytes than the lines need
    ScreenImage out;
    EXPECT_FALSE(CopyFrameRegion(frame, {0, 0, 2, 2}, out));
    ASSERT_EQ(out.width(), 2);
    EXPECT_EQ(At(out, 1, 1), (Rgb{0, 0, 0}));
    frame = MakeFrame(4, 3, FrameFormat::BGRx, 0);
    frame.stride = 8;  // narrower than a line
    EXPECT_FALSE(CopyFrameRegion(frame, {0, 0, 2, 2}, out));
    EXPECT_FALSE(CopyFrameRegion(MakeFrame(4, 3, FrameFormat::BGRx, 0), {2, 2, 2, 4}, out));
    EXPECT_TRUE(out.Empty());
}

}  // namespace
}  // namespace platform::wayland
