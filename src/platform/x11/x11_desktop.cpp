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
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "platform/x11/x11_support.h"

namespace platform::x11 {
namespace {

constexpr long kIconicState = 3;  // WM_STATE values (ICCCM 4.1.3.1)
constexpr long kNormalState = 1;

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
    kAtomCount
};
constexpr std::array<const char*, kAtomCount> kAtomNames = {
    "_NET_CLIENT_LIST_STACKING", "_NET_CLIENT_LIST", "_NET_WM_NAME",          "UTF8_STRING",       "_NET_ACTIVE_WINDOW",
    "_NET_WM_STATE",             "_NET_WM_STATE_HIDDEN", "WM_STATE", "_NET_FRAME_EXTENTS", "COMPOUND_TEXT"};

Window ToX(WindowId id) { return static_cast<Window>(id); }

// Where a window sits: the client area on the screen and what surrounds it.
struct Geometry {
    Point clientOrigin;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0;

    Rect Outer() const {
        return {clientOrigin.x - frameLeft, clientOrigin.y - frameTop, clientOrigin.x + width + frameRight,
                clientOrigin.y + height + frameBottom};
    }
};

// A shared-memory segment the server writes captures into. Kept between
// captures and grown when a larger one comes, so a capture costs no
// allocation. The segment is marked for removal as soon as the server has
// attached it: it disappears with this process even after a crash.
class SharedSegment {
public:
    SharedSegment(Display* display, std::size_t bytes) : display_(display) {
        info_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (info_.shmid < 0) return;
        void* address = shmat(info_.shmid, nullptr, 0);
        if (address == reinterpret_cast<void*>(-1)) {
            shmctl(info_.shmid, IPC_RMID, nullptr);
            info_.shmid = -1;
            return;
        }
        info_.shmaddr = static_cast<char*>(address);
        info_.readOnly = False;
        {
            ErrorTrap trap(display_);
            attached_ = XShmAttach(display_, &info_) && !trap.Failed();
        }
        shmctl(info_.shmid, IPC_RMID, nullptr);
        if (attached_) capacity_ = bytes;
    }
    ~SharedSegment() {
        if (attached_) {
            ErrorTrap trap(display_);
            XShmDetach(display_, &info_);
        }
        if (info_.shmaddr) shmdt(info_.shmaddr);
    }
    SharedSegment(const SharedSegment&) = delete;
    SharedSegment& operator=(const SharedSegment&) = delete;

    bool usable() const { return attached_; }
    std::size_t capacity() const { return capacity_; }
    XShmSegmentInfo* info() { return &info_; }

private:
    Display* display_;
    XShmSegmentInfo info_{};
    bool attached_ = false;
    std::size_t capacity_ = 0;
};

// An XImage header over the shared segment; destroying it frees the header only.
struct ShmImageDestroyer {
    void operator()(XImage* image) const {
        if (image) XDestroyImage(image);
    }
};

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
    bool shmAllowed = false;  // MIT-SHM is wanted and offered, and no attach has failed yet
    std::unique_ptr<SharedSegment> segment;

