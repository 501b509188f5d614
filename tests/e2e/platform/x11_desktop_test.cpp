// The X11 desktop against a real X server. The test plays the applications:
// it makes windows on a connection of its own, with known titles, classes,
// places and pixels, and checks what the desktop reports, captures and clicks.
// Every wait polls a condition a bounded number of times; nothing is timed.

#include "platform/x11/x11_desktop.h"
#include "platform/x11/own_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/input.h"
#include "platform/virtual_keys.h"
#include "screen/screen_image.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

extern char** environ;

namespace platform::x11 {
namespace {

using quillrush::Rgb;
using quillrush::ScreenImage;

// Polls `condition` every 10 ms, at most 500 times.
bool WaitUntil(const std::function<bool()>& condition) {
    for (int i = 0; i < 500; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

Rgb At(const ScreenImage& image, int x, int y) { return image.PixelColor(x, image.height() - 1 - y); }

struct Fill {
    Rect rect;
    Rgb colour;
};

// What a window shows: a background colour with rectangles over it, later ones on top.
struct Pattern {
    Rgb background;
    std::vector<Fill> fills;

    Rgb At(int x, int y) const {
        Rgb c = background;
        for (const Fill& f : fills) {
            if (x >= f.rect.left && x < f.rect.right && y >= f.rect.top && y < f.rect.bottom) c = f.colour;
        }
        return c;
    }
};

struct WindowSpec {
    Rect rect{100, 100, 300, 250};  // client area as asked for, screen coordinates
    bool overrideRedirect = false;
    bool undecorated = false;  // managed, but asks the window manager for no frame
    std::string netName;       // _NET_WM_NAME (UTF-8); none when empty
    std::string wmName;        // WM_NAME as STRING (Latin-1); none when empty
    std::string instance = "quillrush-probe";
    std::string windowClass = "QuillrushProbe";
    Pattern pattern{{13, 201, 77}, {}};
    long eventMask = StructureNotifyMask;
};

class X11Test : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "DISPLAY is not set";
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr) << "cannot open " << std::getenv("DISPLAY");
        desktop_ = std::make_unique<X11Desktop>();
        if (!desktop_->Unavailable().empty()) GTEST_SKIP() << desktop_->Unavailable();
        root_ = DefaultRootWindow(display_);
        const Visual* visual = DefaultVisual(display_, DefaultScreen(display_));
        ASSERT_EQ(visual->c_class, TrueColor);
        redMask_ = visual->red_mask;
        greenMask_ = visual->green_mask;
        blueMask_ = visual->blue_mask;
        startCursor_ = desktop_->CursorPos();
    }

    void TearDown() override {
        if (!display_) return;
        for (const Window w : windows_) XDestroyWindow(display_, w);
        for (const Pixmap p : pixmaps_) XFreePixmap(display_, p);
        XSync(display_, False);
        if (desktop_ && desktop_->Unavailable().empty()) desktop_->SetCursorPos(startCursor_);
        XCloseDisplay(display_);
    }

    // An Xwayland server: its root window holds no picture of the desktop.
    // Before version 23.1 Xwayland has no XWAYLAND extension to say so, and
    // reading its root fails (BadMatch).
    bool OnXwayland() {
        int opcode = 0, event = 0, error = 0;
        if (XQueryExtension(display_, "XWAYLAND", &opcode, &event, &error)) return true;
        static bool refused = false;
        refused = false;
        XSync(display_, False);
        const XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) {
            refused = true;
            return 0;
        });
        XImage* image = XGetImage(display_, root_, 0, 0, 1, 1, AllPlanes, ZPixmap);
        XSync(display_, False);
        XSetErrorHandler(previous);
        if (image) XDestroyImage(image);
        return refused || !image;
    }

    bool HaveWindowManager() {
        return ReadLongs(root_, XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False), XA_WINDOW).size() == 1;
    }

    std::vector<long> ReadLongs(Window w, Atom property, Atom type) {
        Atom actualType = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<long> values;
        if (XGetWindowProperty(display_, w, property, 0, 1024, False, type, &actualType, &format, &count, &after,
                               &data) == Success &&
            data && format == 32) {
            const long* longs = reinterpret_cast<const long*>(data);
            values.assign(longs, longs + count);
        }
        if (data) XFree(data);
        return values;
    }

    unsigned long PixelOf(Rgb c) {
        const auto scale = [](unsigned long mask, unsigned value) {
            const int shift = __builtin_ctzl(mask);
            const unsigned long max = mask >> shift;
            return ((value * max + 127) / 255) << shift;
        };
        return scale(redMask_, c.red) | scale(greenMask_, c.green) | scale(blueMask_, c.blue);
    }

    // Creates and maps the window, waits until it is shown (and, when a
    // window manager runs and the window is managed, listed by it).
    Window MakeWindow(const WindowSpec& spec) {
        const int screen = DefaultScreen(display_);
        const auto width = static_cast<unsigned>(spec.rect.width());
        const auto height = static_cast<unsigned>(spec.rect.height());
        // The pattern lives in the background pixmap: whatever exposes the
        // window later, the server repaints exactly these pixels.
        const Pixmap pixmap = XCreatePixmap(display_, root_, width, height, DefaultDepth(display_, screen));
        pixmaps_.push_back(pixmap);
        GC gc = XCreateGC(display_, pixmap, 0, nullptr);
        XSetForeground(display_, gc, PixelOf(spec.pattern.background));
        XFillRectangle(display_, pixmap, gc, 0, 0, width, height);
        for (const Fill& f : spec.pattern.fills) {
            XSetForeground(display_, gc, PixelOf(f.colour));
            XFillRectangle(display_, pixmap, gc, f.rect.left, f.rect.top, static_cast<unsigned>(f.rect.width()),
                           static_cast<unsigned>(f.rect.height()));
        }
        XFreeGC(display_, gc);

        XSetWindowAttributes attributes{};
        attributes.background_pixmap = pixmap;
        attributes.override_redirect = spec.overrideRedirect ? True : False;
        attributes.event_mask = spec.eventMask | StructureNotifyMask;
        const Window w = XCreateWindow(display_, root_, spec.rect.left, spec.rect.top, width, height, 0, CopyFromParent,
                                       InputOutput, CopyFromParent, CWBackPixmap | CWOverrideRedirect | CWEventMask,
                                       &attributes);
        windows_.push_back(w);

        XSizeHints hints{};
        hints.flags = USPosition | USSize;
        hints.x = spec.rect.left;
        hints.y = spec.rect.top;
        hints.width = spec.rect.width();
        hints.height = spec.rect.height();
        XSetWMNormalHints(display_, w, &hints);
        std::string instance = spec.instance, windowClass = spec.windowClass;
        XClassHint classHint{instance.data(), windowClass.data()};
        XSetClassHint(display_, w, &classHint);
        if (!spec.wmName.empty()) {
            XChangeProperty(display_, w, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(spec.wmName.data()),
                            static_cast<int>(spec.wmName.size()));
        }
        if (!spec.netName.empty()) {
            XChangeProperty(display_, w, XInternAtom(display_, "_NET_WM_NAME", False),
                            XInternAtom(display_, "UTF8_STRING", False), 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(spec.netName.data()),
                            static_cast<int>(spec.netName.size()));
        }
        if (spec.undecorated) {
            const long motif[5] = {2, 0, 0, 0, 0};  // flags: decorations given; decorations: none
            const Atom atom = XInternAtom(display_, "_MOTIF_WM_HINTS", False);
            XChangeProperty(display_, w, atom, atom, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(motif), 5);
        }
        XMapRaised(display_, w);
        XSync(display_, False);

        const bool managed = !spec.overrideRedirect && HaveWindowManager();
        const Atom extents = XInternAtom(display_, "_NET_FRAME_EXTENTS", False);
        const bool shown = WaitUntil([&] {
            XWindowAttributes a{};
            if (!XGetWindowAttributes(display_, w, &a) || a.map_state != IsViewable) return false;
            if (!managed) return true;
            const auto list = desktop_->TopLevelWindows();
            return std::find(list.begin(), list.end(), w) != list.end() &&
                   ReadLongs(w, extents, XA_CARDINAL).size() == 4;
        });
        EXPECT_TRUE(shown) << "window 0x" << std::hex << w << " was not shown";
        return w;
    }

    // The window's outer rectangle and client position found without
    // _NET_FRAME_EXTENTS: the top-level ancestor's geometry, and the sum of
    // the offsets down the parent chain.
    struct TreeGeometry {
        Rect outer;
        Point clientOffset;  // client (0, 0) in window coordinates
    };
    TreeGeometry FromTree(Window w) {
        Point offset{0, 0};
        Window current = w;
        for (int depth = 0; depth < 16; ++depth) {
            Window rootReturn = 0, parent = 0;
            Window* children = nullptr;
            unsigned count = 0;
            XQueryTree(display_, current, &rootReturn, &parent, &children, &count);
            if (children) XFree(children);
            Window geometryRoot = 0;
            int x = 0, y = 0;
            unsigned width = 0, height = 0, border = 0, depthBits = 0;
            XGetGeometry(display_, current, &geometryRoot, &x, &y, &width, &height, &border, &depthBits);
            if (parent == root_) {
                const auto b = static_cast<std::int32_t>(border);
                return {{x, y, x + static_cast<std::int32_t>(width) + 2 * b, y + static_cast<std::int32_t>(height) + 2 * b},
                        {offset.x + (current == w ? b : 0), offset.y + (current == w ? b : 0)}};
            }
            // Inside its parent: position plus its own border.
            offset.x += x + static_cast<std::int32_t>(border);
            offset.y += y + static_cast<std::int32_t>(border);
            current = parent;
        }
        ADD_FAILURE() << "no top-level ancestor";
        return {};
    }

    void Destroy(Window w) {
        XDestroyWindow(display_, w);
        std::erase(windows_, w);
        XSync(display_, False);
    }

    // The next event of `type` for `w`, waiting a bounded time.
    std::optional<XEvent> NextEvent(Window w, int type) {
        XEvent event{};
        const bool got = WaitUntil([&] { return XCheckTypedWindowEvent(display_, w, type, &event) == True; });
        if (!got) return std::nullopt;
        return event;
    }

    void Activate(Window w) {
        if (HaveWindowManager()) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = w;
            event.xclient.message_type = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
            event.xclient.format = 32;
            event.xclient.data.l[0] = 2;  // from a pager: obeyed without focus-stealing checks
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        } else {
            XSetInputFocus(display_, w, RevertToParent, CurrentTime);
        }
        XSync(display_, False);
    }

    Display* display_ = nullptr;
    Window root_ = 0;
    std::unique_ptr<X11Desktop> desktop_;
    unsigned long redMask_ = 0, greenMask_ = 0, blueMask_ = 0;
    Point startCursor_;
    std::vector<Window> windows_;
    std::vector<Pixmap> pixmaps_;
};

