#include "platform/x11/pixel_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "screen/screen_image.h"

namespace platform::x11 {
namespace {

using quillrush::Rgb;
using quillrush::ScreenImage;

// Pixel (x, y) counted from the top-left corner.
Rgb At(const ScreenImage& image, int x, int y) { return image.PixelColor(x, image.height() - 1 - y); }

ScreenImage Black(int width, int height) {
    ScreenImage image;
    EXPECT_TRUE(image.Create(width, height, 24));
    return image;
}

TEST(CopyPixels, ThirtyTwoBitsLandBottomUpAtTheirPlace) {
    // Two lines of two pixels, blue-green-red-unused in memory, 12-byte lines (padding).
    const std::vector<unsigned char> data = {
        0x01, 0x02, 0x03, 0xFF, 0x11, 0x12, 0x13, 0xFF, 0xEE, 0xEE, 0xEE, 0xEE,  // top line
        0x21, 0x22, 0x23, 0x00, 0x31, 0x32, 0x33, 0x00, 0xEE, 0xEE, 0xEE, 0xEE,
    };
    ScreenImage out = Black(4, 3);
    ASSERT_TRUE(CopyPixels(data.data(), 12, 2, 2, PixelFormat{}, out, 1, 1));
    EXPECT_EQ(At(out, 1, 1), (Rgb{0x03, 0x02, 0x01}));
    EXPECT_EQ(At(out, 2, 1), (Rgb{0x13, 0x12, 0x11}));
    EXPECT_EQ(At(out, 1, 2), (Rgb{0x23, 0x22, 0x21}));
    EXPECT_EQ(At(out, 2, 2), (Rgb{0x33, 0x32, 0x31}));
    // Everything else stays black.
    EXPECT_EQ(At(out, 0, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(At(out, 3, 2), (Rgb{0, 0, 0}));
    EXPECT_EQ(At(out, 1, 0), (Rgb{0, 0, 0}));
}

TEST(CopyPixels, MostSignificantByteFirst) {
    const std::vector<unsigned char> data = {0x00, 0xA1, 0xB2, 0xC3};  // 0x00A1B2C3
    PixelFormat format;
    format.mostSignificantByteFirst = true;
    ScreenImage out = Black(1, 1);
    ASSERT_TRUE(CopyPixels(data.data(), 4, 1, 1, format, out, 0, 0));
    EXPECT_EQ(At(out, 0, 0), (Rgb{0xA1, 0xB2, 0xC3}));
}

TEST(CopyPixels, PackedTwentyFourBits) {
    const std::vector<unsigned char> data = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60};
    PixelFormat format;
    format.bitsPerPixel = 24;
    ScreenImage out = Black(2, 1);
    ASSERT_TRUE(CopyPixels(data.data(), 6, 2, 1, format, out, 0, 0));
    EXPECT_EQ(At(out, 0, 0), (Rgb{0x30, 0x20, 0x10}));
    EXPECT_EQ(At(out, 1, 0), (Rgb{0x60, 0x50, 0x40}));
}

struct Rgb565Case {
    std::uint16_t pixel;
    Rgb expected;
};
void PrintTo(const Rgb565Case& c, std::ostream* os) { *os << "0x" << std::hex << c.pixel << std::dec; }

class SixteenBits : public ::testing::TestWithParam<Rgb565Case> {};

// Narrow channels are scaled so that full and empty stay full and empty.
TEST_P(SixteenBits, ScaleToEightBits) {
    const std::uint16_t pixel = GetParam().pixel;
    const unsigned char data[2] = {static_cast<unsigned char>(pixel & 0xFF), static_cast<unsigned char>(pixel >> 8)};
    PixelFormat format{16, 0xF800, 0x07E0, 0x001F, false};
    ScreenImage out = Black(1, 1);
    ASSERT_TRUE(CopyPixels(data, 2, 1, 1, format, out, 0, 0));
    EXPECT_EQ(At(out, 0, 0), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rgb565, SixteenBits,
                         ::testing::Values(Rgb565Case{0xFFFF, {255, 255, 255}}, Rgb565Case{0x0000, {0, 0, 0}},
                                           Rgb565Case{0xF800, {255, 0, 0}}, Rgb565Case{0x07E0, {0, 255, 0}},
                                           Rgb565Case{0x0010, {0, 0, 132}}, Rgb565Case{0x0400, {0, 130, 0}}));

TEST(CopyPixels, RefusesWhatDoesNotFit) {
    const std::vector<unsigned char> data(4 * 4, 0x7F);
    ScreenImage out = Black(2, 2);
    EXPECT_FALSE(CopyPixels(data.data(), 8, 2, 2, PixelFormat{}, out, 1, 0));
    EXPECT_FALSE(CopyPixels(data.data(), 8, 2, 2, PixelFormat{}, out, 0, 1));
    EXPECT_FALSE(CopyPixels(data.data(), 4, 2, 2, PixelFormat{}, out, 0, 0));  // stride shorter than a line
    EXPECT_EQ(At(out, 0, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(At(out, 1, 1), (Rgb{0, 0, 0}));

    PixelFormat eightBits;
    eightBits.bitsPerPixel = 8;
    EXPECT_FALSE(CopyPixels(data.data(), 8, 1, 1, eightBits, out, 0, 0));
    PixelFormat gappedMask;
    gappedMask.redMask = 0xF0F000;
    EXPECT_FALSE(CopyPixels(data.data(), 8, 1, 1, gappedMask, out, 0, 0));

    ScreenImage paletted;
    ASSERT_TRUE(paletted.Create(2, 2, 8));
    EXPECT_FALSE(CopyPixels(data.data(), 8, 1, 1, PixelFormat{}, paletted, 0, 0));
}

}  // namespace
}  // namespace platform::x11
