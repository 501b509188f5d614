#include "platform/x11/x11_desktop.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

#include "platform/session.h"
#include "platform/virtual_keys.h"
#include "platform/x11/key_map.h"
#include "platform/x11/pixel_format.h"
#include "screen/screen_image.h"

// Xlib last: its macros (None, Bool, Status, ...) must not reach the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include "platform/x11/drawable_capture.h"
#include "platform/x11/player_watch.h"
#include "platform/x11/window_geometry.h"
#include "platform/x11/window_tree.h"
#include "platform/x11/x11_support.h"

namespace platform::x11 {
namespace {

enum AtomIndex {
    kClientListStacking,
    kClientList,
    kNetWmName,
    kUtf8String,
    kNetActiveWindow,
    kNetWmState,
    kNetWmStateHidden,
    kWmState,
    kNetFrameExtents,
    kCompoundText,
    kGtkFrameExtents,
    kAtomCount
};
constexpr std::array<const char*, kAtomCount> kAtomNames = {
    "_NET_CLIENT_LIST_STACKING", "_NET_CLIENT_LIST", "_NET_WM_NAME",          "UTF8_STRING",       "_NET_ACTIVE_WINDOW",
    "_NET_WM_STATE",             "_NET_WM_STATE_HIDDEN", "WM_STATE", "_NET_FRAME_EXTENTS", "COMPOUND_TEXT",
    "_GTK_FRAME_EXTENTS"};

Window ToX(WindowId id) { return static_cast<Window>(id); }

Rect Intersect(const Rect& a, const Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

}  // namespace

struct X11Desktop::Impl {
    Options options;
    DisplayPtr display;
    Window root = 0;
    int screen = 0;
    Visual* visual = nullptr;
    int depth = 0;
    std::string problem;
    bool lost = false;
    std::array<Atom, kAtomCount> atoms{};
    bool xwayland = false;        // the server is Xwayland: a Wayland session
    bool rootUnreadable = false;
    bool fromWindow = false;  // captures read the window's own pixels, not the root's
    std::unique_ptr<DrawableCapture> capture;
    // The player's hands, while auto-play runs.
    std::unique_ptr<PlayerWatch> playerWatch;  // made on the first watch
    bool watchingPlayer = false;
    std::optional<Point> pointerSeenAt;         // where the pointer was at the last look
    std::vector<Point> pointerPutAt;            // where this program put it since
    std::optional<std::uint32_t> lastPlayerInput;

    explicit Impl(Options o) : options(std::move(o)) {
        SessionFacts facts = SessionFactsFromEnvironment();
        if (!options.displayName.empty()) facts.display = options.displayName;
        display.reset(XOpenDisplay(options.displayName.empty() ? nullptr : options.displayName.c_str()));
        facts.displayOpened = display != nullptr;
        if (display) {
            int opcode = 0, event = 0, error = 0;
            facts.serverIsXwayland = XQueryExtension(display.get(), "XWAYLAND", &opcode, &event, &error);
            xwayland = facts.serverIsXwayland;  // from Xwayland 23.1 on
        }
        problem = SessionProblem(facts);
        if (!display) return;
        if (problem.empty()) {
            int event = 0, error = 0, major = 0, minor = 0;
            if (!XTestQueryExtension(display.get(), &event, &error, &major, &minor)) {
                problem = "The X server has no XTEST extension, so Quillrush cannot click in the game";
            }
        }
        // When the server goes away, Xlib calls the process-wide I/O error
        // handler and then this connection's exit handler. The default
        // handler exits by itself (as Qt does when its own connection
        // breaks); where the program installs one that returns, this
        // connection is marked lost instead of ending the process.
        XSetIOErrorExitHandler(display.get(), &Impl::OnConnectionLost, this);
        screen = DefaultScreen(display.get());
        root = RootWindow(display.get(), screen);
        visual = DefaultVisual(display.get(), screen);
        depth = DefaultDepth(display.get(), screen);
        std::array<char*, kAtomCount> names{};
        for (std::size_t i = 0; i < kAtomCount; ++i) names[i] = const_cast<char*>(kAtomNames[i]);
        XInternAtoms(display.get(), names.data(), kAtomCount, False, atoms.data());
        capture = std::make_unique<DrawableCapture>(display.get(), options.useSharedMemory);
        // Xwayland before 23.1 has no XWAYLAND extension; its root refusing
        // to be read tells the same.
        rootUnreadable = !RootReadable();
        xwayland = xwayland || rootUnreadable;
        fromWindow = ChooseWindowCapture();
    }

