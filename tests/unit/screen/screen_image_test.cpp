#include "screen/screen_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace quillrush {
namespace {

std::uint32_t HeaderU32(const ScreenImage& image, std::size_t offset) {
    std::uint32_t v = 0;
    std::memcpy(&v, image.pixelBlock().data() + offset, 4);  // little-endian host
    return v;
}

ScreenImage Filled(std::int32_t width, std::int32_t height, Colour colour) {
    ScreenImage image;
    EXPECT_TRUE(image.Create(width, height, 24));
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) image.SetPixelColor(x, y, colour);
    return image;
}

TEST(ScreenImage, CreateRefusesAnEmptyPicture) {
    ScreenImage image;
    EXPECT_FALSE(image.Create(5, 0, 24));
    EXPECT_TRUE(image.Empty());
    EXPECT_EQ(image.width(), 0);
    EXPECT_EQ(image.height(), 0);
    EXPECT_FALSE(image.Create(0, 5, 24));
}

TEST(ScreenImage, FailedCreateReleasesThePreviousPicture) {
    ScreenImage image;
    ASSERT_TRUE(image.Create(3, 3, 24));
    EXPECT_FALSE(image.Create(-1, 3, 24));
    EXPECT_TRUE(image.Empty());
    EXPECT_EQ(image.bits(), nullptr);
}

struct DepthCase {
    int requested;
    int depth;
    std::uint32_t paletteSize;
};

void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.requested; }

class CreateDepth : public ::testing::TestWithParam<DepthCase> {};

TEST_P(CreateDepth, MapsTheRequestedDepth) {
    ScreenImage image;
    ASSERT_TRUE(image.Create(3, 2, GetParam().requested));
    EXPECT_EQ(image.bitsPerPixel(), GetParam().depth);
    EXPECT_EQ(image.paletteSize(), GetParam().paletteSize);
    EXPECT_EQ(image.paletted(), GetParam().paletteSize > 0);
    EXPECT_EQ(image.pixelBlock().size(), 40 + 4 * GetParam().paletteSize + image.rowStride() * 2);
}

INSTANTIATE_TEST_SUITE_P(Depths, CreateDepth,
                         ::testing::Values(DepthCase{0, 1, 2}, DepthCase{1, 1, 2}, DepthCase{2, 4, 16},
                                           DepthCase{4, 4, 16}, DepthCase{5, 8, 256}, DepthCase{8, 8, 256},
                                           DepthCase{9, 24, 0}, DepthCase{24, 24, 0}, DepthCase{32, 24, 0}));

struct StrideCase {
    std::int32_t width;
    int depth;
    std::uint32_t stride;
};

void PrintTo(const StrideCase& c, std::ostream* os) { *os << c.width << "x" << c.depth; }

class RowStride : public ::testing::TestWithParam<StrideCase> {};

TEST_P(RowStride, PadsRowsToFourBytes) {
    ScreenImage image;
    ASSERT_TRUE(image.Create(GetParam().width, 1, GetParam().depth));
    EXPECT_EQ(image.rowStride(), GetParam().stride);
}

INSTANTIATE_TEST_SUITE_P(Widths, RowStride,
                         ::testing::Values(StrideCase{1, 32, 4}, StrideCase{41, 24, 124}, StrideCase{45, 24, 136},
                                           StrideCase{4, 24, 12}, StrideCase{32, 1, 4}, StrideCase{33, 1, 8},
                                           StrideCase{9, 4, 8}, StrideCase{5, 8, 8}));

TEST(ScreenImage, HeaderDescribesABottomUpUncompressedPicture) {
    ScreenImage image;
    ASSERT_TRUE(image.Create(41, 37, 24));
    EXPECT_EQ(HeaderU32(image, 0), 40u);
    EXPECT_EQ(HeaderU32(image, 4), 41u);
    EXPECT_EQ(HeaderU32(image, 8), 37u);  // positive height: bottom-up rows
    EXPECT_EQ(HeaderU32(image, 12), 1u | (24u << 16));
    EXPECT_EQ(HeaderU32(image, 16), 0u);
    EXPECT_EQ(HeaderU32(image, 20), 124u * 37u);
    EXPECT_EQ(HeaderU32(image, 24), 3780u);
    EXPECT_EQ(HeaderU32(image, 32), 0u);
}

