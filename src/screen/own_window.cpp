#include "screen/own_window.h"

#include "screen/template_search.h"

namespace quillrush {

std::optional<platform::Rect> FindOwnWindow(const ScreenImage& screen, const OwnWindowLook& look) {
    if (look.strip.Empty() || look.strip.bitsPerPixel() != 24 || look.window.empty()) return std::nullopt;
    const std::optional<platform::Point> centre = FindTemplate(screen, look.strip);
    if (!centre) return std::nullopt;
    // FindTemplate answers with the centre; the strip's corner is what the window is measured from.
    const platform::Point corner{centre->x - look.strip.width() / 2, centre->y - look.strip.height() / 2};
    return platform::Rect{corner.x + look.window.left, corner.y + look.window.top, corner.x + look.window.right,
                          corner.y + look.window.bottom};
}

}  // namespace quillrush
