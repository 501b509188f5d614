#include "platform/desktop.h"

namespace platform {

bool Desktop::WindowShownAt(WindowId window, Point screen) {
    // Topmost first: every window before `window` lies above it.
    for (const WindowId other : TopLevelWindows()) {
        if (other == window) return true;
        const std::optional<Rect> r = WindowRect(other);
        if (!r || screen.x < r->left || screen.x >= r->right || screen.y < r->top || screen.y >= r->bottom) continue;
        if (IsVisible(other) && !IsMinimized(other)) return false;
    }
    return false;
}

}  // namespace platform
