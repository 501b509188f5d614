#include "platform/input.h"

namespace platform {

bool WindowToScreen(Desktop& desktop, WindowId window, Point& point) {
    // The outer corner plus the point: the same sum as client origin plus
    // point plus (outer corner - client origin), without a second lookup that
    // could see the window after it moved.
    const auto outer = desktop.WindowRect(window);
    if (!outer) return false;
    point.x += outer->left;
    point.y += outer->top;
    return true;
}

bool ClickAtEx(Desktop& desktop, WindowId window, std::int32_t x, std::int32_t y, bool rightButton,
               bool restoreCursor, bool doubleClick, int delayMs, ServerHold hold) {
    if (!desktop.IsWindow(window)) return false;
    const Point saved = restoreCursor ? desktop.CursorPos() : Point{};
    Point target{x, y};
    // The window can vanish after the test above; nothing has been sent yet.
    if (!WindowToScreen(desktop, window, target)) return false;

    const MouseButton button = rightButton ? MouseButton::Right : MouseButton::Left;
    // A pointer that did not get there, or a press that did not go out, is
    // a click that did not happen: say so, and press nothing after it.
    if (!desktop.SendMouseButton(button, false) || !desktop.SetCursorPos(target)) return false;
    // No priority boost around the button events: on Linux raising a
    // process's priority needs privileges a desktop user does not have, and
    // XTest delivers the events in order through the server anyway.
    if (!desktop.SendMouseButton(button, true)) return false;
    const bool released = desktop.SendMouseButton(button, false);
    hold.Release();
    if (!released) return false;
    if (doubleClick) {
        desktop.Sleep(10);
        if (!desktop.SendMouseButton(button, true) || !desktop.SendMouseButton(button, false)) return false;
    }
    if (restoreCursor) {
        desktop.Sleep(delayMs);
        // Only a pointer still where the click left it goes back: one the
        // player moved meanwhile stays, or their own next click would land
        // where we put it.
        const ServerHold still = desktop.HoldServer();
        if (desktop.CursorPos() == target) desktop.SetCursorPos(saved);
    }
    return true;
}

bool ClickAt(Desktop& desktop, WindowId window, std::int32_t x, std::int32_t y, bool rightButton,
             bool restoreCursor, int delayMs) {
    return ClickAtEx(desktop, window, x, y, rightButton, restoreCursor, false, delayMs);
}

bool PrimaryButtonHeld(Desktop& desktop) {
    return desktop.PhysicalButtonDown(desktop.ButtonsSwapped() ? MouseButton::Right : MouseButton::Left);
}

}  // namespace platform