TEST(ScreenImage, TwentyFourBitPixelsAreBlueGreenRedFromTheBottomRow) {
    ScreenImage image;
    ASSERT_TRUE(image.Create(3, 2, 24));
    image.SetPixelColor(1, 0, MakeColour(10, 20, 30));
    const unsigned char* p = image.Row(0) + 3;
    EXPECT_EQ(p[0], 30);
    EXPECT_EQ(p[1], 20);
    EXPECT_EQ(p[2], 10);
    EXPECT_EQ(image.bits(), image.Row(0));
    EXPECT_EQ((image.PixelColor(1, 0)), (Rgb{10, 20, 30}));
    image.SetPixelColor(3, 0, MakeColour(1, 1, 1));  // outside: ignored
    image.SetPixelColor(-1, 1, MakeColour(1, 1, 1));
    EXPECT_EQ((image.PixelColor(2, 0)), (Rgb{0, 0, 0}));
}

TEST(ScreenImage, PalettedPixelsTakeTheNearestEntryLowestIndexOnATie) {
    ScreenImage image;
    ASSERT_TRUE(image.Create(10, 1, 4));
    image.SetPaletteEntry(0, MakeColour(0, 255, 0));
    image.SetPaletteEntry(1, MakeColour(200, 0, 0));
    image.SetPaletteEntry(2, MakeColour(0, 0, 200));
    for (std::uint32_t i = 3; i < 16; ++i) image.SetPaletteEntry(i, MakeColour(255, 255, 255));
    image.SetPixelColor(0, 0, MakeColour(190, 10, 0));
    image.SetPixelColor(1, 0, MakeColour(100, 0, 100));  // as far from entry 1 as from 2
    image.SetPixelColor(2, 0, MakeColour(250, 250, 250));
    image.SetPixelColor(3, 0, MakeColour(190, 10, 0));  // the cached colour again
    EXPECT_EQ((image.PixelColor(0, 0)), (Rgb{200, 0, 0}));
    EXPECT_EQ((image.PixelColor(1, 0)), (Rgb{200, 0, 0}));
    EXPECT_EQ((image.PixelColor(2, 0)), (Rgb{255, 255, 255}));
    EXPECT_EQ((image.PixelColor(3, 0)), (Rgb{200, 0, 0}));
    EXPECT_EQ(image.Row(0)[0], 0x11);  // left pixel in the high nibble
    EXPECT_EQ(image.Row(0)[1], 0x31);
}

TEST(ScreenImage, OneBitPixelsUseBitSevenForTheLeftmost) {
    ScreenImage image;
    ASSERT_TRUE(image.Create(9, 1, 1));
    image.SetPaletteEntry(0, MakeColour(0, 0, 0));
    image.SetPaletteEntry(1, MakeColour(255, 255, 255));
    image.SetPixelColor(0, 0, MakeColour(250, 250, 250));
    image.SetPixelColor(8, 0, MakeColour(250, 250, 250));
    EXPECT_EQ(image.Row(0)[0], 0x80);
    EXPECT_EQ(image.Row(0)[1], 0x80);
    EXPECT_EQ((image.PixelColor(8, 0)), (Rgb{255, 255, 255}));
    EXPECT_EQ((image.PixelColor(7, 0)), (Rgb{0, 0, 0}));
}

// ---------------------------------------------------------------------------
// Two-colour reduction

constexpr Colour kPurple = 0xD60094;  // red 148, green 0, blue 214
constexpr Colour kWhite = 0xFFFFFF;

struct ReduceCase {
    const char* name;
    Colour key;
    Rgb pixel;
    bool becomesKey;
};

void PrintTo(const ReduceCase& c, std::ostream* os) { *os << c.name; }

class Reduce : public ::testing::TestWithParam<ReduceCase> {};

TEST_P(Reduce, MapsThePixelToKeyOrOther) {
    const ReduceCase& c = GetParam();
    ScreenImage image = Filled(2, 2, MakeColour(1, 2, 3));
    image.SetPixelColor(1, 1, MakeColour(c.pixel.red, c.pixel.green, c.pixel.blue));
    const std::optional<ScreenImage> reduced = ReduceToTwoColours(image, c.key, kWhite, 8);
    ASSERT_TRUE(reduced.has_value());
    const Colour expected = c.becomesKey ? c.key : kWhite;
    EXPECT_EQ((reduced->PixelColor(1, 1)), (Rgb{static_cast<std::uint8_t>(RedOf(expected)),
                                                static_cast<std::uint8_t>(GreenOf(expected)),
                                                static_cast<std::uint8_t>(BlueOf(expected))}));
    // The input stays as it was.
    EXPECT_EQ((image.PixelColor(1, 1)), c.pixel);
}

