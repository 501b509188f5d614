#include <gtest/gtest.h>

#include <string>

#include "platform/virtual_keys.h"
#include "platform/wayland/portal/input_codes.h"
#include "platform/wayland/portal/portal_response.h"
#include "platform/wayland/portal/share_window.h"

namespace platform::wayland {
namespace {

TEST(RequestPath, FollowsTheSenderAndToken) {
    EXPECT_EQ(RequestPath(":1.42", "quillrush3"), "/org/freedesktop/portal/desktop/request/1_42/quillrush3");
    EXPECT_EQ(RequestPath(":1.2.3", "t"), "/org/freedesktop/portal/desktop/request/1_2_3/t");
}

StreamInfo Monitor(std::uint32_t node = 47, int width = 1920, int height = 1300) {
    StreamInfo stream;
    stream.node = node;
    stream.sourceType = kSourceMonitor;
    stream.width = width;
    stream.height = height;
    return stream;
}

PortalResponse Started(std::vector<StreamInfo> streams, std::optional<std::uint32_t> devices = std::nullopt) {
    PortalResponse response;
    response.code = 0;
    response.streams = std::move(streams);
    response.devices = devices;
    return response;
}

struct StartCase {
    const char* name;
    PortalResponse response;
    bool wantInput;
    const char* problem;  // nullptr: a share
};

class JudgeStartTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(JudgeStartTest, GivesAShareOrSaysWhy) {
    const StartCase& c = GetParam();
    const StartVerdict verdict = JudgeStart(c.response, c.wantInput);
    if (c.problem == nullptr) {
        ASSERT_TRUE(verdict.share.has_value()) << verdict.problem;
        EXPECT_TRUE(verdict.problem.empty());
    } else {
        EXPECT_FALSE(verdict.share.has_value());
        EXPECT_EQ(verdict.problem, c.problem);
    }
}

PortalResponse WithCode(std::uint32_t code) {
    PortalResponse response = Started({Monitor()}, kDevicePointer);
    response.code = code;
    return response;
}

PortalResponse WindowShare() {
    StreamInfo window = Monitor();
    window.sourceType = kSourceWindow;
    return Started({window});
}

PortalResponse NoSize() {
    StreamInfo stream = Monitor();
    stream.width.reset();
    return Started({stream});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JudgeStartTest,
    ::testing::Values(
        StartCase{"monitor", Started({Monitor()}), false, nullptr},
        StartCase{"monitorWithPointer", Started({Monitor()}, kDevicePointer | kDeviceKeyboard), true, nullptr},
        StartCase{"cancelledShare", WithCode(1), false, kShareRefused},
        StartCase{"cancelledClicks", WithCode(1), true, kClickRefused},
        StartCase{"endedOtherwise", WithCode(2), false, kPortalFailed},
        StartCase{"noStream", Started({}), false, kPortalFailed},
        StartCase{"twoStreams", Started({Monitor(1), Monitor(2)}), false, kPortalFailed},
        StartCase{"aWindowNotAMonitor", WindowShare(), false, kWindowShared},
        StartCase{"noSize", NoSize(), false, kPortalFailed},
        StartCase{"emptySize", Started({Monitor(47, 0, 1300)}), false, kPortalFailed},
        StartCase{"keyboardOnly", Started({Monitor()}, kDeviceKeyboard), true, kNoPointerGranted},
        StartCase{"noDevicesNamed", Started({Monitor()}), true, kNoPointerGranted}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JudgeStart, KeepsTheStreamTokenAndDevices) {
    PortalResponse response = Started({Monitor(91, 2560, 1440)}, kDevicePointer | kDeviceKeyboard);
    response.restoreToken = "2f0e5c1a-token";
    const StartVerdict verdict = JudgeStart(response, true);
    ASSERT_TRUE(verdict.share);
    EXPECT_EQ(verdict.share->stream.node, 91u);
    EXPECT_EQ(verdict.share->stream.width, 2560);
    EXPECT_EQ(verdict.share->restoreToken, "2f0e5c1a-token");
    EXPECT_TRUE(verdict.share->pointer);
    EXPECT_TRUE(verdict.share->keyboard);
}

TEST(JudgeStart, AStreamWithoutASourceTypeCountsAsTheMonitorAskedFor) {
    StreamInfo stream = Monitor();
    stream.sourceType.reset();  // older portals leave it out; only monitors were offered
    EXPECT_TRUE(JudgeStart(Started({stream}), false).share);
}

TEST(ShareLayout, TheShareIsThePseudoWindowsTopRightQuarter) {
    const ShareLayout layout = LayoutForShare(1920, 1300);
    EXPECT_EQ(layout.screen, (Rect{0, 0, 1920, 1300}));
    EXPECT_EQ(layout.window, (Rect{-1920, 0, 1920, 2600}));
    EXPECT_EQ(layout.clientOrigin, (Point{-1920, 0}));
    EXPECT_EQ(layout.client, (Rect{0, 0, 3840, 2600}));
    // The locator's top-right quarter of the client, in screen coordinates, is the share.
    const Rect quarter{layout.client.width() / 2, 0, layout.client.width(), layout.client.height() / 2};
    EXPECT_EQ((Rect{quarter.left + layout.clientOrigin.x, quarter.top + layout.clientOrigin.y,
                    quarter.right + layout.clientOrigin.x, quarter.bottom + layout.clientOrigin.y}),
              layout.screen);
}

TEST(ShareLayout, NothingForAnEmptyShare) {
    EXPECT_TRUE(LayoutForShare(0, 1080).window.empty());
    EXPECT_TRUE(LayoutForShare(1920, -1).screen.empty());
}

TEST(InputCodes, ButtonsAndTheKeysOfTheZoomChord) {
    EXPECT_EQ(EvdevButton(MouseButton::Left), 0x110);
    EXPECT_EQ(EvdevButton(MouseButton::Right), 0x111);
    EXPECT_EQ(KeysymFor(vk::Control), 0xFFE3u);
    EXPECT_EQ(KeysymFor(vk::Shift), 0xFFE1u);
    EXPECT_EQ(KeysymFor(vk::Menu), 0xFFE9u);
    EXPECT_EQ(KeysymFor(vk::Digit0), static_cast<std::uint32_t>('0'));
    EXPECT_EQ(KeysymFor(vk::LetterA + 2), static_cast<std::uint32_t>('c'));
    EXPECT_FALSE(KeysymFor(vk::F1).has_value());
    EXPECT_FALSE(KeysymFor(vk::Escape).has_value());
}

}  // namespace
}  // namespace platform::wayland
