#include "platform/wayland/sway/output_pixels.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/wayland/sway/sway_tree.h"

namespace platform::wayland::sway {
namespace {

// One output of 1920 x 1300 buffer pixels at each scale sway offers for a
// HiDPI screen, and the logical size sway gives it (buffer / scale, cut).
struct ScaleCase {
    double scale;
    Rect logical;
    // A pixel, the middle of its logical span by hand, and a logical
    // window rectangle with the pixels sway's copy of it holds.
    Point pixel;
    double middleX, middleY;
    Rect window, windowPixels;
};

const ScaleCase kScales[] = {
    {1.0, {0, 0, 1920, 1300}, {7, 1299}, 7.5, 1299.5, {40, 30, 1040, 780}, {40, 30, 1040, 780}},
    {1.25, {0, 0, 1536, 1040}, {5, 13}, 4.4, 10.8, {3, 30, 103, 31}, {4, 38, 129, 39}},
    {1.5, {0, 0, 1280, 866}, {3, 1298}, 3.5 / 1.5, 1298.5 / 1.5, {41, 31, 741, 531}, {62, 47, 1112, 797}},
    {2.0, {0, 0, 960, 650}, {100, 51}, 50.25, 25.75, {40, 30, 540, 405}, {80, 60, 1080, 810}},
};

TEST(OutputPixels, MapsLogicalAndBufferPixelsAtEachScale) {
    for (const ScaleCase& c : kScales) {
        SCOPED_TRACE(c.scale);
        const OutputPixels pixels({{"HEADLESS-1", c.logical, c.scale}});
        const Rect all = pixels.PixelBounds();
        EXPECT_EQ(all.width(), std::lround(c.logical.width() * c.scale));
        EXPECT_EQ(all.height(), std::lround(c.logical.height() * c.scale));
        EXPECT_EQ(pixels.ToPixels("HEADLESS-1", c.window), c.windowPixels);

        // The pointer goes to the pixel's middle, to a 256th of a logical pixel.
        const std::optional<PointerSpot> spot = pixels.PointerSpotFor(c.pixel);
        ASSERT_TRUE(spot.has_value());
        EXPECT_NEAR(static_cast<double>(spot->x) / kPointerSteps, c.middleX, 0.5 / kPointerSteps);
        EXPECT_NEAR(static_cast<double>(spot->y) / kPointerSteps, c.middleY, 0.5 / kPointerSteps);
        EXPECT_EQ(pixels.PixelAt(*spot), c.pixel);
    }
}

TEST(OutputPixels, EveryPixelOfAnOutputIsReachedExactly) {
    // A pointer sent for any pixel comes back to that pixel, along both
    // edges and across a whole line, at every scale.
    for (const ScaleCase& c : kScales) {
        SCOPED_TRACE(c.scale);
        const OutputPixels pixels({{"HEADLESS-1", c.logical, c.scale}});
        const Rect all = pixels.PixelBounds();
        for (std::int32_t x = all.left; x < all.right; ++x) {
            for (const std::int32_t y : {all.top, all.bottom - 1}) {
                const auto spot = pixels.PointerSpotFor({x, y});
                ASSERT_TRUE(spot.has_value()) << x << "," << y;
                ASSERT_EQ(pixels.PixelAt(*spot), (Point{x, y}));
            }
        }
    }
}

TEST(OutputPixels, CopyPlanCoversThePixelsAskedUnderEitherRounding) {
    // The box starts on a whole pixel, so a compositor that cuts and one
    // that rounds start its copy at the same pixel; it reaches the last
    // pixel asked for under both, and the two sizes are the ones accepted.
    struct Case {
        double scale;
        Rect pixels;
        Rect logical;
        Point offset;
        std::int32_t width, height;        // rounded edges
        std::int32_t cutWidth, cutHeight;  // cut sizes (sway 1.7)
    };
    const Case cases[] = {
        {1.0, {10, 20, 30, 25}, {10, 20, 30, 25}, {0, 0}, 20, 5, 20, 5},
        {2.0, {11, 20, 31, 25}, {5, 10, 16, 13}, {1, 0}, 22, 6, 22, 6},
        {1.5, {10, 20, 20, 21}, {6, 12, 14, 14}, {1, 2}, 12, 3, 12, 3},
        {1.25, {4, 38, 129, 39}, {0, 28, 104, 32}, {4, 3}, 130, 5, 130, 5},
        // A quarter of a board at 1.5 as sway 1.7 copied it: 562 lines, not 563.
        {1.5, {810, 45, 1560, 607}, {540, 30, 1040, 405}, {0, 0}, 750, 563, 750, 562},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        const OutputPixels pixels({{"O", {0, 0, 1280, 866}, c.scale}});
        const auto plan = pixels.PlanCopy("O", c.pixels);
        ASSERT_TRUE(plan.has_value());
        EXPECT_EQ(plan->logical, c.logical);
        EXPECT_EQ(plan->offset, c.offset);
        EXPECT_EQ(plan->width, c.width);
        EXPECT_EQ(plan->height, c.height);
        EXPECT_EQ(plan->cutWidth, c.cutWidth);
        EXPECT_EQ(plan->cutHeight, c.cutHeight);
        EXPECT_TRUE(plan->Accepts(c.width, c.height));
        EXPECT_TRUE(plan->Accepts(c.cutWidth, c.cutHeight));
        EXPECT_FALSE(plan->Accepts(c.width + 1, c.height));
        EXPECT_FALSE(plan->Accepts(c.width, std::min(c.height, c.cutHeight) - 1));
    }
}

TEST(OutputPixels, OutputsOfTwoScalesLieSideBySideInPixels) {
    // A laptop panel at scale 2 left of a screen at scale 1: the screen
    // moves right by the panel's growth, and the gap below the shorter one
    // is on no output, so no pointer place is made up for it.
    const OutputPixels pixels({{"eDP-1", {0, 0, 1000, 800}, 2.0}, {"HDMI-A-1", {1000, 0, 1920, 1080}, 1.0}});
    EXPECT_EQ(pixels.PixelRect("eDP-1"), (Rect{0, 0, 2000, 1600}));
    EXPECT_EQ(pixels.PixelRect("HDMI-A-1"), (Rect{2000, 0, 2920, 1080}));
    EXPECT_FALSE(pixels.OneScale());

    const auto right = pixels.PointerSpotFor({2000, 10});
    ASSERT_TRUE(right.has_value());
    EXPECT_EQ(right->x, std::llround(1000.5 * kPointerSteps));
    EXPECT_EQ(pixels.LogicalPixelOf({2000, 10}), (Point{1000, 10}));
    EXPECT_EQ(pixels.LogicalPixelOf({1999, 1599}), (Point{999, 799}));

    EXPECT_FALSE(pixels.PointerSpotFor({2500, 1200}).has_value());
    EXPECT_FALSE(pixels.PointerSpotFor({-1, 0}).has_value());
    EXPECT_FALSE(pixels.PlanCopy("HDMI-A-1", {1990, 0, 2010, 10}).has_value());
}

TEST(SwayTreeOutputs, ReadScaleAndTransform) {
    const std::string json = R"({"type":"root","nodes":[
        {"type":"output","name":"A","scale":1.5,"transform":"normal","rect":{"x":0,"y":0,"width":1280,"height":866}},
        {"type":"output","name":"B","scale":2,"transform":"90","rect":{"x":1280,"y":0,"width":540,"height":960}},
        {"type":"output","name":"C","rect":{"x":0,"y":866,"width":800,"height":600}}]})";
    const auto tree = SwayTree::Parse(json);
    ASSERT_TRUE(tree.has_value());
    ASSERT_EQ(tree->Outputs().size(), 3u);
    EXPECT_EQ(tree->Outputs()[0].scale, 1.5);
    EXPECT_EQ(tree->Outputs()[0].transform, "normal");
    EXPECT_EQ(tree->Outputs()[1].scale, 2.0);
    EXPECT_EQ(tree->Outputs()[1].transform, "90");
    // An output that says nothing of either: as sway's default.
    EXPECT_EQ(tree->Outputs()[2].scale, 1.0);
    EXPECT_EQ(tree->Outputs()[2].transform, "normal");
}

}  // namespace
}  // namespace platform::wayland::sway
