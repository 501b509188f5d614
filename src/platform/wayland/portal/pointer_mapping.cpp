#include "platform/wayland/portal/pointer_mapping.h"

#include <cmath>

namespace platform::wayland {

PointerSpace PointerSpaceFor(std::string_view currentDesktop) {
    while (!currentDesktop.empty()) {
        const std::size_t colon = currentDesktop.find(':');
        const std::string_view name = currentDesktop.substr(0, colon);
        if (name == "GNOME") return PointerSpace::FramePixels;
        if (colon == std::string_view::npos) break;
        currentDesktop.remove_prefix(colon + 1);
    }
    return PointerSpace::StreamSize;
}

std::optional<PointerMapping> PointerMapping::For(Point frameSize, Point streamSize, PointerSpace space) {
    if (frameSize.x <= 0 || frameSize.y <= 0 || streamSize.x <= 0 || streamSize.y <= 0) return std::nullopt;
    if (streamSize.x > frameSize.x || streamSize.y > frameSize.y) return std::nullopt;
    // One scale for both sides: the announced size is the frame's divided by
    // it and rounded, so each side may be off by half a logical pixel.
    const double scale = static_cast<double>(frameSize.x) / streamSize.x;
    if (std::abs(frameSize.y / scale - streamSize.y) > 1.0) return std::nullopt;
    return PointerMapping(frameSize, streamSize, space);
}

PointerMove PointerMapping::MoveTo(Point pixel) const {
    const double x = pixel.x + 0.5;
    const double y = pixel.y + 0.5;
    if (space_ == PointerSpace::StreamSize) return {{x * stream_.x / frame_.x, y * stream_.y / frame_.y}};
    const double scale = LayoutScale();
    if (scale == 1.0) return {{x, y}};
    // mutter's logical mode: an absolute position inside the announced
    // size, landing at x / scale^2 of the stage, then the rest to x / scale.
    return {{x / scale, y / scale}, x / scale - x / (scale * scale), y / scale - y / (scale * scale)};
}

}  // namespace platform::wayland
