#include "screen/window_capture.h"

namespace quillrush {

bool ClientRectToWindow(platform::Desktop& desktop, platform::WindowId window, platform::Rect& rect) {
    const std::optional<platform::Rect> outer = desktop.WindowRect(window);
    const std::optional<platform::Point> origin = desktop.ClientOrigin(window);
    if (!outer || !origin) return false;
    const std::int32_t dx = origin->x - outer->left;
    const std::int32_t dy = origin->y - outer->top;
    rect = {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
    return true;
}

WindowCapture CaptureWindowRegion(platform::Desktop& desktop, platform::WindowId window, const platform::Rect& rect) {
    WindowCapture capture;
    capture.success = desktop.CaptureWindowRegion(window, rect, capture.picture);
    return capture;
}

}  // namespace quillrush
