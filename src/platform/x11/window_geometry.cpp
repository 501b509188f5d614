#include "platform/x11/window_geometry.h"

#include <X11/Xatom.h>

#include "platform/x11/x11_support.h"

namespace platform::x11 {
namespace {

// Four plausible extents: none negative, none absurd.
bool Plausible(std::span<const long> e) {
    if (e.size() != 4) return false;
    for (const long v : e) {
        if (v < 0 || v > 4096) return false;
    }
    return true;
}

}  // namespace

void ApplyFrameExtents(Geometry& g, std::span<const long> netExtents, std::span<const long> gtkExtents) {
    if (Plausible(netExtents)) {  // left, right, top, bottom, outside the window
        g.frameLeft += static_cast<std::int32_t>(netExtents[0]);
        g.frameRight += static_cast<std::int32_t>(netExtents[1]);
        g.frameTop += static_cast<std::int32_t>(netExtents[2]);
        g.frameBottom += static_cast<std::int32_t>(netExtents[3]);
        return;
    }
    if (!Plausible(gtkExtents)) return;
    const auto left = static_cast<std::int32_t>(gtkExtents[0]), right = static_cast<std::int32_t>(gtkExtents[1]);
    const auto top = static_cast<std::int32_t>(gtkExtents[2]), bottom = static_cast<std::int32_t>(gtkExtents[3]);
    // A shadow that would leave nothing of the window is not believed.
    if (left + right >= g.width || top + bottom >= g.height) return;
    g.clientOrigin.x += left;
    g.clientOrigin.y += top;
    g.inset = {g.inset.x + left, g.inset.y + top};
    g.width -= left + right;
    g.height -= top + bottom;
}

std::optional<Geometry> ReadGeometry(Display* display, Window root, Window window, const FrameAtoms& atoms,
                                     const XWindowAttributes* attributes) {
    if (!display || window == 0) return std::nullopt;
    Geometry g;
    std::int32_t border = 0;
    ErrorTrap trap(display);
    if (attributes) {
        g.width = attributes->width;
        g.height = attributes->height;
        border = attributes->border_width;
    } else {
        Window rootReturn = 0;
        int x = 0, y = 0;
        unsigned int width = 0, height = 0, borderWidth = 0, depthBits = 0;
        if (!XGetGeometry(display, window, &rootReturn, &x, &y, &width, &height, &borderWidth, &depthBits) ||
            trap.errorCode() != 0) {
            return std::nullopt;
        }
        g.width = static_cast<std::int32_t>(width);
        g.height = static_cast<std::int32_t>(height);
        border = static_cast<std::int32_t>(borderWidth);
    }
    g.windowWidth = g.width;
    g.windowHeight = g.height;
    int x = 0, y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child) || trap.errorCode() != 0) {
        return std::nullopt;
    }
    g.clientOrigin = {x, y};
    // The window's own X border belongs to its outer rectangle as well.
    g.frameLeft = g.frameTop = g.frameRight = g.frameBottom = border;
    const auto net = ReadProperty(display, window, atoms.netFrameExtents, XA_CARDINAL, 16);
    const auto gtk = ReadProperty(display, window, atoms.gtkFrameExtents, XA_CARDINAL, 16);
    ApplyFrameExtents(g, net ? net->Longs() : std::span<const long>{}, gtk ? gtk->Longs() : std::span<const long>{});
    return g;
}

}  // namespace platform::x11
