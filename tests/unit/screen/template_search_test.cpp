#include "screen/template_search.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/fake/fake_desktop.h"
#include "screen/resources.h"

namespace quillrush {
namespace {

constexpr Colour kAnchorColour = MakeColour(255, 151, 1);

// A busy background, so that a template matches only where it was put.
ScreenImage Noise(std::int32_t width, std::int32_t height, int seed = 0) {
    ScreenImage image;
    EXPECT_TRUE(image.Create(width, height, 24));
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            image.SetPixelColor(x, y, MakeColour((x * 37 + y * 11 + seed) % 251, (x * 5 + y * 29) % 241, (x ^ y) * 3 + seed));
    return image;
}

Rgb TopDown(const ScreenImage& image, std::int32_t x, std::int32_t y) {
    return image.PixelColor(x, image.height() - 1 - y);
}

// Copies `part` into `picture` with its top-left corner at (left, top),
// counted from the picture's top line.
void Paste(ScreenImage& picture, const ScreenImage& part, std::int32_t left, std::int32_t top) {
    for (std::int32_t y = 0; y < part.height(); ++y)
        for (std::int32_t x = 0; x < part.width(); ++x) {
            const Rgb c = TopDown(part, x, y);
            picture.SetPixelColor(left + x, picture.height() - 1 - (top + y), MakeColour(c.red, c.green, c.blue));
        }
}

ScreenImage Crop(const ScreenImage& picture, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    ScreenImage out;
    EXPECT_TRUE(out.Create(width, height, 24));
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            const Rgb c = TopDown(picture, left + x, top + y);
            out.SetPixelColor(x, height - 1 - y, MakeColour(c.red, c.green, c.blue));
        }
    return out;
}

ScreenImage Template229() {
    std::optional<ScreenImage> t = LoadTemplate(229);
    EXPECT_TRUE(t.has_value());
    return t ? *t : ScreenImage{};
}

struct SearchCase {
    const char* name;
    std::function<std::pair<ScreenImage, ScreenImage>()> make;  // picture, template
    std::optional<Point> expected;
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class Search : public ::testing::TestWithParam<SearchCase> {};

TEST_P(Search, FindsTheFirstExactMatch) {
    const auto [picture, templ] = GetParam().make();
    EXPECT_EQ(FindTemplate(picture, templ), GetParam().expected);
}

const SearchCase kSearchCases[] = {
    {"WholePictureGivesItsCentre",
     [] {
         ScreenImage picture = Noise(23, 9);
         return std::pair{picture, picture};
     },
     Point{11, 4}},
    {"OnePixelWiderThanTheRegionIsNotFound",
     [] {
         // The window shows the template in full, but the region is cut one
         // pixel short of it.
         ScreenImage window = Noise(60, 30);
         const ScreenImage templ = Crop(Noise(21, 9, 5), 0, 0, 21, 9);
         Paste(window, templ, 10, 10);
         return std::pair{Crop(window, 10, 10, 20, 12), templ};
     },
     std::nullopt},
    {"HigherTopLineWins",
     [] {
         ScreenImage picture = Noise(80, 40);
         const ScreenImage templ = Noise(6, 4, 99);
         Paste(picture, templ, 50, 10);
         Paste(picture, templ, 5, 12);
         return std::pair{picture, templ};
     },
     Point{53, 12}},
    {"OnEqualTopLinesTheLeftWins",
     [] {
         ScreenImage picture = Noise(80, 40);
         const ScreenImage templ = Noise(6, 4, 99);
         Paste(picture, templ, 50, 10);
         Paste(picture, templ, 5, 10);
         return std::pair{picture, templ};
     },
     Point{8, 12}},
    {"BlueOffByOneFails",
     [] {
         ScreenImage picture = Noise(40, 30);
         const ScreenImage templ = Noise(6, 4, 99);
         Paste(picture, templ, 12, 7);
         const Rgb c = TopDown(picture, 14, 9);
         picture.SetPixelColor(14, picture.height() - 1 - 9, MakeColour(c.red, c.green, (c.blue + 1) & 0xFF));
         return std::pair{picture, templ};
     },
     std::nullopt},
    {"AnchorInAFlatBlockOfItsColour",
     [] {
         ScreenImage picture = Noise(100, 60);
         ScreenImage block;
         EXPECT_TRUE(block.Create(20, 10, 24));
         for (std::int32_t y = 0; y < 10; ++y)
             for (std::int32_t x = 0; x < 20; ++x) block.SetPixelColor(x, y, kAnchorColour);
         Paste(picture, block, 40, 30);
         std::optional<ScreenImage> anchor = LoadTemplate(200);
         EXPECT_TRUE(anchor.has_value());
         return std::pair{picture, anchor ? *anchor : ScreenImage{}};
     },
     Point{44, 33}},
    {"Template229CentreIsElevenRightFourDown",
     [] {
         ScreenImage picture = Noise(50, 30);
         Paste(picture, Template229(), 7, 5);
         return std::pair{picture, Template229()};
     },
     Point{18, 9}},
    {"LowerRowsOneColumnRightIsNoMatch",
     [] {
         // Rows 0-2 of the template at x = 10, rows 3-5 at x = 11.
         ScreenImage picture = Noise(40, 20);
         const ScreenImage templ = Noise(8, 6, 42);
         Paste(picture, Crop(templ, 0, 0, 8, 3), 10, 4);
         Paste(picture, Crop(templ, 0, 3, 8, 3), 11, 7);
         return std::pair{picture, templ};
     },
     std::nullopt},
    {"TemplateTallerThanThePicture",
     [] { return std::pair{Noise(30, 5), Noise(3, 6)}; },
     std::nullopt},
    {"EmptyTemplate",
     [] { return std::pair{Noise(30, 5), ScreenImage{}}; },
     std::nullopt},
    {"MatchTouchingTheBottomRightCorner",
     [] {
         ScreenImage picture = Noise(31, 17);
         const ScreenImage templ = Noise(5, 3, 7);
         Paste(picture, templ, 26, 14);
         return std::pair{picture, templ};
     },
     Point{28, 15}},
    {"FirstBytesMatchingAtAGreenOffsetAreSkipped",
     [] {
         // Every green byte equals the template's first (blue) byte, so the
         // byte scan lands between pixels before it reaches the real match.
         ScreenImage picture;
         EXPECT_TRUE(picture.Create(20, 3, 24));
         for (std::int32_t y = 0; y < 3; ++y)
             for (std::int32_t x = 0; x < 20; ++x) picture.SetPixelColor(x, y, MakeColour(9, 77, 3));
         ScreenImage templ;
         EXPECT_TRUE(templ.Create(2, 1, 24));
         templ.SetPixelColor(0, 0, MakeColour(0, 0, 77));
         templ.SetPixelColor(1, 0, MakeColour(9, 77, 3));
         Paste(picture, templ, 12, 1);
         return std::pair{picture, templ};
     },
     Point{13, 1}},
    {"EveryPixelSharingTheFirstByteNearMissFirst",
     [] {
         // Every pixel's blue equals the template's first blue, so every
         // candidate passes the first-byte test; a copy with its last pixel
         // off by one comes before the real one.
         ScreenImage picture;
         EXPECT_TRUE(picture.Create(40, 10, 24));
         for (std::int32_t y = 0; y < 10; ++y)
             for (std::int32_t x = 0; x < 40; ++x) picture.SetPixelColor(x, y, MakeColour(x * 5, y * 20, 77));
         ScreenImage templ = Noise(4, 3, 11);
         const Rgb first = TopDown(templ, 0, 0);
         templ.SetPixelColor(0, 2, MakeColour(first.red, first.green, 77));
         ScreenImage nearMiss = templ;
         const Rgb last = TopDown(templ, 3, 2);
         nearMiss.SetPixelColor(3, 0, MakeColour(last.red, (last.green + 1) & 0xFF, last.blue));
         Paste(picture, nearMiss, 5, 2);
         Paste(picture, templ, 30, 6);
         return std::pair{picture, templ};
     },
     Point{32, 7}},
    {"PalettedPictureIsComparedByColour",
     [] {
         ScreenImage picture;
         EXPECT_TRUE(picture.Create(12, 6, 8));
         picture.SetPaletteEntry(0, MakeColour(255, 255, 255));
         picture.SetPaletteEntry(1, MakeColour(148, 0, 214));
         for (std::int32_t y = 0; y < 6; ++y)
             for (std::int32_t x = 0; x < 12; ++x) picture.SetPixelColor(x, y, MakeColour(255, 255, 255));
         ScreenImage templ;
         EXPECT_TRUE(templ.Create(2, 2, 24));
         for (std::int32_t y = 0; y < 2; ++y)
             for (std::int32_t x = 0; x < 2; ++x) templ.SetPixelColor(x, y, MakeColour(255, 255, 255));
         templ.SetPixelColor(1, 0, MakeColour(148, 0, 214));  // bottom-right
         picture.SetPixelColor(7, 6 - 1 - 3, MakeColour(148, 0, 214));
         return std::pair{picture, templ};
     },
     Point{7, 3}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Search, ::testing::ValuesIn(kSearchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- searches in windows ---------------------------------------------------

using platform::Rect;
using platform::fake::FakeDesktop;
using platform::fake::FakeWindow;
using platform::fake::Frame;

ScreenImage Load(int id) {
    std::optional<ScreenImage> t = LoadTemplate(id);
    EXPECT_TRUE(t.has_value()) << id;
    return t ? *t : ScreenImage{};
}

struct PartCase {
    ClientPart part;
    Rect expected;
};

void PrintTo(const PartCase& c, std::ostream* os) { *os << static_cast<int>(c.part); }

class Parts : public ::testing::TestWithParam<PartCase> {};

TEST_P(Parts, CutTheClientAreaWithHalvesRoundedDown) {
    EXPECT_EQ(ClientPartRect({0, 0, 1001, 751}, GetParam().part), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(OddSizedClient, Parts,
                         ::testing::Values(PartCase{ClientPart::TopLeft, {0, 0, 500, 375}},
                                           PartCase{ClientPart::TopRight, {500, 0, 1001, 375}},
                                           PartCase{ClientPart::BottomLeft, {0, 375, 500, 751}},
                                           PartCase{ClientPart::BottomRight, {500, 375, 1001, 751}},
                                           PartCase{ClientPart::Whole, {0, 0, 1001, 751}},
                                           PartCase{static_cast<ClientPart>(7), {0, 0, 1001, 751}}));

// A framed window of 656 x 519 (client 640 x 480) over noise.
class WindowSearch : public ::testing::Test {
protected:
    static constexpr Frame kFrame{8, 31, 8, 8};

    void SetUp() override {
        FakeWindow w;
        w.title = "game";
        w.outer = {200, 100, 856, 619};
        w.frame = kFrame;
        w.picture = Noise(656, 519, 3);
        window_ = fake_.AddWindow(std::move(w));
    }
    // Pastes into the window picture at window coordinates.
    void Show(const ScreenImage& part, std::int32_t left, std::int32_t top) {
        Paste(fake_.Window(window_)->picture, part, left, top);
    }

    FakeDesktop fake_;
    platform::WindowId window_ = platform::kNoWindow;
};

TEST_F(WindowSearch, CentreComesBackInWindowCoordinates) {
    Show(Template229(), 130, 70);
    EXPECT_EQ(FindTemplateInWindow(fake_, window_, 229, {100, 50, 160, 90}), (Point{141, 74}));
}

TEST_F(WindowSearch, RegionOnePixelShortOfTheTemplateFindsNothing) {
    Show(Template229(), 130, 70);
    // The window shows all 23 columns; the region holds 22 of them.
    EXPECT_FALSE(FindTemplateInWindow(fake_, window_, 229, {131, 60, 170, 90}).has_value());
    EXPECT_EQ(FindTemplateInWindow(fake_, window_, 229, {130, 60, 170, 90}), (Point{141, 74}));
}

TEST_F(WindowSearch, MissingTemplateOrFailedCaptureFindsNothing) {
    Show(Template229(), 130, 70);
    EXPECT_FALSE(FindTemplateInWindow(fake_, window_, 1, {100, 50, 160, 90}).has_value());
    fake_.SetMinimized(window_, true);
    EXPECT_FALSE(FindTemplateInWindow(fake_, window_, 229, {100, 50, 160, 90}).has_value());
}

TEST_F(WindowSearch, ClientPartIsCutFromTheClientAreaInsideTheFrame) {
    const ScreenImage anchor = Load(200);
    // Client (500, 100): in the top-right quarter (320..640, 0..240).
    Show(anchor, kFrame.left + 500, kFrame.top + 100);
    EXPECT_EQ(FindTemplateInClientPart(fake_, window_, 200, ClientPart::TopRight), (Point{512, 134}));
    EXPECT_FALSE(FindTemplateInClientPart(fake_, window_, 200, ClientPart::TopLeft).has_value());
    EXPECT_EQ(FindTemplateInClientPart(fake_, window_, 200, ClientPart::Whole), (Point{512, 134}));
}

TEST_F(WindowSearch, ClientPartExcludesTheFrame) {
    // Whole in the window, but its right column lies in the right frame:
    // outside the client area, so outside every part of it.
    Show(Load(200), 656 - kFrame.right - 7, kFrame.top + 10);
    EXPECT_FALSE(FindTemplateInClientPart(fake_, window_, 200, ClientPart::Whole).has_value());
    EXPECT_TRUE(FindTemplateInWindow(fake_, window_, 200, {0, 0, 656, 519}).has_value());
}

TEST_F(WindowSearch, ClientPartOfAGoneWindowFindsNothing) {
    Show(Load(200), kFrame.left + 500, kFrame.top + 100);
    fake_.RemoveWindow(window_);
    EXPECT_FALSE(FindTemplateInClientPart(fake_, window_, 200, ClientPart::TopRight).has_value());
}

TEST_F(WindowSearch, PairPrimaryFoundMeansTheAlternateIsNotSearched) {
    Show(Template229(), 130, 70);  // 229 holds its alternate 260 too
    const int before = fake_.CaptureCount();
    EXPECT_EQ(FindTemplatePairInWindow(fake_, window_, {229, 260}, {100, 50, 160, 90}), (Point{141, 74}));
    EXPECT_EQ(fake_.CaptureCount() - before, 1);
}

TEST_F(WindowSearch, PairFallsBackToTheAlternateAndReportsItsCentre) {
    Show(Load(260), 130, 70);  // 13 x 9
    const int before = fake_.CaptureCount();
    EXPECT_EQ(FindTemplatePairInWindow(fake_, window_, {229, 260}, {100, 50, 160, 90}), (Point{136, 74}));
    EXPECT_EQ(fake_.CaptureCount() - before, 2);
    EXPECT_FALSE(FindTemplatePairInWindow(fake_, window_, {230, 259}, {100, 50, 160, 90}).has_value());
    EXPECT_FALSE(FindTemplatePairInWindow(fake_, window_, {229, 0}, {100, 50, 160, 90}).has_value());
}

TEST(FindTemplateInBitmap, LoadsTheTemplateById) {
    ScreenImage picture = Noise(50, 30);
    Paste(picture, Template229(), 7, 5);
    EXPECT_EQ(FindTemplateInBitmap(picture, 229), (Point{18, 9}));
    EXPECT_FALSE(FindTemplateInBitmap(picture, 230).has_value());
    EXPECT_FALSE(FindTemplateInBitmap(picture, 1).has_value());
}

}  // namespace
}  // namespace quillrush