std::vector<WindowId>::difference_type IndexOf(const std::vector<WindowId>& list, Window w) {
    return std::find(list.begin(), list.end(), static_cast<WindowId>(w)) - list.begin();
}

// --- windows ---------------------------------------------------------------

TEST_F(X11Test, ListsTopLevelWindowsTopmostFirst) {
    WindowSpec spec;
    const Window a = MakeWindow(spec);
    spec.rect = {150, 150, 350, 300};
    const Window b = MakeWindow(spec);
    auto list = desktop_->TopLevelWindows();
    ASSERT_LT(IndexOf(list, a), static_cast<long>(list.size()));
    ASSERT_LT(IndexOf(list, b), static_cast<long>(list.size()));
    EXPECT_LT(IndexOf(list, b), IndexOf(list, a)) << "the later window is on top";

    XRaiseWindow(display_, a);
    XSync(display_, False);
    EXPECT_TRUE(WaitUntil([&] {
        list = desktop_->TopLevelWindows();
        return IndexOf(list, a) < IndexOf(list, b);
    })) << "the raised window comes first";
    EXPECT_TRUE(desktop_->IsWindow(a));
    EXPECT_TRUE(desktop_->IsVisible(a));
    EXPECT_FALSE(desktop_->IsMinimized(a));
}

TEST_F(X11Test, ReadsTitlesAsUtf8AndTheClassPart) {
    WindowSpec spec;
    spec.netName = "Runeblitz \xE2\x80\x93 in letter lark \xE2\x9C\x93";
    spec.wmName = "plain fallback";
    const Window modern = MakeWindow(spec);
    spec.netName.clear();
    spec.wmName = "Caf\xE9 #game";  // Latin-1
    spec.instance = "chromium";
    spec.windowClass = "Chromium";
    const Window legacy = MakeWindow(spec);

    EXPECT_EQ(desktop_->WindowTitle(modern), "Runeblitz \xE2\x80\x93 in letter lark \xE2\x9C\x93");
    EXPECT_EQ(desktop_->WindowTitle(legacy), "Caf\xC3\xA9 #game");
    EXPECT_EQ(desktop_->WindowClass(modern), "QuillrushProbe");
    EXPECT_EQ(desktop_->WindowInstance(modern), "quillrush-probe");
    EXPECT_EQ(desktop_->WindowClass(legacy), "Chromium");
    EXPECT_EQ(desktop_->WindowInstance(legacy), "chromium");
}

TEST_F(X11Test, ForegroundFollowsActivation) {
    WindowSpec spec;
    const Window a = MakeWindow(spec);
    spec.rect = {400, 100, 600, 250};
    const Window b = MakeWindow(spec);
    Activate(a);
    EXPECT_TRUE(WaitUntil([&] { return desktop_->ForegroundWindow() == a; }));
    Activate(b);
    EXPECT_TRUE(WaitUntil([&] { return desktop_->ForegroundWindow() == b; }));
}

