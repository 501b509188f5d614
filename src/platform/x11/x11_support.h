#pragma once
// Internal to the X11 backend: owners for what Xlib hands out, the scoped
// error trap and property reading. Includes Xlib, so it stays out of every
// public header (Xlib's macros clash with Qt's and the standard library's).

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::x11 {

// WM_STATE values (ICCCM 4.1.3.1).
inline constexpr long kNormalState = 1;
inline constexpr long kIconicState = 3;

struct DisplayCloser {
    void operator()(Display* display) const {
        if (display) XCloseDisplay(display);
    }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// Memory that Xlib allocated and XFree releases.
struct XFreer {
    void operator()(void* p) const {
        if (p) XFree(p);
    }
};
template <typename T>
using XPtr = std::unique_ptr<T, XFreer>;

struct ImageDestroyer {
    void operator()(XImage* image) const {
        if (image) XDestroyImage(image);
    }
};
using ImagePtr = std::unique_ptr<XImage, ImageDestroyer>;

// Catches the X errors of the requests made on `display` while it lives,
// instead of letting the default handler end the process. Xlib's handler is
// process-wide, so the trap installs its own, remembers the one it replaced
// (Qt's, another trap's or Xlib's default) and puts it back when it ends;
// errors of other connections are passed on to that one. Traps nest; each
// belongs to the thread that made it.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Waits until the server has handled every request made so far and
    // reports whether any of them failed since the trap began.
    bool Failed();
    // The first error code caught so far (0: none), without waiting.
    int errorCode() const { return errorCode_; }

private:
    static int Handler(Display* display, XErrorEvent* event);
    void SyncIfPending();

    Display* display_;
    XErrorHandler previous_;
    ErrorTrap* outer_;
    int errorCode_ = 0;
};

// A window property as the server holds it. Format-32 items arrive as C
// longs, whatever their size on the wire; Longs() gives them that way.
struct Property {
    XPtr<unsigned char> data;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;

    std::span<const long> Longs() const;
    std::string Bytes() const;
};

// The property, or nothing when it is missing or the window is gone. Reads
// at most `maxBytes` (rounded to 32-bit units).
std::optional<Property> ReadProperty(Display* display, Window window, Atom name, Atom type = AnyPropertyType,
                                     long maxBytes = 1 << 16);

// ISO 8859-1 bytes (the STRING type) as UTF-8.
std::string Latin1ToUtf8(const std::string& latin1);

}  // namespace platform::x11
