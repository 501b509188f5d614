// The skin bitmaps the window uses are carried with their sizes, as 24-bit
// pictures, and each button's three looks differ.

#include <gtest/gtest.h>

#include "ui/skin_bitmaps.h"
#include "screen/resources.h"

namespace quillrush {
namespace {

TEST(SkinArt, EveryBitmapIsCarriedWithItsSize) {
    struct Case {
        int id;
        int width, height;
    };
    std::vector<Case> cases = {{170, 268, 264}, {171, 268, 91}, {172, 268, 33}};
    for (const skin_ids::Looks& looks : {skin_ids::kPlayHint, skin_ids::kCollapse, skin_ids::kExpand,
                                         skin_ids::kShowHint, skin_ids::kAutoplay, skin_ids::kStop,
                                         skin_ids::kScanSolve})
        for (int id : looks) cases.push_back({id, 66, 27});
    ASSERT_EQ(cases.size(), 24u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const std::optional<ScreenImage> image = LoadTemplate(c.id);
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->bitsPerPixel(), 24);
        EXPECT_EQ(image->width(), c.width);
        EXPECT_EQ(image->height(), c.height);
        EXPECT_EQ(EmbeddedPixmap(c.id).size(), QSize(c.width, c.height));
    }
}

TEST(SkinArt, TheThreeLooksOfAButtonDiffer) {
    for (const skin_ids::Looks& looks : {skin_ids::kPlayHint, skin_ids::kCollapse, skin_ids::kExpand,
                                         skin_ids::kShowHint, skin_ids::kAutoplay, skin_ids::kStop,
                                         skin_ids::kScanSolve}) {
        SCOPED_TRACE(looks[0]);
        const QImage normal = EmbeddedPixmap(looks[0]).toImage();
        const QImage hovered = EmbeddedPixmap(looks[1]).toImage();
        const QImage pressed = EmbeddedPixmap(looks[2]).toImage();
        EXPECT_NE(normal, hovered);
        EXPECT_NE(normal, pressed);
        // Paler and darker: compare the brightness of the middle row.
        auto brightness = [](const QImage& image) {
            long sum = 0;
            for (int x = 0; x < image.width(); ++x) sum += qGray(image.pixel(x, image.height() / 2 + 6));
            return sum;
        };
        EXPECT_GT(brightness(hovered), brightness(normal));
        EXPECT_LT(brightness(pressed), brightness(normal));
    }
}

TEST(SkinArt, AMissingIdGivesNoPicture) {
    EXPECT_TRUE(EmbeddedPixmap(1).isNull());
    SkinBitmaps skin([](int) { return QPixmap(); });
    skin.LoadStartupSet();
    EXPECT_TRUE(skin.Window().isNull());
    EXPECT_TRUE(skin.GetButtonBitmap(1031, 0).isNull());
}

}  // namespace
}  // namespace quillrush