TEST_F(X11Test, MinimisedWindowIsVisibleMinimisedAndNotCaptured) {
    if (!HaveWindowManager()) GTEST_SKIP() << "minimising needs a window manager";
    const Window w = MakeWindow({});
    ASSERT_TRUE(XIconifyWindow(display_, w, DefaultScreen(display_)));
    XSync(display_, False);
    ASSERT_TRUE(WaitUntil([&] { return desktop_->IsMinimized(w); }));
    EXPECT_TRUE(desktop_->IsVisible(w));
    ScreenImage picture;
    EXPECT_FALSE(desktop_->CaptureWindowRegion(w, {0, 0, 20, 10}, picture));
    EXPECT_EQ(picture.width(), 20);
    EXPECT_EQ(picture.height(), 10);

    XMapWindow(display_, w);
    XSync(display_, False);
    EXPECT_TRUE(WaitUntil([&] { return !desktop_->IsMinimized(w); }));
}

// --- rectangles ------------------------------------------------------------

TEST_F(X11Test, OverrideRedirectWindowHasNoFrame) {
    WindowSpec spec;
    spec.overrideRedirect = true;
    spec.rect = {123, 234, 323, 334};
    const Window w = MakeWindow(spec);
    EXPECT_EQ(desktop_->WindowRect(w), (Rect{123, 234, 323, 334}));
    EXPECT_EQ(desktop_->ClientOrigin(w), (Point{123, 234}));
    EXPECT_EQ(desktop_->ClientRect(w), (Rect{0, 0, 200, 100}));
}

struct FrameCase {
    const char* name;
    bool undecorated;
};
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class X11Frame : public X11Test, public ::testing::WithParamInterface<FrameCase> {};

// The outer rectangle is the window manager's frame, the client area sits
// where the window tree puts it, and a whole-window capture shows the
// client's pixels exactly there.
TEST_P(X11Frame, OuterRectangleIsTheFrame) {
    WindowSpec spec;
    spec.undecorated = GetParam().undecorated;
    spec.rect = {200, 300, 500, 500};
    const Window w = MakeWindow(spec);
    const TreeGeometry tree = FromTree(w);
    const auto outer = desktop_->WindowRect(w);
    const auto origin = desktop_->ClientOrigin(w);
    ASSERT_TRUE(outer && origin);
    EXPECT_EQ(*outer, tree.outer);
    EXPECT_EQ((Point{origin->x - outer->left, origin->y - outer->top}), tree.clientOffset);
    EXPECT_EQ(desktop_->ClientRect(w), (Rect{0, 0, 300, 200}));
    const bool framed = HaveWindowManager() && !GetParam().undecorated;
    if (framed) { EXPECT_GT(tree.clientOffset.y, 0) << "a decorated window has a title bar"; }

    ScreenImage picture;
    ASSERT_TRUE(desktop_->CaptureWindowRegion(w, {0, 0, outer->width(), outer->height()}, picture));
    const Point c = tree.clientOffset;
    EXPECT_EQ(At(picture, c.x, c.y), spec.pattern.background);
    EXPECT_EQ(At(picture, c.x + 299, c.y + 199), spec.pattern.background);
    if (c.x > 0 && c.y > 0) { EXPECT_NE(At(picture, c.x - 1, c.y - 1), spec.pattern.background); }
    if (c.y > 0) { EXPECT_NE(At(picture, c.x, c.y - 1), spec.pattern.background); }
}