    ~Impl() {
        if (capture) capture->Release();  // detach before the connection closes
    }

    bool RootReadable() {
        Display* d = display.get();
        ErrorTrap trap(d);
        ImagePtr probe(XGetImage(d, root, 0, 0, 1, 1, AllPlanes, ZPixmap));
        return probe && !trap.Failed();
    }

    // Under Xwayland the root window holds no picture of the desktop (reading
    // it fails or gives zeros) while every window's own pixels are exact, so
    // windows are read themselves there, and wherever else the root refuses.
    bool ChooseWindowCapture() const {
        switch (options.capture) {
        case CaptureSource::Screen: return false;
        case CaptureSource::Window: return true;
        case CaptureSource::Automatic: break;
        }
        return xwayland || rootUnreadable;
    }

    FrameAtoms Frames() const { return {atoms[kNetFrameExtents], atoms[kGtkFrameExtents]}; }

    std::optional<Geometry> GeometryOf(Window window, const XWindowAttributes* attributes = nullptr) {
        Display* d = Usable();
        if (!d) return std::nullopt;
        return ReadGeometry(d, root, window, Frames(), attributes);
    }

    static void OnConnectionLost(Display*, void* self) { static_cast<Impl*>(self)->lost = true; }

    // The connection, or null when nothing may be asked of it.
    Display* Usable() const { return (!display || lost || !problem.empty()) ? nullptr : display.get(); }

    std::optional<XWindowAttributes> Attributes(Window window) {
        Display* d = Usable();
        if (!d || window == 0) return std::nullopt;
        ErrorTrap trap(d);
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(d, window, &attributes) || trap.errorCode() != 0) return std::nullopt;
        return attributes;
    }

    std::optional<long> WmState(Window window) {
        const auto state = ReadProperty(display.get(), window, atoms[kWmState], atoms[kWmState], 8);
        if (!state || state->Longs().empty()) return std::nullopt;
        return state->Longs()[0];
    }

    bool HasNetState(Window window, Atom flag) {
        const auto state = ReadProperty(display.get(), window, atoms[kNetWmState], XA_ATOM);
        if (!state) return false;
        const auto values = state->Longs();
        return std::find(values.begin(), values.end(), static_cast<long>(flag)) != values.end();
    }

    // Logical button numbers by physical button (index 0 is button 1).
    std::vector<unsigned char> PointerMapping() {
        Display* d = Usable();
        if (!d) return {};
        std::array<unsigned char, 256> map{};
        const int count = XGetPointerMapping(d, map.data(), static_cast<int>(map.size()));
        return {map.begin(), map.begin() + std::clamp(count, 0, static_cast<int>(map.size()))};
    }

    static unsigned int PhysicalNumber(MouseButton button) { return button == MouseButton::Left ? 1 : 3; }

