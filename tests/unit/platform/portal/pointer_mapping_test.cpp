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
    double x, y;         // the position to send
};

void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }

class PointerMappingTable : public ::testing::TestWithParam<MapCase> {};

TEST_P(PointerMappingTable, APixelsCentreGoesWhereTheCompositorPutsThePointerOnIt) {
    const MapCase& c = GetParam();
    const std::optional<PointerMapping> map = PointerMapping::For(c.frame, c.stream, c.space);
    ASSERT_TRUE(map.has_value());
    const StreamPosition at = map->PositionOf(c.pixel);
    EXPECT_DOUBLE_EQ(at.x, c.x);
    EXPECT_DOUBLE_EQ(at.y, c.y);
    if (c.space != PointerSpace::FramePixels) return;
    // What mutter does with it (meta-screen-cast-monitor-stream.c): a stage
    // point of origin + position / scale in the logical mode, + position in
    // the physical one; the stage is drawn at `scale` frame pixels per
    // logical pixel in the logical mode, one in the physical mode.
    const double perStage = c.layout == Layout::Logical ? c.scale : 1.0;
    const double stageX = at.x / perStage, stageY = at.y / perStage;
    EXPECT_EQ(static_cast<int>(std::floor(stageX * perStage)), c.pixel.x);
    EXPECT_EQ(static_cast<int>(std::floor(stageY * perStage)), c.pixel.y);
}

constexpr Point kMonitor{1920, 1300};

INSTANTIATE_TEST_SUITE_P(
    Mutter, PointerMappingTable,
    ::testing::Values(
        // Physical mode: announced at the frame's size whatever the scale.
        MapCase{"Physical1", Layout::Physical, 1.0, kMonitor, kMonitor, PointerSpace::FramePixels, {832, 542}, 832.5, 542.5},
        MapCase{"Physical2", Layout::Physical, 2.0, kMonitor, kMonitor, PointerSpace::FramePixels, {1500, 900}, 1500.5, 900.5},
        MapCase{"Physical2Corner", Layout::Physical, 2.0, kMonitor, kMonitor, PointerSpace::FramePixels, {1919, 1299}, 1919.5, 1299.5},
        // Logical mode: announced at the logical size, positions still in frame pixels.
        MapCase{"Logical1", Layout::Logical, 1.0, kMonitor, kMonitor, PointerSpace::FramePixels, {0, 0}, 0.5, 0.5},
        MapCase{"Logical125", Layout::Logical, 1.25, kMonitor, {1536, 1040}, PointerSpace::FramePixels, {1535, 1039}, 1535.5, 1039.5},
        MapCase{"Logical15", Layout::Logical, 1.5, kMonitor, {1280, 867}, PointerSpace::FramePixels, {1000, 700}, 1000.5, 700.5},
        MapCase{"Logical15Corner", Layout::Logical, 1.5, kMonitor, {1280, 867}, PointerSpace::FramePixels, {1919, 1299}, 1919.5, 1299.5},
        MapCase{"Logical2", Layout::Logical, 2.0, kMonitor, {960, 650}, PointerSpace::FramePixels, {1500, 900}, 1500.5, 900.5},
        // The portal's text (KDE): positions in the announced size.
        MapCase{"StreamSize1", Layout::Physical, 1.0, kMonitor, kMonitor, PointerSpace::StreamSize, {832, 542}, 832.5, 542.5},
        MapCase{"StreamSize2", Layout::Logical, 2.0, {3840, 2160}, {1920, 1080}, PointerSpace::StreamSize, {100, 51}, 50.25, 25.75},
        MapCase{"StreamSize15", Layout::Logical, 1.5, {2400, 1500}, {1600, 1000}, PointerSpace::StreamSize, {15, 15}, 10.333333333333334, 10.333333333333334}),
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
