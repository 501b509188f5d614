#include "x11_pointer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <memory>

namespace quillrush::test::x11 {
namespace {

struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// A vanished window is an answer here, not a reason to end the program.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

class ScopedErrorHandler {
public:
    ScopedErrorHandler() : previous_(XSetErrorHandler(IgnoreErrors)) {}
    ~ScopedErrorHandler() { XSetErrorHandler(previous_); }
    ScopedErrorHandler(const ScopedErrorHandler&) = delete;
    ScopedErrorHandler& operator=(const ScopedErrorHandler&) = delete;

private:
    XErrorHandler previous_;
};

bool Contains(Display* d, Window root, Window wanted, int depth) {
    if (root == wanted) return true;
    if (depth > 32) return false;
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, root, &rootReturn, &parent, &children, &count)) return false;
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i) found = Contains(d, children[i], wanted, depth + 1);
    if (children) XFree(children);
    return found;
}

}  // namespace

std::optional<ScreenPoint> EmbeddedWindowCentre(unsigned long window) {
    DisplayPtr d(XOpenDisplay(nullptr));
    if (!d) return std::nullopt;
    const ScopedErrorHandler errors;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d.get(), window, &attributes) || attributes.map_state != IsViewable) return std::nullopt;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d.get(), window, &root, &parent, &children, &count)) return std::nullopt;
    if (children) XFree(children);
    if (parent == root) return std::nullopt;  // not taken in by the tray yet
    int x = 0, y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(d.get(), window, root, attributes.width / 2, attributes.height / 2, &x, &y, &child))
        return std::nullopt;
    return ScreenPoint{x, y};
}

bool WindowAt(ScreenPoint at, unsigned long window) {
    DisplayPtr d(XOpenDisplay(nullptr));
    if (!d) return false;
    const ScopedErrorHandler errors;
    const Window root = DefaultRootWindow(d.get());
    Window current = root;
    // Down the stack of windows under the point, to the deepest one.
    for (int depth = 0; depth < 32; ++depth) {
        if (current == window) return true;
        Window child = 0;
        int x = 0, y = 0;
        if (!XTranslateCoordinates(d.get(), root, current, at.x, at.y, &x, &y, &child) || child == 0) return false;
        current = child;
    }
    return false;
}

bool Click(ScreenPoint at, int button, int count) {
    DisplayPtr d(XOpenDisplay(nullptr));
    if (!d) return false;
    XTestFakeMotionEvent(d.get(), -1, at.x, at.y, CurrentTime);
    for (int i = 0; i < count; ++i) {
        XTestFakeButtonEvent(d.get(), static_cast<unsigned int>(button), True, CurrentTime);
        XTestFakeButtonEvent(d.get(), static_cast<unsigned int>(button), False, CurrentTime);
    }
    XSync(d.get(), False);
    return true;
}

bool RequestIconify(unsigned long window) {
    DisplayPtr d(XOpenDisplay(nullptr));
    if (!d) return false;
    const bool sent = XIconifyWindow(d.get(), window, DefaultScreen(d.get())) != 0;
    XSync(d.get(), False);
    return sent;
}

bool WindowExists(unsigned long window) {
    DisplayPtr d(XOpenDisplay(nullptr));
    if (!d) return false;
    const ScopedErrorHandler errors;
    return Contains(d.get(), DefaultRootWindow(d.get()), window, 0);
}

}  // namespace quillrush::test::x11