    unsigned int PointerMask() {
        Display* d = Usable();
        if (!d) return 0;
        Window rootReturn = 0, child = 0;
        int rootX = 0, rootY = 0, winX = 0, winY = 0;
        unsigned int mask = 0;
        XQueryPointer(d, root, &rootReturn, &child, &rootX, &rootY, &winX, &winY, &mask);
        return mask;
    }
};

X11Desktop::X11Desktop(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {}

X11Desktop::~X11Desktop() = default;

std::string X11Desktop::Unavailable() {
    if (impl_->lost) return "The connection to the X display was lost, so the game cannot be read";
    return impl_->problem;
}

std::vector<WindowId> X11Desktop::TopLevelWindows() {
    Display* d = impl_->Usable();
    if (!d) return {};
    std::vector<WindowId> result;
    // The window manager's stacking list is bottom to top.
    if (const auto list = ReadProperty(d, impl_->root, impl_->atoms[kClientListStacking], XA_WINDOW, 1 << 20)) {
        const auto ids = list->Longs();
        result.reserve(ids.size());
        for (auto it = ids.rbegin(); it != ids.rend(); ++it) result.push_back(static_cast<WindowId>(*it));
        return result;
    }
    // Some compositors' X support (sway's) keeps only the plain list: its
    // windows in the order of the window tree.
    if (const auto list = ReadProperty(d, impl_->root, impl_->atoms[kClientList], XA_WINDOW, 1 << 20)) {
        for (const Window w : OrderByStacking(d, impl_->root, impl_->atoms[kWmState], list->Longs())) {
            result.push_back(static_cast<WindowId>(w));
        }
        return result;
    }
    for (const Window w : ClientsFromTree(d, impl_->root, impl_->atoms[kWmState])) {
        result.push_back(static_cast<WindowId>(w));
    }
    return result;
}

bool X11Desktop::IsWindow(WindowId window) { return impl_->Attributes(ToX(window)).has_value(); }

bool X11Desktop::IsVisible(WindowId window) {
    const auto attributes = impl_->Attributes(ToX(window));
    if (!attributes) return false;
    return attributes->map_state == IsViewable || IsMinimized(window);
}

bool X11Desktop::IsMinimized(WindowId window) {
    Display* d = impl_->Usable();
    if (!d || window == kNoWindow) return false;
    if (impl_->HasNetState(ToX(window), impl_->atoms[kNetWmStateHidden])) return true;
    const auto state = impl_->WmState(ToX(window));
    return state && *state == kIconicState;
}

std::string X11Desktop::WindowTitle(WindowId window) {
    Display* d = impl_->Usable();
    if (!d || window == kNoWindow) return {};
    const Window w = ToX(window);
    if (const auto name = ReadProperty(d, w, impl_->atoms[kNetWmName], impl_->atoms[kUtf8String])) {
        if (name->format == 8) return name->Bytes();
    }
    const auto name = ReadProperty(d, w, XA_WM_NAME);
    if (!name || name->format != 8) return {};
    if (name->type == XA_STRING) return Latin1ToUtf8(name->Bytes());
    if (name->type == impl_->atoms[kUtf8String]) return name->Bytes();
    if (name->type == impl_->atoms[kCompoundText]) {
        XTextProperty text{name->data.get(), name->type, name->format, name->count};
        char** list = nullptr;
        int count = 0;
        if (Xutf8TextPropertyToTextList(d, &text, &list, &count) >= Success && list) {
            std::string result = count > 0 && list[0] ? list[0] : "";
            XFreeStringList(list);
            return result;
        }
    }
    return name->Bytes();
}

// WM_CLASS as (instance, class); both empty when the window is gone.
static std::pair<std::string, std::string> ReadClassHint(Display* d, WindowId window) {
    if (!d || window == kNoWindow) return {};
    ErrorTrap trap(d);
    XClassHint hint{};
    if (!XGetClassHint(d, ToX(window), &hint)) return {};
    XPtr<char> name(hint.res_name), windowClass(hint.res_class);
    return {name ? name.get() : "", windowClass ? windowClass.get() : ""};
}

std::string X11Desktop::WindowClass(WindowId window) { return ReadClassHint(impl_->Usable(), window).second; }

std::string X11Desktop::WindowInstance(WindowId window) { return ReadClassHint(impl_->Usable(), window).first; }

WindowId X11Desktop::ForegroundWindow() {
    Display* d = impl_->Usable();
    if (!d) return kNoWindow;
    if (const auto active = ReadProperty(d, impl_->root, impl_->atoms[kNetActiveWindow], XA_WINDOW, 4)) {
        const auto ids = active->Longs();
        if (!ids.empty()) return static_cast<WindowId>(ids[0]);
    }
    // No EWMH window manager: the top-level window that holds the focus.
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    if (focus == None || focus == PointerRoot || focus == impl_->root) return kNoWindow;
    for (int depth = 0; depth < 64; ++depth) {
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        ErrorTrap trap(d);
        if (!XQueryTree(d, focus, &rootReturn, &parent, &children, &count)) return kNoWindow;
        XPtr<Window> owned(children);
        if (parent == impl_->root || parent == 0) {
            return static_cast<WindowId>(ClientInside(d, focus, impl_->atoms[kWmState]));
        }
        if (impl_->WmState(focus)) return static_cast<WindowId>(focus);
        focus = parent;
    }
    return kNoWindow;
}

std::optional<Rect> X11Desktop::WindowRect(WindowId window) {
    const auto g = impl_->GeometryOf(ToX(window));
    if (!g) return std::nullopt;
    return g->Outer();
}

std::optional<Rect> X11Desktop::ClientRect(WindowId window) {
    const auto g = impl_->GeometryOf(ToX(window));
    if (!g) return std::nullopt;
    return Rect{0, 0, g->width, g->height};
}

std::optional<Point> X11Desktop::ClientOrigin(WindowId window) {
    const auto g = impl_->GeometryOf(ToX(window));
    if (!g) return std::nullopt;
    return g->clientOrigin;
}

bool X11Desktop::CaptureWindowRegion(WindowId window, Rect r, quillrush::ScreenImage& out) {
    if (r.empty() || !out.Create(r.width(), r.height(), 24)) {
        out.Release();
        return false;
    }
    Display* d = impl_->Usable();
    if (!d) return false;
    const auto attributes = impl_->Attributes(ToX(window));
    // An unmapped (minimised) window has no pixels on the screen; what the
    // root shows where it was belongs to other windows.
    if (!attributes || attributes->map_state != IsViewable) return false;
    const auto g = impl_->GeometryOf(ToX(window), &*attributes);
    if (!g) return false;
    const Rect outer = g->Outer();
    const Rect wanted{outer.left + r.left, outer.top + r.top, outer.left + r.right, outer.top + r.bottom};

    // The root window's size now (it changes with the screen resolution).
    Window rootReturn = 0;
    int rootX = 0, rootY = 0;
    unsigned int rootWidth = 0, rootHeight = 0, rootBorder = 0, rootDepth = 0;
    if (!XGetGeometry(d, impl_->root, &rootReturn, &rootX, &rootY, &rootWidth, &rootHeight, &rootBorder, &rootDepth)) {
        return false;
    }
    Rect readable{0, 0, static_cast<std::int32_t>(rootWidth), static_cast<std::int32_t>(rootHeight)};
    // The X window itself on the screen (its shadow included).
    const Point windowOrigin{g->clientOrigin.x - g->inset.x, g->clientOrigin.y - g->inset.y};
    if (impl_->fromWindow) {
        // A window's own pixels end at its edges (and the server refuses a
        // rectangle that leaves the screen), so the frame and whatever lies
        // off the screen stay black.
        readable = Intersect(readable, Rect{windowOrigin.x, windowOrigin.y, windowOrigin.x + g->windowWidth,
                                            windowOrigin.y + g->windowHeight});
    }
    const Rect onScreen = Intersect(wanted, readable);
    // Outside what can be read is black, which the fresh picture already is.
    if (onScreen.empty()) return true;
    const int x = onScreen.left - wanted.left, y = onScreen.top - wanted.top;
    if (impl_->fromWindow) {
        const Source source{ToX(window), attributes->visual, attributes->depth};
        return impl_->capture->Grab(source, onScreen.left - windowOrigin.x, onScreen.top - windowOrigin.y,
                                    onScreen.width(), onScreen.height(), out, x, y);
    }
    const Source source{impl_->root, impl_->visual, impl_->depth};
    return impl_->capture->Grab(source, onScreen.left, onScreen.top, onScreen.width(), onScreen.height(), out, x, y);
}

void X11Desktop::SendKey(int virtualKey, bool down) {
    Display* d = impl_->Usable();
    if (!d) return;
    const auto keysyms = KeysymsFor(virtualKey);
    if (keysyms.empty()) return;
    const KeyCode code = XKeysymToKeycode(d, keysyms.front());
    if (code == 0) return;
    // The trap waits until the server has taken the event: a refusal is
    // caught here, and whatever comes next sees the key's new state.
    if (down && impl_->playerWatch) impl_->playerWatch->NoteOwnKeyPress();
    ErrorTrap trap(d);
    XTestFakeKeyEvent(d, code, down ? True : False, CurrentTime);
}

bool X11Desktop::SendMouseButton(MouseButton button, bool down) {
    Display* d = impl_->Usable();
    if (!d) return false;
    // XTest presses physical buttons and the server applies the pointer
    // mapping; find the physical button that yields the logical one wanted.
    const unsigned int logical = button == MouseButton::Left ? 1 : 3;
    unsigned int physical = logical;
    const auto map = impl_->PointerMapping();
    for (std::size_t i = 0; i < map.size(); ++i) {
        if (map[i] == logical) {
            physical = static_cast<unsigned int>(i + 1);
            break;
        }
    }
    if (down && impl_->playerWatch) impl_->playerWatch->NoteOwnButtonPress();
    ErrorTrap trap(d);
    return XTestFakeButtonEvent(d, physical, down ? True : False, CurrentTime) != 0;
}

Point X11Desktop::CursorPos() {
    Display* d = impl_->Usable();
    if (!d) return {};
    Window rootReturn = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned int mask = 0;
    XQueryPointer(d, impl_->root, &rootReturn, &child, &rootX, &rootY, &winX, &winY, &mask);
    return {rootX, rootY};
}

bool X11Desktop::SetCursorPos(Point screen) {
    Display* d = impl_->Usable();
    if (!d) return false;
    ErrorTrap trap(d);
    if (XTestFakeMotionEvent(d, impl_->screen, screen.x, screen.y, CurrentTime) == 0) return false;
    if (impl_->watchingPlayer) impl_->pointerPutAt.push_back(screen);
    return true;
}

void X11Desktop::WatchPlayer(bool on) {
    if (!impl_->Usable()) return;
    if (on && !impl_->playerWatch)
        impl_->playerWatch = std::make_unique<PlayerWatch>(impl_->options.displayName);
    if (impl_->playerWatch) impl_->playerWatch->Watch(on);
    impl_->watchingPlayer = on;
    impl_->lastPlayerInput.reset();
    impl_->pointerPutAt.clear();
    impl_->pointerSeenAt.reset();
    if (on) impl_->pointerSeenAt = CursorPos();
}

std::optional<std::uint32_t> X11Desktop::LastPlayerInput() {
    if (!impl_->watchingPlayer || !impl_->Usable()) return std::nullopt;
    bool seen = impl_->playerWatch && impl_->playerWatch->Poll();
    // A pointer that is neither where it was last seen nor where this
    // program has put it since was moved by someone else, whichever device
    // did it. (The server may apply a fake motion after answering the next
    // query, so every place put since counts, not only the last.)
    const Point now = CursorPos();
    const auto& put = impl_->pointerPutAt;
    const bool ours = (impl_->pointerSeenAt && now == *impl_->pointerSeenAt) ||
                      std::find(put.begin(), put.end(), now) != put.end();
    if (impl_->pointerSeenAt && !ours) seen = true;
    impl_->pointerSeenAt = now;
    // The last place put stays expected: its motion may still be on its way.
    if (put.size() > 1) impl_->pointerPutAt.erase(impl_->pointerPutAt.begin(), impl_->pointerPutAt.end() - 1);
    if (seen) impl_->lastPlayerInput = TickCount();
    return impl_->lastPlayerInput;
}

bool X11Desktop::ButtonsSwapped() {
    const auto map = impl_->PointerMapping();
    return map.size() >= 3 && map[0] == 3;
}

bool X11Desktop::PhysicalButtonDown(MouseButton button) {
    // The pointer's state mask holds logical buttons: look up the one this
    // physical button produces.
    const auto map = impl_->PointerMapping();
    const unsigned int physical = Impl::PhysicalNumber(button);
    if (map.size() < physical) return false;
    const unsigned int logical = map[physical - 1];
    if (logical < 1 || logical > 5) return false;
    const unsigned int masks[] = {Button1Mask, Button2Mask, Button3Mask, Button4Mask, Button5Mask};
    return (impl_->PointerMask() & masks[logical - 1]) != 0;
}

bool X11Desktop::KeyDown(int virtualKey) {
    if (virtualKey == vk::LButton) return PhysicalButtonDown(MouseButton::Left);
    if (virtualKey == vk::RButton) return PhysicalButtonDown(MouseButton::Right);
    Display* d = impl_->Usable();
    if (!d) return false;
    if (virtualKey == vk::MButton) {
        const auto map = impl_->PointerMapping();
        return map.size() >= 2 && map[1] == 2 && (impl_->PointerMask() & Button2Mask) != 0;
    }
    const auto keysyms = KeysymsFor(virtualKey);
    if (keysyms.empty()) return false;
    std::array<char, 32> keys{};
    XQueryKeymap(d, keys.data());
    for (const unsigned long keysym : keysyms) {
        const KeyCode code = XKeysymToKeycode(d, keysym);
        if (code != 0 && (static_cast<unsigned char>(keys[code / 8]) & (1u << (code % 8))) != 0) return true;
    }
    return false;
}

std::uint32_t X11Desktop::TickCount() {
    const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void X11Desktop::Sleep(int milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool X11Desktop::UsingSharedMemory() const { return impl_->capture && impl_->capture->UsingSharedMemory(); }

bool X11Desktop::CapturesWindowsThemselves() const { return impl_->fromWindow; }

int X11Desktop::CaptureBuffersAllocated() const { return impl_->capture ? impl_->capture->BuffersAllocated() : 0; }

ServerHold X11Desktop::HoldServer() {
    Display* d = impl_->Usable();
    if (!d) return {};
    XGrabServer(d);
    // Once the sync returns the grab holds, and whatever other clients sent
    // before it (a browser's new title) has been applied.
    XSync(d, False);
    return ServerHold([impl = impl_.get()] {
        if (Display* held = impl->Usable()) {
            XUngrabServer(held);
            XFlush(held);
        }
    });
}

std::string X11Desktop::OutOfReachNote() { return impl_->xwayland ? kWaylandBrowserAdvice : ""; }

std::optional<Rect> X11Desktop::ScreenRect() {
    Display* d = impl_->Usable();
    if (!d) return std::nullopt;
    // Asked each time: the root window follows the screen's resolution.
    Window rootReturn = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depthBits = 0;
    if (!XGetGeometry(d, impl_->root, &rootReturn, &x, &y, &width, &height, &border, &depthBits)) return std::nullopt;
    return Rect{0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
}

bool X11Desktop::WindowShownAt(WindowId window, Point screen) {
    Display* d = impl_->Usable();
    if (!d || window == kNoWindow) return false;
    // The server's own answer, in one request: the topmost mapped child of
    // the root at the point (a frame, or an unframed or override-redirect
    // window such as a menu).
    ErrorTrap trap(d);
    int x = 0, y = 0;
    Window top = 0;
    if (!XTranslateCoordinates(d, impl_->root, impl_->root, screen.x, screen.y, &x, &y, &top) ||
        trap.errorCode() != 0 || top == 0) {
        return false;
    }
    // The game window's own child of the root: its frame, or itself.
    Window w = ToX(window);
    for (int depth = 0; depth < 16; ++depth) {
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(d, w, &rootReturn, &parent, &children, &count) || trap.errorCode() != 0) return false;
        XPtr<Window> owned(children);
        if (parent == impl_->root) return w == top;
        if (parent == 0) return false;
        w = parent;
    }
    return false;
}

bool X11Desktop::ConnectionLost() const { return impl_->lost; }

}  // namespace platform::x11