INSTANTIATE_TEST_SUITE_P(
    Pixels, Reduce,
    ::testing::Values(ReduceCase{"BlackWithinEight", 0, {8, 8, 8}, true},
                      ReduceCase{"BlackRedNine", 0, {9, 0, 0}, false},
                      ReduceCase{"PurpleUpperRedBound", kPurple, {156, 8, 206}, true},
                      ReduceCase{"PurpleRedOneOver", kPurple, {157, 8, 206}, false},
                      ReduceCase{"PurpleLowerBounds", kPurple, {140, 0, 222}, true},
                      ReduceCase{"PurpleBlueOneUnder", kPurple, {148, 0, 205}, false},
                      ReduceCase{"PurpleGreenNine", kPurple, {148, 9, 214}, false},
                      ReduceCase{"TileBackground", kPurple, {240, 228, 196}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReduceToTwoColours, ColoursEveryPixelOfAPicture) {
    ScreenImage image = Filled(5, 3, MakeColour(200, 180, 150));
    image.SetPixelColor(2, 1, MakeColour(150, 3, 210));
    const std::optional<ScreenImage> reduced = ReduceToTwoColours(image, kPurple, kWhite, 8);
    ASSERT_TRUE(reduced.has_value());
    int keys = 0;
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 5; ++x) {
            const Rgb c = reduced->PixelColor(x, y);
            if (c == Rgb{148, 0, 214}) ++keys;
            else EXPECT_EQ(c, (Rgb{255, 255, 255}));
        }
    EXPECT_EQ(keys, 1);
}

TEST(ReduceToTwoColours, PalettedPicturesTakeTheNearestEntries) {
    ScreenImage image;
    ASSERT_TRUE(image.Create(2, 1, 8));
    image.SetPaletteEntry(0, MakeColour(250, 250, 250));
    image.SetPaletteEntry(1, MakeColour(150, 3, 210));
    image.SetPaletteEntry(2, MakeColour(90, 90, 90));
    for (std::uint32_t i = 3; i < 256; ++i) image.SetPaletteEntry(i, MakeColour(90, 90, 90));
    image.Row(0)[0] = 1;
    image.Row(0)[1] = 2;
    const std::optional<ScreenImage> reduced = ReduceToTwoColours(image, kPurple, kWhite, 8);
    ASSERT_TRUE(reduced.has_value());
    EXPECT_EQ(reduced->Row(0)[0], 1);  // nearest entry to the key
    EXPECT_EQ(reduced->Row(0)[1], 0);  // nearest entry to white
}

TEST(ReduceToTwoColours, GivesNothingForAnEmptyPicture) {
    EXPECT_FALSE(ReduceToTwoColours(ScreenImage{}, 0, kWhite, 8).has_value());
}

// ---------------------------------------------------------------------------
// BMP files

std::vector<unsigned char> FileHeader(std::uint32_t dataOffset, std::uint32_t fileSize) {
    std::vector<unsigned char> h = {'B', 'M'};
    for (std::uint32_t v : {fileSize, 0u, dataOffset})
        for (int i = 0; i < 4; ++i) h.push_back(static_cast<unsigned char>(v >> (8 * i)));
    return h;
}

void Append32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

std::vector<unsigned char> InfoHeader(std::int32_t width, std::int32_t height, int depth, std::uint32_t compression,
                                      std::uint32_t colours) {
    std::vector<unsigned char> h;
    Append32(h, 40);
    Append32(h, static_cast<std::uint32_t>(width));
    Append32(h, static_cast<std::uint32_t>(height));
    h.push_back(1);
    h.push_back(0);
    h.push_back(static_cast<unsigned char>(depth));
    h.push_back(0);
    Append32(h, compression);
    for (int i = 0; i < 3; ++i) Append32(h, 0);
    Append32(h, colours);
    Append32(h, 0);
    return h;
}

ScreenImage GradientPattern(std::int32_t width, std::int32_t height) {
    ScreenImage image;
    EXPECT_TRUE(image.Create(width, height, 24));
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) image.SetPixelColor(x, y, MakeColour(x * 20, y * 30, x + y));
    return image;
}

