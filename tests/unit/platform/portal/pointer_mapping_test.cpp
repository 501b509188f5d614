#include "platform/wayland/portal/pointer_mapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace platform::wayland {
namespace {

// mutter's layout modes: physical (the default) and logical
// (scale-monitor-framebuffer).
enum class Layout { Physical, Logical };

struct MapCase {
    const char* name;
    Layout layout;
    double scale;        // the monitor's scale
    Point frame;         // the frames' size: the monitor's physical pixels
    Point stream;        // the size the portal announces
    PointerSpace space;  // how the compositor takes positions
    Point pixel;         // the frame pixel to click
    double x, y;         // the absolute position to send
    double dx, dy;       // then the relative motion
};

void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }

class PointerMappingTable : public ::testing::TestWithParam<MapCase> {};

TEST_P(PointerMappingTable, APixelsCentreGoesWhereTheCompositorPutsThePointerOnIt) {
    const MapCase& c = GetParam();
    const std::optional<PointerMapping> map = PointerMapping::For(c.frame, c.stream, c.space);
    ASSERT_TRUE(map.has_value());
    const PointerMove move = map->MoveTo(c.pixel);
    EXPECT_NEAR(move.absolute.x, c.x, 1e-9);
    EXPECT_NEAR(move.absolute.y, c.y, 1e-9);
    EXPECT_NEAR(move.dx, c.dx, 1e-9);
    EXPECT_NEAR(move.dy, c.dy, 1e-9);
    // xdg-desktop-portal refuses absolute positions outside the announced size.
    EXPECT_TRUE(move.absolute.x >= 0 && move.absolute.x < c.stream.x && move.absolute.y >= 0 &&
                move.absolute.y < c.stream.y);
    if (c.space != PointerSpace::FramePixels) return;
    // What mutter does with it (meta-screen-cast-monitor-stream.c): a stage
    // point of origin + position / scale in the logical mode, + position in
    // the physical one, then the relative motion added in stage pixels; the
    // stage is drawn at `scale` frame pixels per logical pixel in the
    // logical mode, one in the physical mode.
    const double perStage = c.layout == Layout::Logical ? c.scale : 1.0;
    const double stageX = move.absolute.x / perStage + move.dx, stageY = move.absolute.y / perStage + move.dy;
    EXPECT_EQ(static_cast<int>(std::floor(stageX * perStage)), c.pixel.x);
    EXPECT_EQ(static_cast<int>(std::floor(stageY * perStage)), c.pixel.y);
}

constexpr Point kMonitor{1920, 1300};

INSTANTIATE_TEST_SUITE_P(
    Mutter, PointerMappingTable,
    ::testing::Values(
        // Physical mode: announced at the frame's size whatever the scale.
        MapCase{"Physical1", Layout::Physical, 1.0, kMonitor, kMonitor, PointerSpace::FramePixels, {832, 542}, 832.5, 542.5, 0, 0},
        MapCase{"Physical2", Layout::Physical, 2.0, kMonitor, kMonitor, PointerSpace::FramePixels, {1500, 900}, 1500.5, 900.5, 0, 0},
        MapCase{"Physical2Corner", Layout::Physical, 2.0, kMonitor, kMonitor, PointerSpace::FramePixels, {1919, 1299}, 1919.5, 1299.5, 0, 0},
        // Logical mode: announced at the logical size; an absolute position
        // inside it, then relative motion in logical pixels.
        MapCase{"Logical1", Layout::Logical, 1.0, kMonitor, kMonitor, PointerSpace::FramePixels, {0, 0}, 0.5, 0.5, 0, 0},
        MapCase{"Logical125", Layout::Logical, 1.25, kMonitor, {1536, 1040}, PointerSpace::FramePixels, {1535, 1039}, 1228.4, 831.6, 245.68, 166.32},
        MapCase{"Logical15", Layout::Logical, 1.5, kMonitor, {1280, 867}, PointerSpace::FramePixels, {1000, 700}, 667.0, 467.0, 222.33333333333331, 155.66666666666669},
        MapCase{"Logical15Corner", Layout::Logical, 1.5, kMonitor, {1280, 867}, PointerSpace::FramePixels, {1919, 1299}, 1279.6666666666667, 866.33333333333337, 426.5555555555556, 288.77777777777783},
        MapCase{"Logical2", Layout::Logical, 2.0, kMonitor, {960, 650}, PointerSpace::FramePixels, {1500, 900}, 750.25, 450.25, 375.125, 225.125},
        MapCase{"Logical2Corner", Layout::Logical, 2.0, {3840, 2600}, {1920, 1300}, PointerSpace::FramePixels, {3839, 2599}, 1919.75, 1299.75, 959.875, 649.875},
        // The portal's text (KDE): positions in the announced size.
        MapCase{"StreamSize1", Layout::Physical, 1.0, kMonitor, kMonitor, PointerSpace::StreamSize, {832, 542}, 832.5, 542.5, 0, 0},
        MapCase{"StreamSize2", Layout::Logical, 2.0, {3840, 2160}, {1920, 1080}, PointerSpace::StreamSize, {100, 51}, 50.25, 25.75, 0, 0},
        MapCase{"StreamSize15", Layout::Logical, 1.5, {2400, 1500}, {1600, 1000}, PointerSpace::StreamSize, {15, 15}, 10.333333333333334, 10.333333333333334, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Sizes that fit no layout are not mapped: no click goes where nobody knows.
TEST(PointerMapping, SizesThatFitNoLayoutAreNotMapped) {
    for (const PointerSpace space : {PointerSpace::FramePixels, PointerSpace::StreamSize}) {
        EXPECT_FALSE(PointerMapping::For({0, 0}, kMonitor, space));          // no frame yet
        EXPECT_FALSE(PointerMapping::For(kMonitor, {0, 1300}, space));       // no stream size
        EXPECT_FALSE(PointerMapping::For({960, 650}, kMonitor, space));      // announced larger than the frames
        EXPECT_FALSE(PointerMapping::For(kMonitor, {960, 1300}, space));     // one side scaled, the other not
        EXPECT_FALSE(PointerMapping::For(kMonitor, {1280, 650}, space));     // 1.5 across, 2 down
    }
    EXPECT_TRUE(PointerMapping::For(kMonitor, {1280, 866}, PointerSpace::FramePixels));  // rounded down instead of up
}

TEST(PointerMapping, GnomeTakesFramePixelsAndOtherDesktopsTheStreamSize) {
    const struct {
        const char* desktop;
        PointerSpace space;
    } cases[] = {{"GNOME", PointerSpace::FramePixels},   {"ubuntu:GNOME", PointerSpace::FramePixels},
                 {"GNOME-Classic:GNOME", PointerSpace::FramePixels}, {"KDE", PointerSpace::StreamSize},
                 {"", PointerSpace::StreamSize},         {"GNOMEish", PointerSpace::StreamSize}};
    for (const auto& c : cases) EXPECT_EQ(PointerSpaceFor(c.desktop), c.space) << c.desktop;
}

}  // namespace
}  // namespace platform::wayland