    explicit Impl(Options o) : options(std::move(o)) {
        SessionFacts facts = SessionFactsFromEnvironment();
        if (!options.displayName.empty()) facts.display = options.displayName;
        display.reset(XOpenDisplay(options.displayName.empty() ? nullptr : options.displayName.c_str()));
        facts.displayOpened = display != nullptr;
        if (display) {
            int opcode = 0, event = 0, error = 0;
            facts.serverIsXwayland = XQueryExtension(display.get(), "XWAYLAND", &opcode, &event, &error);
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
        shmAllowed = options.useSharedMemory && XShmQueryExtension(display.get());
    }

    ~Impl() {
        segment.reset();  // detach before the connection closes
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

    // The managed client inside a top-level window: itself when it carries
    // WM_STATE, else a child that does (a frame of a window manager without
    // EWMH). Without any window manager nothing carries WM_STATE, and a shown
    // application window is taken as it is.
    Window ClientOf(Window toplevel, const XWindowAttributes& attributes) {
        if (WmState(toplevel)) return toplevel;
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        {
            ErrorTrap trap(display.get());
            if (!XQueryTree(display.get(), toplevel, &rootReturn, &parent, &children, &count)) count = 0;
        }
        XPtr<Window> owned(children);
        for (unsigned int i = count; i-- > 0;) {
            if (WmState(children[i])) return children[i];
        }
        if (!attributes.override_redirect && attributes.map_state == IsViewable && attributes.c_class == InputOutput) {
            return toplevel;
        }
        return 0;
    }

    std::vector<WindowId> TopLevelFromTree() {
        Display* d = display.get();
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        {
            ErrorTrap trap(d);
            if (!XQueryTree(d, root, &rootReturn, &parent, &children, &count)) count = 0;
        }
        XPtr<Window> owned(children);
        std::vector<WindowId> result;
        for (unsigned int i = count; i-- > 0;) {  // the tree lists bottom to top
            const auto attributes = Attributes(children[i]);
            if (!attributes) continue;  // gone meanwhile
            const Window client = ClientOf(children[i], *attributes);
            if (client == 0) continue;
            const auto state = WmState(client);
            if (state && *state != kNormalState && *state != kIconicState) continue;  // withdrawn
            result.push_back(client);
        }
        return result;
    }

    // The window's place; `attributes` saves a round trip when the caller has them.
    std::optional<Geometry> ReadGeometry(Window window, const XWindowAttributes* attributes = nullptr) {
        Display* d = Usable();
        if (!d || window == 0) return std::nullopt;
        Geometry g;
        std::int32_t border = 0;
        ErrorTrap trap(d);
        if (attributes) {
            g.width = attributes->width;
            g.height = attributes->height;
            border = attributes->border_width;
        } else {
            Window rootReturn = 0;
            int x = 0, y = 0;
            unsigned int width = 0, height = 0, borderWidth = 0, depthBits = 0;
            if (!XGetGeometry(d, window, &rootReturn, &x, &y, &width, &height, &borderWidth, &depthBits) ||
                trap.errorCode() != 0) {
                return std::nullopt;
            }
            g.width = static_cast<std::int32_t>(width);
            g.height = static_cast<std::int32_t>(height);
            border = static_cast<std::int32_t>(borderWidth);
        }
        int x = 0, y = 0;
        Window child = 0;
        if (!XTranslateCoordinates(d, window, root, 0, 0, &x, &y, &child) || trap.errorCode() != 0) {
            return std::nullopt;
        }
        g.clientOrigin = {x, y};
        // The window's own X border belongs to its outer rectangle as well.
        g.frameLeft = g.frameTop = g.frameRight = g.frameBottom = border;
        if (const auto extents = ReadProperty(d, window, atoms[kNetFrameExtents], XA_CARDINAL, 16)) {
            const auto values = extents->Longs();
            if (values.size() == 4) {  // left, right, top, bottom
                g.frameLeft += static_cast<std::int32_t>(values[0]);
                g.frameRight += static_cast<std::int32_t>(values[1]);
                g.frameTop += static_cast<std::int32_t>(values[2]);
                g.frameBottom += static_cast<std::int32_t>(values[3]);
            }
        }
        return g;
    }

    // Grabs the screen rectangle `r` (inside the screen) from the root window.
    bool GrabRoot(const Rect& r, quillrush::ScreenImage& out, int x, int y) {
        Display* d = display.get();
        const auto width = static_cast<unsigned int>(r.width());
        const auto height = static_cast<unsigned int>(r.height());
        if (shmAllowed) {
            std::unique_ptr<XImage, ShmImageDestroyer> image(
                XShmCreateImage(d, visual, static_cast<unsigned int>(depth), ZPixmap, nullptr, nullptr, width, height));
            if (image) {
                const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * height;
                if (!segment || segment->capacity() < bytes) {
                    segment.reset();
                    // Room for the next few larger captures too.
                    segment = std::make_unique<SharedSegment>(d, std::max(bytes, std::size_t{1} << 22));
                    if (!segment->usable()) {
                        // A remote server or a separate IPC namespace: plain requests from now on.
                        segment.reset();
                        shmAllowed = false;
                    }
                }
                if (segment) {
                    image->data = segment->info()->shmaddr;
                    image->obdata = reinterpret_cast<char*>(segment->info());
                    ErrorTrap trap(d);
                    const bool ok = XShmGetImage(d, root, image.get(), r.left, r.top, AllPlanes) && !trap.Failed();
                    if (ok) return Convert(*image, out, x, y);
                    return false;
                }
            }
        }
        ErrorTrap trap(d);
        ImagePtr image(XGetImage(d, root, r.left, r.top, width, height, AllPlanes, ZPixmap));
        if (!image || trap.Failed()) return false;
        return Convert(*image, out, x, y);
    }

    static bool Convert(const XImage& image, quillrush::ScreenImage& out, int x, int y) {
        PixelFormat format;
        format.bitsPerPixel = image.bits_per_pixel;
        format.redMask = static_cast<std::uint32_t>(image.red_mask);
        format.greenMask = static_cast<std::uint32_t>(image.green_mask);
        format.blueMask = static_cast<std::uint32_t>(image.blue_mask);
        format.mostSignificantByteFirst = image.byte_order == MSBFirst;
        return CopyPixels(reinterpret_cast<const unsigned char*>(image.data), image.bytes_per_line, image.width,
                          image.height, format, out, x, y);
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
    // The window manager's list is bottom to top.
    if (const auto list = ReadProperty(d, impl_->root, impl_->atoms[kClientListStacking], XA_WINDOW, 1 << 20)) {
        const auto ids = list->Longs();
        std::vector<WindowId> result;
        result.reserve(ids.size());
        for (auto it = ids.rbegin(); it != ids.rend(); ++it) result.push_back(static_cast<WindowId>(*it));
        return result;
    }
    return impl_->TopLevelFromTree();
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
            const auto attributes = impl_->Attributes(focus);
            if (!attributes) return kNoWindow;
            return static_cast<WindowId>(impl_->ClientOf(focus, *attributes));
        }
        if (impl_->WmState(focus)) return static_cast<WindowId>(focus);
        focus = parent;
    }
    return kNoWindow;
}

std::optional<Rect> X11Desktop::WindowRect(WindowId window) {
    const auto g = impl_->ReadGeometry(ToX(window));
    if (!g) return std::nullopt;
    return g->Outer();
}

std::optional<Rect> X11Desktop::ClientRect(WindowId window) {
    const auto attributes = impl_->Attributes(ToX(window));
    if (!attributes) return std::nullopt;
    return Rect{0, 0, attributes->width, attributes->height};
}

std::optional<Point> X11Desktop::ClientOrigin(WindowId window) {
    const auto g = impl_->ReadGeometry(ToX(window));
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
    const auto g = impl_->ReadGeometry(ToX(window), &*attributes);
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
    const Rect onScreen{std::max(wanted.left, 0), std::max(wanted.top, 0),
                        std::min(wanted.right, static_cast<std::int32_t>(rootWidth)),
                        std::min(wanted.bottom, static_cast<std::int32_t>(rootHeight))};
    // Off the screen is black, which the fresh picture already is.
    if (onScreen.empty()) return true;
    return impl_->GrabRoot(onScreen, out, onScreen.left - wanted.left, onScreen.top - wanted.top);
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
    ErrorTrap trap(d);
    XTestFakeKeyEvent(d, code, down ? True : False, CurrentTime);
}

void X11Desktop::SendMouseButton(MouseButton button, bool down) {
    Display* d = impl_->Usable();
    if (!d) return;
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
    ErrorTrap trap(d);
    XTestFakeButtonEvent(d, physical, down ? True : False, CurrentTime);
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

void X11Desktop::SetCursorPos(Point screen) {
    Display* d = impl_->Usable();
    if (!d) return;
    ErrorTrap trap(d);
    XTestFakeMotionEvent(d, impl_->screen, screen.x, screen.y, CurrentTime);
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

bool X11Desktop::UsingSharedMemory() const { return impl_->shmAllowed; }

bool X11Desktop::ConnectionLost() const { return impl_->lost; }

}  // namespace platform::x11
