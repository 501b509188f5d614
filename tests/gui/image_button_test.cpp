// The four-frame strips of the small image buttons are carried with their
// sizes, their faces differ, and a button shows the frame of its state.

#include <QTest>

#include <gtest/gtest.h>

#include "ui/image_button.h"
#include "ui/skin_bitmaps.h"
#include "screen/resources.h"

namespace quillrush {
namespace {

struct Strip {
    int id;
    int frameWidth, frameHeight;
};
constexpr Strip kStrips[] = {
    {166, 23, 21}, {168, 23, 21}, {169, 59, 13}, {191, 23, 21}, {194, 23, 21}, {195, 23, 21},
};

double Brightness(const QImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) sum += qGray(image.pixel(x, y));
    return sum / (image.width() * image.height());
}

TEST(ImageButtonArt, EveryStripIsCarriedAsFourFramesOfItsSize) {
    for (const Strip& s : kStrips) {
        SCOPED_TRACE(s.id);
        const std::optional<ScreenImage> image = LoadTemplate(s.id);
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->bitsPerPixel(), 24);
        EXPECT_EQ(image->width(), s.frameWidth);
        EXPECT_EQ(image->height(), 4 * s.frameHeight);
    }
}

TEST(ImageButtonArt, PressedIsDarkerHoveredPalerAndGreyedGrey) {
    for (const Strip& s : kStrips) {
        SCOPED_TRACE(s.id);
        CImageButton button(1, QStringLiteral("x"), EmbeddedPixmap(s.id), nullptr);
        const QImage normal = button.Frame(kImageFrameNormal).toImage();
        const QImage pressed = button.Frame(kImageFramePressed).toImage();
        const QImage hovered = button.Frame(kImageFrameHovered).toImage();
        const QImage greyed = button.Frame(3).toImage();
        EXPECT_EQ(normal.size(), QSize(s.frameWidth, s.frameHeight));
        EXPECT_LT(Brightness(pressed), Brightness(normal));
        EXPECT_GT(Brightness(hovered), Brightness(normal));
        for (int x = 0; x < greyed.width(); x += 4) {
            const QRgb p = greyed.pixel(x, greyed.height() / 2);
            EXPECT_EQ(qRed(p), qGreen(p));
            EXPECT_EQ(qGreen(p), qBlue(p));
        }
        EXPECT_TRUE(button.Frame(4).isNull());
    }
}

TEST(ImageButton, ShowsTheFrameOfItsState) {
    QWidget window;
    window.resize(100, 100);
    auto* button = new CImageButton(1050, QStringLiteral("Search"), EmbeddedPixmap(168), &window);
    button->setGeometry(10, 10, 26, 24);
    window.show();
    EXPECT_EQ(button->objectName(), "1050");
    EXPECT_TRUE(button->DrawsBitmap());
    EXPECT_EQ(button->CurrentFrame(), kImageFrameNormal);
    QTest::mouseMove(button, QPoint(5, 5));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(button, &enter);
    EXPECT_EQ(button->CurrentFrame(), kImageFrameHovered);
    button->setDown(true);
    EXPECT_EQ(button->CurrentFrame(), kImageFramePressed);
    button->setDown(false);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    EXPECT_EQ(button->CurrentFrame(), kImageFrameNormal);
    // Disabled, the face stays the normal one: the greyed frame is never drawn.
    button->setEnabled(false);
    EXPECT_EQ(button->CurrentFrame(), kImageFrameNormal);
    const QImage shown = button->grab().toImage();
    EXPECT_EQ(shown.copy(0, 0, 23, 21), button->Frame(kImageFrameNormal).toImage().convertToFormat(shown.format()));
}

TEST(ImageButton, WithoutAStripItIsAnOrdinaryButton) {
    CImageButton button(1036, QStringLiteral("Test"), QPixmap(), nullptr);
    EXPECT_FALSE(button.DrawsBitmap());
    EXPECT_TRUE(button.Frame(0).isNull());
    EXPECT_EQ(button.text(), "Test");
}

}  // namespace
}  // namespace quillrush