TEST(Bmp, RoundTripKeepsTheBlockByteForByte) {
    for (int depth : {24, 8, 4, 1}) {
        SCOPED_TRACE(depth);
        ScreenImage image;
        ASSERT_TRUE(image.Create(7, 3, depth));  // odd width: padded rows
        for (std::uint32_t i = 0; i < image.paletteSize(); ++i) image.SetPaletteEntry(i, MakeColour(i, 255 - i, 7));
        for (std::int32_t y = 0; y < 3; ++y)
            for (std::int32_t x = 0; x < 7; ++x) image.SetPixelColor(x, y, MakeColour(x * 30, 255 - x * 30, 7 * y));
        const std::vector<unsigned char> file = EncodeBmp(image);
        ASSERT_EQ(file.size(), 14 + image.pixelBlock().size());
        const std::optional<ScreenImage> back = ReadBmp(file);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->bitsPerPixel(), image.bitsPerPixel());
        EXPECT_TRUE(std::equal(image.pixelBlock().begin(), image.pixelBlock().end(), back->pixelBlock().begin(),
                               back->pixelBlock().end()));
    }
}

TEST(Bmp, WriteAndReadAFile) {
    const ScreenImage image = GradientPattern(5, 4);
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("quillrush-bmp-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".bmp");
    ASSERT_TRUE(WriteBmp(image, path));
    const std::optional<ScreenImage> back = ReadBmp(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(std::equal(image.pixelBlock().begin(), image.pixelBlock().end(), back->pixelBlock().begin(),
                           back->pixelBlock().end()));
    EXPECT_FALSE(WriteBmp(ScreenImage{}, path));
    EXPECT_FALSE(ReadBmp(path).has_value());
}

TEST(Bmp, ThirtyTwoBitTopDownFilesArriveAsTwentyFourBitBottomUp) {
    // Two lines of two pixels, top line first: red, green / blue, white.
    std::vector<unsigned char> file = FileHeader(54, 54 + 16);
    const std::vector<unsigned char> info = InfoHeader(2, -2, 32, 0, 0);
    file.insert(file.end(), info.begin(), info.end());
    for (std::uint32_t bgrx : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0x00FFFFFFu}) Append32(file, bgrx);
    const std::optional<ScreenImage> image = ReadBmp(file);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->bitsPerPixel(), 24);
    EXPECT_EQ((image->PixelColor(0, 1)), (Rgb{255, 0, 0}));  // stored row 1 is the top line
    EXPECT_EQ((image->PixelColor(1, 1)), (Rgb{0, 255, 0}));
    EXPECT_EQ((image->PixelColor(0, 0)), (Rgb{0, 0, 255}));
    EXPECT_EQ((image->PixelColor(1, 0)), (Rgb{255, 255, 255}));
}

TEST(Bmp, Rle8FilesAreExpandedThroughThePalette) {
    // 4 x 2, bottom line first: a run of three of entry 1, an absolute run
    // of entries 2 and 1 padded to an even length (here none needed),
    // then the end-of-line and end-of-bitmap markers.
    const std::vector<unsigned char> data = {3, 1, 0, 0,           // bottom line: 1 1 1, then entry 0 stays
                                             0, 4, 2, 1, 2, 1,     // top line absolute: 2 1 2 1
                                             0, 0, 0, 1};
    std::vector<unsigned char> file = FileHeader(54 + 12, static_cast<std::uint32_t>(54 + 12 + data.size()));
    const std::vector<unsigned char> info = InfoHeader(4, 2, 8, 1, 3);
    file.insert(file.end(), info.begin(), info.end());
    for (std::uint32_t bgrx : {0x00FFFFFFu, 0x009400D6u, 0x00000000u}) Append32(file, bgrx);
    file.insert(file.end(), data.begin(), data.end());
    const std::optional<ScreenImage> image = ReadBmp(file);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->bitsPerPixel(), 24);
    const Rgb white{255, 255, 255}, purple{0x94, 0x00, 0xD6}, black{0, 0, 0};
    const std::vector<Rgb> bottom = {purple, purple, purple, white};
    const std::vector<Rgb> top = {black, purple, black, purple};
    for (std::int32_t x = 0; x < 4; ++x) {
        EXPECT_EQ(image->PixelColor(x, 0), bottom[x]) << x;
        EXPECT_EQ(image->PixelColor(x, 1), top[x]) << x;
    }
}

