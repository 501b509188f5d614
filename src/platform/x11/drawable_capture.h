#pragma once
// Copies a rectangle of an X drawable (the root window or a window's own
// pixels) into a 24-bit picture. The buffers the server writes into are kept
// between captures and grown only when a larger capture comes: allocating a
// large buffer per capture costs more in page faults than the copy itself.
// Internal to the X11 backend (includes Xlib).

#include <X11/Xlib.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/x11/x11_support.h"

namespace quillrush {
class ScreenImage;
}

namespace platform::x11 {

class SharedSegment;

// What to read: a drawable with its visual and depth (a window of another
// depth than the screen's, such as a browser's 32-bit window, must be read
// in its own format).
struct Source {
    Drawable drawable = 0;
    Visual* visual = nullptr;
    int depth = 0;
};

class DrawableCapture {
public:
    DrawableCapture(Display* display, bool useSharedMemory);
    ~DrawableCapture();
    DrawableCapture(const DrawableCapture&) = delete;
    DrawableCapture& operator=(const DrawableCapture&) = delete;

    // Copies the `width` x `height` pixels at (sourceX, sourceY) of the
    // source into `out` with their top-left corner at (x, y). The rectangle
    // must lie inside the drawable and, for a window, on the screen.
    bool Grab(const Source& source, int sourceX, int sourceY, int width, int height, quillrush::ScreenImage& out,
              int x, int y);

    bool UsingSharedMemory() const { return shmAllowed_; }
    // How many times a buffer had to be (re)allocated so far.
    int BuffersAllocated() const { return buffersAllocated_; }

    // Detaches the shared segment; must run before the connection closes.
    void Release();

private:
    bool GrabShared(const Source& source, int sourceX, int sourceY, int width, int height,
                    quillrush::ScreenImage& out, int x, int y);
    bool GrabPlain(const Source& source, int sourceX, int sourceY, int width, int height,
                   quillrush::ScreenImage& out, int x, int y);

    Display* display_;
    bool shmAllowed_ = false;  // MIT-SHM is wanted and offered, and no attach has failed yet
    std::unique_ptr<SharedSegment> segment_;
    // The plain path's buffer; XGetSubImage writes into it in place.
    std::vector<char> plainBuffer_;
    int buffersAllocated_ = 0;
};

}  // namespace platform::x11