INSTANTIATE_TEST_SUITE_P(Kinds, X11Frame,
                         ::testing::Values(FrameCase{"decorated", false}, FrameCase{"undecorated", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- capture ---------------------------------------------------------------

const Pattern kPattern{{200, 30, 40},
                       {{{10, 10, 60, 40}, {1, 2, 3}},
                        {{100, 60, 160, 120}, {250, 251, 252}},
                        {{55, 35, 110, 70}, {90, 180, 45}},
                        {{0, 0, 1, 1}, {0, 0, 255}},
                        {{159, 119, 160, 120}, {255, 0, 0}}}};

struct CaptureCase {
    const char* name;
    bool sharedMemory;
    Rect region;  // window coordinates
    CaptureSource source = CaptureSource::Screen;
};
void PrintTo(const CaptureCase& c, std::ostream* os) { *os << c.name; }

class X11Capture : public X11Test, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(X11Capture, EqualsWhatWasDrawn) {
    desktop_ = std::make_unique<X11Desktop>(Options{"", GetParam().sharedMemory, GetParam().source});
    EXPECT_EQ(desktop_->CapturesWindowsThemselves(), GetParam().source == CaptureSource::Window);
    WindowSpec spec;
    spec.overrideRedirect = true;
    spec.rect = {200, 150, 360, 270};
    spec.pattern = kPattern;
    const Window w = MakeWindow(spec);
    const Rect r = GetParam().region;
    ScreenImage picture;
    ASSERT_TRUE(desktop_->CaptureWindowRegion(w, r, picture));
    EXPECT_EQ(desktop_->UsingSharedMemory(), GetParam().sharedMemory);
    ASSERT_EQ(picture.width(), r.width());
    ASSERT_EQ(picture.height(), r.height());
    int wrong = 0;
    for (int y = 0; y < r.height(); ++y) {
        for (int x = 0; x < r.width(); ++x) {
            if (At(picture, x, y) != kPattern.At(r.left + x, r.top + y) && ++wrong <= 5) {
                ADD_FAILURE() << "pixel (" << r.left + x << ", " << r.top + y << ")";
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Regions, X11Capture,
                         ::testing::Values(CaptureCase{"whole_shm", true, {0, 0, 160, 120}},
                                           CaptureCase{"whole_plain", false, {0, 0, 160, 120}},
                                           CaptureCase{"part_shm", true, {5, 7, 135, 111}},
                                           CaptureCase{"part_plain", false, {5, 7, 135, 111}},
                                           CaptureCase{"one_pixel_shm", true, {159, 119, 160, 120}},
                                           CaptureCase{"window_whole_shm", true, {0, 0, 160, 120}, CaptureSource::Window},
                                           CaptureCase{"window_part_plain", false, {5, 7, 135, 111}, CaptureSource::Window},
                                           CaptureCase{"window_one_pixel_shm", true, {159, 119, 160, 120},
                                                       CaptureSource::Window}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(X11Test, PartsOffTheScreenAreBlack) {
    int screenWidth = DisplayWidth(display_, DefaultScreen(display_));
    int screenHeight = DisplayHeight(display_, DefaultScreen(display_));
    WindowSpec spec;
    spec.overrideRedirect = true;
    spec.rect = {-40, screenHeight - 50, 160, screenHeight + 50};  // off the left and the bottom
    spec.pattern = kPattern;
    spec.pattern.fills.push_back({{150, 0, 200, 100}, {7, 77, 177}});
    const Window w = MakeWindow(spec);
    ScreenImage picture;
    ASSERT_TRUE(desktop_->CaptureWindowRegion(w, {0, 0, 200, 100}, picture));
    ASSERT_EQ(picture.width(), 200);
    ASSERT_EQ(picture.height(), 100);
    int wrong = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            const int sx = spec.rect.left + x, sy = spec.rect.top + y;
            const bool onScreen = sx >= 0 && sx < screenWidth && sy >= 0 && sy < screenHeight;
            const Rgb expected = onScreen ? spec.pattern.At(x, y) : Rgb{0, 0, 0};
            if (At(picture, x, y) != expected && ++wrong <= 5) ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
        }
    }
    EXPECT_EQ(wrong, 0);

    // A region wholly off the screen is a black picture of its size.
    ASSERT_TRUE(desktop_->CaptureWindowRegion(w, {0, 60, 30, 100}, picture));
    EXPECT_EQ(picture.width(), 30);
    EXPECT_EQ(At(picture, 29, 39), (Rgb{0, 0, 0}));
}

// Read from the window itself, a region may reach past the window's edges and
// past the screen's (which the server refuses for a window): both parts are
// black, the rest is the window's pixels.
TEST_F(X11Test, WindowSourceIsBlackOutsideTheWindowAndTheScreen) {
    for (const bool shm : {true, false}) {
        SCOPED_TRACE(shm ? "shared memory" : "plain");
        desktop_ = std::make_unique<X11Desktop>(Options{"", shm, CaptureSource::Window});
        const int screenHeight = DisplayHeight(display_, DefaultScreen(display_));
        WindowSpec spec;
        spec.overrideRedirect = true;
        spec.rect = {-40, screenHeight - 50, 160, screenHeight + 50};
        spec.pattern = kPattern;
        const Window w = MakeWindow(spec);
        const Rect region{-10, -20, 190, 80};  // window coordinates: beyond the left and top edges too
        ScreenImage picture;
        ASSERT_TRUE(desktop_->CaptureWindowRegion(w, region, picture));
        int wrong = 0;
        for (int y = 0; y < region.height(); ++y) {
            for (int x = 0; x < region.width(); ++x) {
                const int wx = region.left + x, wy = region.top + y;
                const int sx = spec.rect.left + wx, sy = spec.rect.top + wy;
                const bool inWindow = wx >= 0 && wx < spec.rect.width() && wy >= 0 && wy < spec.rect.height();
                const bool onScreen = sx >= 0 && sy < screenHeight;
                const Rgb expected = inWindow && onScreen ? spec.pattern.At(wx, wy) : Rgb{0, 0, 0};
                if (At(picture, x, y) != expected && ++wrong <= 5) ADD_FAILURE() << "pixel (" << wx << ", " << wy << ")";
            }
        }
        EXPECT_EQ(wrong, 0);
        Destroy(w);
    }
}

// Capture buffers are kept between captures: smaller and equal ones reuse
// the buffer, and only a larger one than it holds makes a new one.
TEST_F(X11Test, CaptureBuffersAreKeptBetweenCaptures) {
    struct Kind {
        bool shm;
        CaptureSource source;
    };
    for (const Kind kind : {Kind{true, CaptureSource::Screen}, Kind{false, CaptureSource::Screen},
                            Kind{true, CaptureSource::Window}, Kind{false, CaptureSource::Window}}) {
        SCOPED_TRACE(std::string(kind.shm ? "shm " : "plain ") +
                     (kind.source == CaptureSource::Window ? "window" : "screen"));
        if (kind.source == CaptureSource::Screen && OnXwayland()) continue;
        desktop_ = std::make_unique<X11Desktop>(Options{"", kind.shm, kind.source});
        WindowSpec spec;
        spec.overrideRedirect = true;
        spec.rect = {10, 10, 1210, 1110};
        spec.pattern = kPattern;
        const Window w = MakeWindow(spec);
        ScreenImage picture;
        EXPECT_EQ(desktop_->CaptureBuffersAllocated(), 0);
        for (const Rect r : {Rect{0, 0, 160, 120}, Rect{0, 0, 960, 540}, Rect{5, 7, 135, 111}, Rect{0, 0, 960, 540}}) {
            ASSERT_TRUE(desktop_->CaptureWindowRegion(w, r, picture));
            EXPECT_EQ(At(picture, 10 - r.left, 10 - r.top), (Rgb{1, 2, 3}));
        }
        EXPECT_EQ(desktop_->CaptureBuffersAllocated(), 1);
        // 1200 x 1100 at four bytes a pixel outgrows the first buffer once.
        ASSERT_TRUE(desktop_->CaptureWindowRegion(w, {0, 0, 1200, 1100}, picture));
        ASSERT_TRUE(desktop_->CaptureWindowRegion(w, {0, 0, 1200, 1100}, picture));
        ASSERT_TRUE(desktop_->CaptureWindowRegion(w, {0, 0, 160, 120}, picture));
        EXPECT_EQ(At(picture, 150, 100), (Rgb{250, 251, 252}));
        EXPECT_EQ(desktop_->CaptureBuffersAllocated(), 2);
        Destroy(w);
    }
}

// Which source an automatic desktop picks follows what the root window
// holds: the screen under Xvfb or Xorg, the windows themselves under
// Xwayland, where the root has no picture.
TEST_F(X11Test, AutomaticSourceFollowsWhatTheRootHolds) {
    EXPECT_EQ(desktop_->CapturesWindowsThemselves(), OnXwayland());
    // Whatever was picked reads a window's pixels exactly.
    WindowSpec spec;
    spec.overrideRedirect = true;
    spec.rect = {300, 200, 460, 320};
    spec.pattern = kPattern;
    const Window w = MakeWindow(spec);
    ScreenImage picture;
    ASSERT_TRUE(WaitUntil([&] {
        return desktop_->CaptureWindowRegion(w, {0, 0, 160, 120}, picture) && At(picture, 0, 0) == Rgb{0, 0, 255};
    }));
    EXPECT_EQ(At(picture, 10, 10), (Rgb{1, 2, 3}));
    EXPECT_EQ(At(picture, 159, 119), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(picture, 60, 50), (Rgb{90, 180, 45}));
}

// --- frame extents -----------------------------------------------------------

struct ExtentsCase {
    const char* name;
    std::vector<long> net;  // _NET_FRAME_EXTENTS (left, right, top, bottom); none when empty
    std::vector<long> gtk;  // _GTK_FRAME_EXTENTS
    Rect outer;             // relative to the X window's top-left corner
    Rect client;            // likewise
};
void PrintTo(const ExtentsCase& c, std::ostream* os) { *os << c.name; }

class X11Extents : public X11Test, public ::testing::WithParamInterface<ExtentsCase> {};

// A window manager's frame lies around the window; a client-side shadow
// inside it is neither frame nor client area. The window is 300 x 200.
TEST_P(X11Extents, PlaceTheClientArea) {
    for (const CaptureSource source : {CaptureSource::Screen, CaptureSource::Window}) {
        SCOPED_TRACE(source == CaptureSource::Window ? "window" : "screen");
        if (source == CaptureSource::Screen && OnXwayland()) continue;
        desktop_ = std::make_unique<X11Desktop>(Options{"", true, source});
        WindowSpec spec;
        spec.overrideRedirect = true;  // no window manager sets or changes the properties
        spec.rect = {400, 300, 700, 500};
        spec.pattern = kPattern;
        const Window w = MakeWindow(spec);
        const auto set = [&](const char* name, const std::vector<long>& values) {
            if (values.empty()) return;
            XChangeProperty(display_, w, XInternAtom(display_, name, False), XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
        };
        set("_NET_FRAME_EXTENTS", GetParam().net);
        set("_GTK_FRAME_EXTENTS", GetParam().gtk);
        XSync(display_, False);
        const Rect& o = GetParam().outer;
        const Rect& c = GetParam().client;
        EXPECT_EQ(desktop_->WindowRect(w), (Rect{400 + o.left, 300 + o.top, 400 + o.right, 300 + o.bottom}));
        EXPECT_EQ(desktop_->ClientOrigin(w), (Point{400 + c.left, 300 + c.top}));
        EXPECT_EQ(desktop_->ClientRect(w), (Rect{0, 0, c.width(), c.height()}));
        // The client area's (0, 0) in window coordinates shows the X window's pixel there.
        ScreenImage picture;
        const Point at{c.left - o.left, c.top - o.top};
        ASSERT_TRUE(desktop_->CaptureWindowRegion(w, {at.x, at.y, at.x + 60, at.y + 50}, picture));
        for (const Point p : {Point{0, 0}, Point{59, 49}, Point{12, 30}}) {
            EXPECT_EQ(At(picture, p.x, p.y), kPattern.At(c.left + p.x, c.top + p.y)) << p.x << "," << p.y;
        }
        Destroy(w);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Properties, X11Extents,
    ::testing::Values(ExtentsCase{"none", {}, {}, {0, 0, 300, 200}, {0, 0, 300, 200}},
                      ExtentsCase{"net", {4, 5, 24, 6}, {}, {-4, -24, 305, 206}, {0, 0, 300, 200}},
                      ExtentsCase{"gtk_shadow", {}, {22, 22, 19, 25}, {22, 19, 278, 175}, {22, 19, 278, 175}},
                      // A window manager's frame is what the window manager says.
                      ExtentsCase{"both", {4, 5, 24, 6}, {22, 22, 19, 25}, {-4, -24, 305, 206}, {0, 0, 300, 200}},
                      ExtentsCase{"gtk_three_values", {}, {22, 22, 19}, {0, 0, 300, 200}, {0, 0, 300, 200}},
                      ExtentsCase{"gtk_negative", {}, {22, -22, 19, 25}, {0, 0, 300, 200}, {0, 0, 300, 200}},
                      ExtentsCase{"gtk_wider_than_the_window", {}, {150, 150, 0, 0}, {0, 0, 300, 200},
                                  {0, 0, 300, 200}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(X11Test, EmptyRegionIsRefused) {
    WindowSpec spec;
    spec.overrideRedirect = true;
    const Window w = MakeWindow(spec);
    ScreenImage picture;
    EXPECT_FALSE(desktop_->CaptureWindowRegion(w, {10, 10, 10, 20}, picture));
    EXPECT_TRUE(picture.Empty());
}

// --- vanishing windows -------------------------------------------------------

TEST_F(X11Test, DestroyedWindowGivesFailures) {
    WindowSpec spec;
    spec.netName = "short-lived";
    const Window w = MakeWindow(spec);
    ASSERT_EQ(desktop_->WindowTitle(w), "short-lived");
    Destroy(w);

    EXPECT_FALSE(desktop_->IsWindow(w));
    EXPECT_FALSE(desktop_->IsVisible(w));
    EXPECT_FALSE(desktop_->IsMinimized(w));
    EXPECT_EQ(desktop_->WindowTitle(w), "");
    EXPECT_EQ(desktop_->WindowClass(w), "");
    EXPECT_FALSE(desktop_->WindowRect(w).has_value());
    EXPECT_FALSE(desktop_->ClientRect(w).has_value());
    EXPECT_FALSE(desktop_->ClientOrigin(w).has_value());
    ScreenImage picture;
    EXPECT_FALSE(desktop_->CaptureWindowRegion(w, {0, 0, 10, 10}, picture));

    desktop_->SetCursorPos({77, 88});
    EXPECT_FALSE(ClickAt(*desktop_, w, 5, 5, false, true, 35));
    EXPECT_EQ(desktop_->CursorPos(), (Point{77, 88}));
    // The connection is still good.
    EXPECT_TRUE(desktop_->IsWindow(root_));
}

int errorsSeenByTheProgram = 0;
int CountingErrorHandler(Display*, XErrorEvent*) {
    ++errorsSeenByTheProgram;
    return 0;
}

// The program's own error handler (Qt has one) neither sees the desktop's
// errors nor loses its place.
TEST_F(X11Test, ErrorsStayInsideTheDesktopAndTheHandlerIsRestored) {
    const Window w = MakeWindow({});
    Destroy(w);
    errorsSeenByTheProgram = 0;
    const XErrorHandler before = XSetErrorHandler(&CountingErrorHandler);
    EXPECT_FALSE(desktop_->IsWindow(w));
    EXPECT_EQ(desktop_->WindowTitle(w), "");
    EXPECT_FALSE(desktop_->WindowRect(w).has_value());
    ScreenImage picture;
    EXPECT_FALSE(desktop_->CaptureWindowRegion(w, {0, 0, 8, 8}, picture));
    const XErrorHandler after = XSetErrorHandler(before);
    EXPECT_EQ(after, &CountingErrorHandler);
    EXPECT_EQ(errorsSeenByTheProgram, 0);
}

// The window goes away while the desktop is asking about it: every answer
// is either the true one or the failure value, and the program goes on.
TEST_F(X11Test, WindowDestroyedDuringCallsNeverEndsTheProgram) {
    WindowSpec spec;
    spec.overrideRedirect = true;
    spec.netName = "racing";
    spec.rect = {50, 50, 110, 90};
    for (int round = 0; round < 40; ++round) {
        const Window w = MakeWindow(spec);
        XDestroyWindow(display_, w);
        XFlush(display_);  // no wait: the server may handle it in the middle of the calls below
        std::erase(windows_, w);

        const std::string title = desktop_->WindowTitle(w);
        EXPECT_TRUE(title.empty() || title == "racing") << title;
        const auto outer = desktop_->WindowRect(w);
        if (outer) { EXPECT_EQ(*outer, (Rect{50, 50, 110, 90})); }
        ScreenImage picture;
        if (desktop_->CaptureWindowRegion(w, {0, 0, 60, 40}, picture)) { EXPECT_EQ(picture.width(), 60); }
        const std::string windowClass = desktop_->WindowClass(w);
        EXPECT_TRUE(windowClass.empty() || windowClass == "QuillrushProbe");

        XSync(display_, False);
        EXPECT_FALSE(desktop_->IsWindow(w));
        EXPECT_FALSE(desktop_->CaptureWindowRegion(w, {0, 0, 60, 40}, picture));
    }
    EXPECT_TRUE(desktop_->Unavailable().empty());
}

// --- input -------------------------------------------------------------------

TEST_F(X11Test, CursorGoesWhereItIsSent) {
    desktop_->SetCursorPos({321, 654});
    EXPECT_EQ(desktop_->CursorPos(), (Point{321, 654}));
    desktop_->SetCursorPos({0, 0});
    EXPECT_EQ(desktop_->CursorPos(), (Point{0, 0}));
}

TEST_F(X11Test, ClickLandsOnTheExactPixelAndTheCursorReturns) {
    WindowSpec spec;
    spec.overrideRedirect = true;
    spec.rect = {400, 300, 520, 390};
    spec.eventMask = ButtonPressMask | ButtonReleaseMask;
    const Window w = MakeWindow(spec);
    desktop_->SetCursorPos({10, 20});
    ASSERT_TRUE(ClickAt(*desktop_, w, 37, 41, false, true, 35));
    const auto press = NextEvent(w, ButtonPress);
    ASSERT_TRUE(press.has_value());
    EXPECT_EQ(press->xbutton.button, 1u);
    EXPECT_EQ(press->xbutton.x, 37);
    EXPECT_EQ(press->xbutton.y, 41);
    const auto release = NextEvent(w, ButtonRelease);
    ASSERT_TRUE(release.has_value());
    EXPECT_EQ(release->xbutton.button, 1u);
    EXPECT_EQ(desktop_->CursorPos(), (Point{10, 20}));
    EXPECT_FALSE(desktop_->PhysicalButtonDown(MouseButton::Left));
}

// In a decorated window the point a capture shows a pixel at is the point
// a click at the same window coordinates lands on.
TEST_F(X11Test, ClickHitsThePixelTheCaptureShowed) {
    WindowSpec spec;
    spec.rect = {500, 400, 700, 550};
    spec.pattern.fills.push_back({{25, 17, 26, 18}, {255, 0, 255}});
    spec.eventMask = ButtonPressMask;
    const Window w = MakeWindow(spec);
    const auto outer = desktop_->WindowRect(w);
    ASSERT_TRUE(outer.has_value());
    ScreenImage picture;
    ASSERT_TRUE(desktop_->CaptureWindowRegion(w, {0, 0, outer->width(), outer->height()}, picture));
    std::optional<Point> marker;
    for (int y = 0; y < picture.height() && !marker; ++y)
        for (int x = 0; x < picture.width() && !marker; ++x)
            if (At(picture, x, y) == Rgb{255, 0, 255}) marker = Point{x, y};
    ASSERT_TRUE(marker.has_value()) << "the marker pixel is not in the capture";

    ASSERT_TRUE(ClickAt(*desktop_, w, marker->x, marker->y, false, true, 35));
    const auto press = NextEvent(w, ButtonPress);
    ASSERT_TRUE(press.has_value());
    EXPECT_EQ(press->xbutton.x, 25);
    EXPECT_EQ(press->xbutton.y, 17);
}

// Sets a plain or swapped pointer mapping and puts back the one the test
// found, whatever happens in between. The server refuses a new mapping
// (MappingBusy) while a button is down, so both wait for the buttons to rise.
class PointerMappingGuard {
public:
    explicit PointerMappingGuard(Display* display) : display_(display) {
        count_ = XGetPointerMapping(display_, original_.data(), static_cast<int>(original_.size()));
    }
    ~PointerMappingGuard() {
        if (count_ > 0) {
            EXPECT_TRUE(Apply(original_)) << "the pointer mapping could not be restored";
        }
    }
    bool Set(bool swapped) {
        if (count_ < 3) return false;
        std::array<unsigned char, 256> map{};
        for (int i = 0; i < count_; ++i) map[i] = static_cast<unsigned char>(i + 1);
        if (swapped) std::swap(map[0], map[2]);
        return Apply(map);
    }

private:
    bool Apply(std::array<unsigned char, 256>& map) {
        return WaitUntil([&] { return XSetPointerMapping(display_, map.data(), count_) == MappingSuccess; });
    }
    Display* display_;
    std::array<unsigned char, 256> original_{};
    int count_ = 0;
};

struct ButtonCase {
    const char* name;
    bool swapped;
    unsigned physicalPressed;  // the user's finger, through the test's own XTest
    bool leftDown;             // physical left
    bool rightDown;            // physical right
    bool primaryHeld;
};
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class X11Buttons : public X11Test, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(X11Buttons, ReportPhysicalButtonsAndClickWithThePrimaryOne) {
    const ButtonCase& c = GetParam();
    PointerMappingGuard guard(display_);
    ASSERT_TRUE(guard.Set(c.swapped));
    EXPECT_EQ(desktop_->ButtonsSwapped(), c.swapped);

    WindowSpec spec;
    spec.overrideRedirect = true;
    spec.rect = {600, 600, 700, 700};
    spec.eventMask = ButtonPressMask | ButtonReleaseMask;
    const Window w = MakeWindow(spec);
    desktop_->SetCursorPos({650, 650});
    // The press below goes through the test's own connection: the desktop's
    // move must have reached the server first, or the press lands wherever
    // the pointer was (on the root window a window manager opens its menu).
    ASSERT_EQ(desktop_->CursorPos(), (Point{650, 650}));

    XTestFakeButtonEvent(display_, c.physicalPressed, True, CurrentTime);
    XSync(display_, False);
    EXPECT_EQ(desktop_->PhysicalButtonDown(MouseButton::Left), c.leftDown);
    EXPECT_EQ(desktop_->PhysicalButtonDown(MouseButton::Right), c.rightDown);
    EXPECT_EQ(desktop_->KeyDown(vk::LButton), c.leftDown);
    EXPECT_EQ(desktop_->KeyDown(vk::RButton), c.rightDown);
    EXPECT_EQ(PrimaryButtonHeld(*desktop_), c.primaryHeld);
    XTestFakeButtonEvent(display_, c.physicalPressed, False, CurrentTime);
    XSync(display_, False);
    EXPECT_FALSE(PrimaryButtonHeld(*desktop_));
    // Forget the test's own press, so the next one seen is the desktop's.
    XSync(display_, False);
    XEvent drained{};
    while (XCheckTypedWindowEvent(display_, w, ButtonPress, &drained) ||
           XCheckTypedWindowEvent(display_, w, ButtonRelease, &drained)) {
    }

    // The desktop's left button is the primary one whatever the mapping.
    desktop_->SendMouseButton(MouseButton::Left, true);
    desktop_->SendMouseButton(MouseButton::Left, false);
    const auto press = NextEvent(w, ButtonPress);
    ASSERT_TRUE(press.has_value());
    EXPECT_EQ(press->xbutton.button, 1u);
    const auto release = NextEvent(w, ButtonRelease);
    ASSERT_TRUE(release.has_value());
    EXPECT_EQ(release->xbutton.button, 1u);
}

INSTANTIATE_TEST_SUITE_P(Mappings, X11Buttons,
                         ::testing::Values(ButtonCase{"plain_left", false, 1, true, false, true},
                                           ButtonCase{"plain_right", false, 3, false, true, false},
                                           ButtonCase{"swapped_left", true, 1, true, false, false},
                                           ButtonCase{"swapped_right", true, 3, false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(X11Test, KeysAreSentAndReported) {
    WindowSpec spec;
    spec.overrideRedirect = true;
    spec.rect = {700, 100, 800, 200};
    spec.eventMask = KeyPressMask | KeyReleaseMask;
    const Window w = MakeWindow(spec);
    desktop_->SetCursorPos({750, 150});
    // Keys go to the focus, which the window manager may move meanwhile
    // (to another window when one of an earlier test goes away): a keyboard
    // grab keeps them on this window.
    ASSERT_TRUE(WaitUntil([&] {
        return XGrabKeyboard(display_, w, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    }));
    struct Ungrab {
        Display* display;
        ~Ungrab() {
            XUngrabKeyboard(display, CurrentTime);
            XSync(display, False);
        }
    } ungrab{display_};

    // The zoom-reset chord: Ctrl down, 0 down, 0 up, Ctrl up, with an
    // unknown key code in between that must send nothing.
    desktop_->SendKey(vk::Control, true);
    EXPECT_TRUE(desktop_->KeyDown(vk::Control));
    EXPECT_FALSE(desktop_->KeyDown(vk::Shift));
    desktop_->SendKey(0xFF, true);
    desktop_->SendKey(vk::Digit0, true);
    EXPECT_TRUE(desktop_->KeyDown(vk::Digit0));
    desktop_->SendKey(vk::Digit0, false);
    desktop_->SendKey(0xFF, false);
    desktop_->SendKey(vk::Control, false);
    EXPECT_FALSE(desktop_->KeyDown(vk::Control));
    EXPECT_FALSE(desktop_->KeyDown(vk::Digit0));

    const unsigned control = XKeysymToKeycode(display_, XK_Control_L);
    const unsigned zero = XKeysymToKeycode(display_, XK_0);
    const std::vector<std::pair<int, unsigned>> expected = {
        {KeyPress, control}, {KeyPress, zero}, {KeyRelease, zero}, {KeyRelease, control}};
    for (const auto& [type, keycode] : expected) {
        XEvent event{};
        ASSERT_TRUE(WaitUntil([&] { return XCheckWindowEvent(display_, w, KeyPressMask | KeyReleaseMask, &event); }));
        EXPECT_EQ(event.type, type);
        EXPECT_EQ(event.xkey.keycode, keycode);
    }
}

// A browser retitles its window when another tab comes to the front. While
// the desktop holds the server, such a change from another client waits, so
// the title read last before a press is the title at the press.
TEST_F(X11Test, HoldingTheServerKeepsOtherClientsChangesUntilReleased) {
    WindowSpec spec;
    spec.netName = "Runeblitz - game";
    const Window w = MakeWindow(spec);
    // Connected first: the server takes no new connection while it is held.
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const Atom netName = XInternAtom(other, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(other, "UTF8_STRING", False);
    ServerHold hold = desktop_->HoldServer();
    ASSERT_TRUE(hold.held());
    std::atomic<bool> sent{false}, applied{false};
    std::thread browser([&] {
        const std::string title = "Untitled - Chromium";
        XChangeProperty(other, w, netName, utf8, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                        static_cast<int>(title.size()));
        XFlush(other);
        sent = true;
        XSync(other, False);  // returns once the server took the change
        applied = true;
        XCloseDisplay(other);
    });
    struct Join {
        std::thread& thread;
        ServerHold& hold;
        ~Join() {
            hold.Release();
            thread.join();
        }
    } join{browser, hold};
    ASSERT_TRUE(WaitUntil([&] { return sent.load(); }));
    // Each read is a round trip the server answers while the other client's
    // request stays queued; without the hold one of them would see the change.
    for (int i = 0; i < 50; ++i) ASSERT_EQ(desktop_->WindowTitle(w), "Runeblitz - game") << i;
    EXPECT_FALSE(applied.load());
    hold.Release();
    EXPECT_TRUE(WaitUntil([&] { return applied.load() && desktop_->WindowTitle(w) == "Untitled - Chromium"; }));
}

// --- no usable server ----------------------------------------------------------

// Where a desktop reads the screen from a stream that lags, the server's own
// word on this process's windows tells of a move before any picture does.
TEST_F(X11Test, OwnWindowsWatchSeesThisProcessesWindowsChangeAndNoOtherOnes) {
    const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
    const auto setPid = [&](Window w, long pid) {
        XChangeProperty(display_, w, pidAtom, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&pid), 1);
        XSync(display_, False);
    };
    WindowSpec ownSpec;
    ownSpec.rect = {120, 120, 320, 260};
    const Window own = MakeWindow(ownSpec);
    WindowSpec otherSpec;
    otherSpec.rect = {500, 120, 700, 260};
    const Window other = MakeWindow(otherSpec);
    setPid(own, static_cast<long>(getpid()));
    setPid(other, static_cast<long>(getpid()) + 1);

    const auto watch = platform::x11::OwnWindowsWatch::Open();
    ASSERT_NE(watch, nullptr);
    EXPECT_FALSE(watch->Changed()) << "the first call only looks";
    EXPECT_FALSE(watch->Changed());

    const auto rootPosition = [&](Window w) {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display_, w, root_, 0, 0, &x, &y, &child);
        return std::pair{x, y};
    };
    // Another program's window moves: not ours, so nothing changed.
    const auto otherBefore = rootPosition(other);
    XMoveWindow(display_, other, 540, 160);
    XSync(display_, False);
    ASSERT_TRUE(WaitUntil([&] { return rootPosition(other) != otherBefore; }));
    EXPECT_FALSE(watch->Changed()) << "another process's window moved";

    // Ours moves (through its frame, where a window manager runs), then is unmapped.
    XMoveWindow(display_, own, 160, 170);
    XSync(display_, False);
    EXPECT_TRUE(WaitUntil([&] { return watch->Changed(); })) << "our window moved";
    EXPECT_FALSE(watch->Changed()) << "reported once";
    XUnmapWindow(display_, own);
    XSync(display_, False);
    EXPECT_TRUE(WaitUntil([&] { return watch->Changed(); })) << "our window was hidden";
}

TEST(X11DesktopWithoutServer, SaysWhyAndFailsQuietly) {
    std::string name;
    for (int n = 4711; n < 4800 && name.empty(); ++n) {
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) name = ":" + std::to_string(n);
    }
    ASSERT_FALSE(name.empty());
    X11Desktop desktop(Options{name, true});
    EXPECT_NE(desktop.Unavailable(), "");
    EXPECT_TRUE(desktop.TopLevelWindows().empty());
    EXPECT_FALSE(desktop.IsWindow(1));
    EXPECT_EQ(desktop.ForegroundWindow(), kNoWindow);
    EXPECT_FALSE(desktop.WindowRect(1).has_value());
    ScreenImage picture;
    EXPECT_FALSE(desktop.CaptureWindowRegion(1, {0, 0, 4, 4}, picture));
    desktop.SendKey(vk::Control, true);
    desktop.SendMouseButton(MouseButton::Left, true);
    desktop.SetCursorPos({1, 1});
    EXPECT_EQ(desktop.CursorPos(), (Point{0, 0}));
    EXPECT_FALSE(desktop.KeyDown(vk::Control));
    EXPECT_FALSE(desktop.ButtonsSwapped());
}

// Starts an Xvfb of its own and stops it by its pid, whatever the test does.
class PrivateXvfb {
public:
    PrivateXvfb() {
        for (int n = 151; n < 200 && pid_ <= 0; ++n) {
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            if (std::filesystem::exists(lock) || std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) continue;
            name_ = ":" + std::to_string(n);
            // -noreset: the probe below is the first client, and a server that
            // resets when it leaves would refuse the next connection for a moment.
            std::vector<std::string> args = {"Xvfb", name_, "-screen", "0", "320x240x24", "-nolisten", "tcp", "-noreset"};
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
            pid_t pid = 0;
            if (posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ) == 0) pid_ = pid;
            posix_spawn_file_actions_destroy(&actions);
            if (pid_ > 0 && !WaitUntil([&] { return Reachable(); })) Stop();
        }
    }
    ~PrivateXvfb() { Stop(); }
    bool running() const { return pid_ > 0; }
    const std::string& name() const { return name_; }
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    bool Reachable() {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {  // it died (display taken meanwhile)
            pid_ = -1;
            return true;
        }
        Display* d = XOpenDisplay(name_.c_str());
        if (!d) return false;
        XCloseDisplay(d);
        return true;
    }
    std::string name_;
    pid_t pid_ = -1;
};

// Xlib's default I/O error handler ends the process, and Qt ends the program
// anyway when its own connection breaks. Where the program installs a
// handler that returns, the desktop must take the loss as a failure value.
int ReturningIoErrorHandler(Display*) { return 0; }

class IoErrorHandlerGuard {
public:
    IoErrorHandlerGuard() : previous_(XSetIOErrorHandler(&ReturningIoErrorHandler)) {}
    ~IoErrorHandlerGuard() { XSetIOErrorHandler(previous_); }

private:
    XIOErrorHandler previous_;
};

TEST(X11DesktopServerGone, LossIsReportedNotFatal) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "DISPLAY is not set (the e2e harness provides one)";
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
    IoErrorHandlerGuard handler;
    PrivateXvfb server;
    ASSERT_TRUE(server.running()) << "could not start a private Xvfb";
    X11Desktop desktop(Options{server.name(), true});
    ASSERT_EQ(desktop.Unavailable(), "");
    desktop.SetCursorPos({30, 40});
    EXPECT_EQ(desktop.CursorPos(), (Point{30, 40}));

    server.Stop();
    // The first call to notice the closed connection reports the loss; none ends the process.
    EXPECT_TRUE(desktop.TopLevelWindows().empty());
    EXPECT_FALSE(desktop.IsWindow(1));
    ScreenImage picture;
    EXPECT_FALSE(desktop.CaptureWindowRegion(1, {0, 0, 4, 4}, picture));
    EXPECT_TRUE(desktop.ConnectionLost());
    EXPECT_NE(desktop.Unavailable(), "");
    desktop.SendMouseButton(MouseButton::Left, false);
    EXPECT_EQ(desktop.CursorPos(), (Point{0, 0}));
}

// Without a window manager there is no _NET_CLIENT_LIST_STACKING and no
// _NET_ACTIVE_WINDOW: the desktop walks the window tree and follows the
// input focus. A private server guarantees that nothing else is on it.
TEST(X11DesktopWithoutWindowManager, FallsBackToTheWindowTree) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "DISPLAY is not set (the e2e harness provides one)";
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
    PrivateXvfb server;
    ASSERT_TRUE(server.running()) << "could not start a private Xvfb";
    Display* d = XOpenDisplay(server.name().c_str());
    ASSERT_NE(d, nullptr);
    struct Closer {
        Display* d;
        ~Closer() { XCloseDisplay(d); }
    } closer{d};
    const Window root = DefaultRootWindow(d);
    const auto make = [&](int x, bool overrideRedirect) {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = overrideRedirect ? True : False;
        return XCreateWindow(d, root, x, 10, 40, 30, 0, CopyFromParent, InputOutput, CopyFromParent,
                             CWOverrideRedirect, &attributes);
    };
    const Window a = make(10, false);
    const Window b = make(60, false);
    const Window popup = make(110, true);   // not an application window
    const Window hidden = make(160, false);  // never mapped
    // What a window manager without EWMH leaves: a frame holding the client,
    // which carries WM_STATE.
    const Window frame = make(200, false);
    const Window client = XCreateSimpleWindow(d, frame, 2, 12, 30, 20, 0, 0, 0);
    const Atom wmState = XInternAtom(d, "WM_STATE", False);
    const long normal[2] = {1, 0};
    XChangeProperty(d, client, wmState, wmState, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(normal), 2);
    const Window inner = XCreateSimpleWindow(d, a, 1, 1, 5, 5, 0, 0, 0);
    for (const Window w : {a, b, popup, frame, client, inner}) XMapWindow(d, w);
    // weston's Xwayland support: the client two levels down, under a frame
    // and a window between them.
    const Window deepFrame = make(250, false);
    const Window between = XCreateSimpleWindow(d, deepFrame, 0, 0, 40, 30, 0, 0, 0);
    const Window deepClient = XCreateSimpleWindow(d, between, 1, 9, 30, 20, 0, 0, 0);
    XChangeProperty(d, deepClient, wmState, wmState, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(normal),
                    2);
    for (const Window w : {between, deepClient}) XMapWindow(d, w);
    XLowerWindow(d, deepFrame);
    XMapWindow(d, deepFrame);
    (void)hidden;
    XSync(d, False);

    X11Desktop desktop(Options{server.name(), true});
    ASSERT_EQ(desktop.Unavailable(), "");
    EXPECT_EQ(desktop.TopLevelWindows(), (std::vector<WindowId>{client, b, a, deepClient}));
    XRaiseWindow(d, a);
    XSync(d, False);
    EXPECT_EQ(desktop.TopLevelWindows(), (std::vector<WindowId>{a, client, b, deepClient}));
    EXPECT_EQ(desktop.WindowRect(deepClient), (Rect{251, 19, 281, 39}));

    // A manager that keeps only _NET_CLIENT_LIST (in the order it met its
    // windows): the tree's stacking orders the list, and a listed window the
    // walk does not find comes last.
    const Atom clientList = XInternAtom(d, "_NET_CLIENT_LIST", False);
    const long listed[3] = {static_cast<long>(b), static_cast<long>(hidden), static_cast<long>(a)};
    XChangeProperty(d, root, clientList, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(listed),
                    3);
    XSync(d, False);
    EXPECT_EQ(desktop.TopLevelWindows(), (std::vector<WindowId>{a, b, hidden}));
    XRaiseWindow(d, b);
    XSync(d, False);
    EXPECT_EQ(desktop.TopLevelWindows(), (std::vector<WindowId>{b, a, hidden}));
    XDeleteProperty(d, root, clientList);
    XSync(d, False);

    EXPECT_EQ(desktop.ForegroundWindow(), kNoWindow);  // the focus starts at the pointer root
    XSetInputFocus(d, b, RevertToParent, CurrentTime);
    XSync(d, False);
    EXPECT_EQ(desktop.ForegroundWindow(), b);
    XSetInputFocus(d, inner, RevertToParent, CurrentTime);  // a child: its top-level window counts
    XSync(d, False);
    EXPECT_EQ(desktop.ForegroundWindow(), a);
    XSetInputFocus(d, client, RevertToParent, CurrentTime);
    XSync(d, False);
    EXPECT_EQ(desktop.ForegroundWindow(), client);

    // No frame extents: the outer rectangle is the window itself.
    EXPECT_EQ(desktop.WindowRect(b), (Rect{60, 10, 100, 40}));
    EXPECT_EQ(desktop.WindowRect(client), (Rect{202, 22, 232, 42}));
}

}  // namespace
}  // namespace platform::x11
