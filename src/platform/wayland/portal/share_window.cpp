#include "platform/wayland/portal/share_window.h"

namespace platform::wayland {

ShareLayout LayoutForShare(std::int32_t width, std::int32_t height) {
    if (width <= 0 || height <= 0) return {};
    ShareLayout layout;
    layout.window = {-width, 0, width, 2 * height};
    layout.clientOrigin = layout.window.topLeft();
    layout.client = {0, 0, 2 * width, 2 * height};
    layout.screen = {0, 0, width, height};
    return layout;
}

}  // namespace platform::wayland
