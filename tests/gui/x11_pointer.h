#pragma once
// The real pointer and windows of the X display named by DISPLAY, for the
// tests that click the tray icon as a user does. Kept apart from Qt's
// headers, which Xlib's macros would break.

#include <optional>

namespace quillrush::test::x11 {

struct ScreenPoint {
    int x, y;
};

// The centre of `window` on the screen, once it is mapped and viewable
// inside another window (embedded by the tray); nothing before that.
std::optional<ScreenPoint> EmbeddedWindowCentre(unsigned long window);

// Whether the deepest window at `at` on the screen is `window` or lies inside it.
bool WindowAt(ScreenPoint at, unsigned long window);

// Moves the pointer to `at` and clicks `button` (1 left, 3 right) `count`
// times in a row, as fast as a double click.
bool Click(ScreenPoint at, int button, int count);

// Asks the window manager to minimise `window`, as its minimise button does.
bool RequestIconify(unsigned long window);

// Whether `window` still exists anywhere on the display.
bool WindowExists(unsigned long window);

}  // namespace quillrush::test::x11
