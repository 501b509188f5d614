#include "platform/window_place.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

bool Overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(WindowPlace, OpensAtTheEdgeAwayFromTheGame) {
    const Rect screen{0, 0, 1920, 1300};
    constexpr std::int32_t w = 270, h = 480, margin = 10;
    const Point rightEdge{1920 - margin - w, margin}, leftEdge{margin, margin};
    struct Case {
        const char* what;
        std::optional<Rect> game;
        Point expected;
    };
    const Case cases[] = {
        {"no game yet: the right edge", std::nullopt, rightEdge},
        {"game at the left (the practice board's place)", Rect{0, 0, 1620, 800}, rightEdge},
        {"game at the right", Rect{900, 100, 1900, 850}, leftEdge},
        {"game reaching the right edge from the middle-left", Rect{300, 0, 1800, 700}, leftEdge},
        {"game as wide as the screen: nowhere free, so the side away from its middle", Rect{0, 0, 1920, 900},
         rightEdge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Point at = PlaceAwayFrom(screen, w, h, c.game, margin);
        EXPECT_EQ(at, c.expected);
        EXPECT_TRUE(at.x >= screen.left && at.x + w <= screen.right && at.y >= screen.top && at.y + h <= screen.bottom);
    }
    // Wherever a free edge exists, the window does not cover the game.
    for (const Case& c : cases) {
        if (!c.game || c.game->width() >= screen.width() - w - margin) continue;
        const int x = PlaceAwayFrom(screen, w, h, c.game, margin).x;
        EXPECT_FALSE(Overlap({x, margin, x + w, margin + h}, *c.game)) << c.what;
    }
}

TEST(WindowPlace, StaysOnAScreenSmallerThanTheWindow) {
    const Point at = PlaceAwayFrom({100, 50, 300, 250}, 400, 300, std::nullopt, 10);
    EXPECT_EQ(at, (Point{100, 50}));
}

}  // namespace
}  // namespace platform
