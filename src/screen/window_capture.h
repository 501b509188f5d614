#pragma once
// Copies of window pixels and the conversion of client-area rectangles into
// window coordinates (relative to the window's outer top-left corner, the
// origin of every capture and click).

#include "platform/desktop.h"
#include "screen/screen_image.h"

namespace quillrush {

// Turns a client-area rectangle of `window` into window coordinates, in
// place. False, with `rect` unchanged, when the window is gone.
bool ClientRectToWindow(platform::Desktop& desktop, platform::WindowId window, platform::Rect& rect);

struct WindowCapture {
    bool success = false;
    // Exactly the rectangle's size, 24 bits per pixel, top line first as
    // usual (stored bottom-up). A failed capture of a valid size still holds
    // a picture (black); an empty rectangle gives an empty picture.
    ScreenImage picture;
};

// The pixels of `rect` (window coordinates) as the window shows them.
WindowCapture CaptureWindowRegion(platform::Desktop& desktop, platform::WindowId window, const platform::Rect& rect);

}  // namespace quillrush
