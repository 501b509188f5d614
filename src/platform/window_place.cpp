#include "platform/window_place.h"

#include <algorithm>

namespace platform {

Point PlaceAwayFrom(const Rect& screen, std::int32_t width, std::int32_t height, const std::optional<Rect>& game,
                    std::int32_t margin) {
    const std::int32_t top = std::max(screen.top, std::min(screen.top + margin, screen.bottom - height));
    const Point right{std::max(screen.left, screen.right - margin - width), top};
    const Point left{screen.left + std::min(margin, std::max(0, screen.width() - width)), top};
    if (!game) return right;
    const auto covers = [&](Point p) { return Rect{p.x, p.y, p.x + width, p.y + height}.Intersects(*game); };
    const bool gameRight = (game->left + game->right) / 2 > (screen.left + screen.right) / 2;
    const Point first = gameRight ? left : right, second = gameRight ? right : left;
    return covers(first) && !covers(second) ? second : first;
}

}  // namespace platform