TEST(Bmp, RefusesFilesItCannotRead) {
    const std::vector<unsigned char> good = EncodeBmp(GradientPattern(3, 3));
    ASSERT_TRUE(ReadBmp(good).has_value());

    struct Broken {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    std::vector<Broken> cases;
    cases.push_back({"CutShort", std::vector<unsigned char>(good.begin(), good.end() - 1)});
    cases.push_back({"Empty", {}});
    auto withByte = [&](std::size_t at, unsigned char v) {
        std::vector<unsigned char> b = good;
        b[at] = v;
        return b;
    };
    cases.push_back({"NotBm", withByte(0, 'X')});
    cases.push_back({"ZeroWidth", [&] { auto b = good; std::fill(b.begin() + 18, b.begin() + 22, 0); return b; }()});
    cases.push_back({"SixteenBit", withByte(28, 16)});
    cases.push_back({"Jpeg", withByte(30, 4)});
    cases.push_back({"SmallHeader", withByte(14, 12)});
    for (const Broken& c : cases) EXPECT_FALSE(ReadBmp(c.bytes).has_value()) << c.name;
}

TEST(ScreenImage, CreateRefusesAWidthWhoseStrideWouldWrap) {
    // 0x55555556 pixels of 3 bytes are 2^32 + 2 bytes: a 32-bit stride wraps to 4.
    ScreenImage image;
    EXPECT_FALSE(image.Create(0x55555556, 1, 24));
    EXPECT_TRUE(image.Empty());
}

TEST(Bmp, RefusesAWidthWhoseStrideWouldWrap) {
    std::vector<unsigned char> file = FileHeader(54, 54 + 4);
    const std::vector<unsigned char> info = InfoHeader(0x55555556, 1, 24, 0, 0);
    file.insert(file.end(), info.begin(), info.end());
    Append32(file, 0);  // the four bytes a wrapped stride would ask for
    EXPECT_FALSE(ReadBmp(file).has_value());
}

std::vector<unsigned char> Rle8File(std::int32_t width, std::int32_t height, std::vector<unsigned char> data) {
    std::vector<unsigned char> file = FileHeader(54 + 8, static_cast<std::uint32_t>(54 + 8 + data.size()));
    const std::vector<unsigned char> info = InfoHeader(width, height, 8, 1, 2);
    file.insert(file.end(), info.begin(), info.end());
    for (std::uint32_t bgrx : {0x00102030u, 0x009400D6u}) Append32(file, bgrx);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

TEST(Bmp, FewRle8BytesMayDescribeALargeBackground) {
    // One run of two pixels, then end of bitmap: the rest is entry 0.
    const std::optional<ScreenImage> image = ReadBmp(Rle8File(2048, 1024, {2, 1, 0, 1}));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->PixelColor(0, 0), (Rgb{0x94, 0x00, 0xD6}));
    EXPECT_EQ(image->PixelColor(1, 0), (Rgb{0x94, 0x00, 0xD6}));
    EXPECT_EQ(image->PixelColor(2, 0), (Rgb{0x10, 0x20, 0x30}));
    EXPECT_EQ(image->PixelColor(2047, 1023), (Rgb{0x10, 0x20, 0x30}));
}

TEST(Bmp, RefusesAFileThatWouldExpandBeyondAQuarterGigabyte) {
    // 67 million by 2 pixels from twelve bytes of data.
    EXPECT_FALSE(ReadBmp(Rle8File(0x04000004, 2, {4, 1, 0, 0, 0, 1})).has_value());
    EXPECT_FALSE(ReadBmp(Rle8File(16384, 5462, {0, 1})).has_value());  // 3 bytes x 16384 x 5462 > 256 MiB
    EXPECT_TRUE(ReadBmp(Rle8File(16384, 16, {0, 1})).has_value());
}

}  // namespace
}  // namespace quillrush
