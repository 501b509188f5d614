#pragma once
// Clicks at points of a window, on any Desktop. Points are window
// coordinates (relative to the outer rectangle's top-left corner), the same
// coordinates a whole-window capture uses, so a click lands on the pixel a
// capture showed at that point.

#include <cstdint>

#include "platform/desktop.h"

namespace platform {

// The screen point of `point` (window coordinates of `window`), written in
// place. False, with `point` unchanged, when the window is gone.
bool WindowToScreen(Desktop& desktop, WindowId window, Point& point);

// Clicks (x, y) of `window`: a button-up first (so a button the automation
// left down cannot turn the click into a drag), the cursor moved there, a
// press and release (twice, 10 ms apart, for a double click). With
// `restoreCursor` it then waits `delayMs` and puts the cursor back where it
// was. False, with nothing sent and the cursor untouched, when the window is
// gone; false too when the desktop did not put the pointer there or did not
// send a press or release (nothing more is sent then). The button is the logical one (Left = primary). `hold`, taken
// before the caller's last check, ends once the buttons are up, before any wait.
bool ClickAtEx(Desktop& desktop, WindowId window, std::int32_t x, std::int32_t y, bool rightButton,
               bool restoreCursor, bool doubleClick, int delayMs, ServerHold hold = {});
bool ClickAt(Desktop& desktop, WindowId window, std::int32_t x, std::int32_t y, bool rightButton,
             bool restoreCursor, int delayMs);

// The user holds the button that their pointer settings make the primary one.
bool PrimaryButtonHeld(Desktop& desktop);

}  // namespace platform
