// After the program's own window moves, only a frame made after the move
// may vouch for a click point.

#include "platform/wayland/portal/own_window_change.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace platform::wayland {
namespace {

constexpr std::int64_t kSecond = 1'000'000'000;

TEST(OwnWindowChange, NothingChangedTrustsAnyFrame) {
    OwnWindowChange change;
    EXPECT_TRUE(change.Shown(5, 1, 100 * kSecond));
    EXPECT_TRUE(change.Shown(0, 0, 100 * kSecond));
}

TEST(OwnWindowChange, WaitsForAFrameMadeAfterTheChange) {
    struct Case {
        const char* name;
        std::int64_t madeAt;    // the newest frame's time; 0 for none given
        std::uint64_t frames;   // frames received by then (7 at the change)
        std::int64_t now;       // seconds after the change
        bool shown;
    };
    const std::int64_t at = 50 * kSecond;
    const Case cases[] = {
        {"the frame at hand, from before", at - 1, 7, 1, false},
        {"a late frame from before", at - 1, 8, 1, false},
        {"a late frame, still waited for after the quiet time", at - 1, 8, 30, false},
        {"the same instant is not after", at, 8, 1, false},
        {"a frame made after", at + 1, 8, 1, true},
        {"no times: a frame received since", 0, 8, 1, true},
        {"no times: none received yet", 0, 7, 1, false},
        {"a new stream counting from 0 again", at + 1, 1, 1, true},
        {"no frame at all for the quiet time: nothing changed on this monitor", at - 1, 7, 10, true},
        {"no frame yet, just short of it", at - 1, 7, 9, false},
    };
    for (const Case& c : cases) {
        OwnWindowChange change;
        change.Changed(at, 7);
        EXPECT_EQ(change.Shown(c.madeAt, c.frames, at + c.now * kSecond), c.shown) << c.name;
    }
}

TEST(OwnWindowChange, OnceShownItStaysTrustedAndALaterChangeRestartsTheWait) {
    OwnWindowChange change;
    change.Changed(10 * kSecond, 3);
    EXPECT_FALSE(change.Shown(9 * kSecond, 3, 11 * kSecond));
    EXPECT_TRUE(change.Shown(12 * kSecond, 4, 12 * kSecond));
    EXPECT_TRUE(change.Shown(12 * kSecond, 4, 13 * kSecond));

    // A drag: each step waits for a frame after the newest one.
    change.Changed(20 * kSecond, 4);
    change.Changed(21 * kSecond, 5);
    EXPECT_FALSE(change.Shown(20 * kSecond + 1, 5, 22 * kSecond));
    // The quiet time counts from the last change and the frames it saw.
    EXPECT_FALSE(change.Shown(20 * kSecond + 1, 5, 30 * kSecond));
    EXPECT_TRUE(change.Shown(20 * kSecond + 1, 5, 31 * kSecond));
}

}  // namespace
}  // namespace platform::wayland
