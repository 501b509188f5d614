#include "platform/wayland/sway/sway_desktop.h"

#include <linux/input-event-codes.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/wayland/sway/ipc_client.h"
#include "platform/wayland/sway/key_codes.h"
#include "platform/wayland/sway/sway_tree.h"
#include "platform/wayland/sway/wayland_session.h"
#include "platform/x11/pixel_format.h"
#include "screen/screen_image.h"

namespace platform::wayland {
namespace {

using Clock = std::chrono::steady_clock;
using sway::SwayTree;
using sway::SwayView;

// One tick of the locator asks many questions; they share one tree this
// young. The covering check before a click always asks sway afresh.
constexpr auto kTreeMaxAge = std::chrono::milliseconds(40);

constexpr std::uint32_t kShmArgb8888 = 0;
constexpr std::uint32_t kShmXrgb8888 = 1;
constexpr std::uint32_t kShmXbgr8888 = 0x34324258;  // 'XB24'
constexpr std::uint32_t kShmAbgr8888 = 0x34324241;  // 'AB24'

std::optional<x11::PixelFormat> FormatOf(std::uint32_t shmFormat) {
    // Little-endian 32-bit words, the alpha or padding byte on top.
    switch (shmFormat) {
    case kShmArgb8888:
    case kShmXrgb8888: return x11::PixelFormat{32, 0xFF0000, 0x00FF00, 0x0000FF, false};
    case kShmXbgr8888:
    case kShmAbgr8888: return x11::PixelFormat{32, 0x0000FF, 0x00FF00, 0xFF0000, false};
    default: return std::nullopt;
    }
}

bool Contains(const Rect& r, Point p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

Rect Intersect(const Rect& a, const Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

}  // namespace

struct SwayDesktop::Impl {
    sway::IpcClient ipc;
    sway::WaylandSession session;
    std::optional<SwayTree> tree;
    Clock::time_point treeTime{};
    std::optional<Point> cursor;  // where this program last put the pointer
    bool leftHeld = false;
    bool rightHeld = false;
    std::uint32_t modifiers = 0;
    bool parkPointer = true;

    explicit Impl(std::string path) : ipc(std::move(path)) {}

    const SwayTree* Tree(bool fresh = false) {
        const auto now = Clock::now();
        if (fresh || !tree || now - treeTime > kTreeMaxAge) {
            tree.reset();
            if (const auto json = ipc.Request(sway::IpcType::GetTree)) tree = SwayTree::Parse(*json);
            treeTime = now;
        }
        return tree ? &*tree : nullptr;
    }

    const SwayView* View(WindowId window, bool fresh = false) {
        const SwayTree* t = Tree(fresh);
        return t ? t->Find(static_cast<std::int64_t>(window)) : nullptr;
    }

    bool MoveTo(Point p) {
        const SwayTree* t = Tree();
        if (!t) return false;
        const Rect b = t->Bounds();
        if (b.empty()) return false;
        p.x = std::clamp(p.x, b.left, b.right - 1);
        p.y = std::clamp(p.y, b.top, b.bottom - 1);
        // The middle of the pixel in a frame of half pixels, so that the
        // compositor's division cannot round it into the pixel before.
        const auto half = [](std::int32_t offset) { return static_cast<std::uint32_t>(offset) * 2 + 1; };
        if (!session.MovePointer(half(p.x - b.left), half(p.y - b.top), static_cast<std::uint32_t>(b.width()) * 2,
                                 static_cast<std::uint32_t>(b.height()) * 2))
            return false;
        cursor = p;
        return true;
    }

    // Headless and software-cursor compositors draw the pointer into screen
    // copies: it goes to a corner of the desktop outside `region` first.
    void ParkPointerOutside(const Rect& region) {
        if (!parkPointer || (cursor && !Contains(region, *cursor))) return;
        const SwayTree* t = Tree();
        if (!t) return;
        const Rect b = t->Bounds();
        for (const Point corner : {Point{b.right - 1, b.bottom - 1}, Point{b.left, b.top}}) {
            if (!Contains(region, corner)) {
                MoveTo(corner);
                return;
            }
        }
    }
};

SwayDesktop::SwayDesktop(SwayOptions options) {
    if (options.socketPath.empty()) {
        const char* env = std::getenv("SWAYSOCK");
        options.socketPath = env ? env : "";
    }
    impl_ = std::make_unique<Impl>(std::move(options.socketPath));
    impl_->parkPointer = options.movePointerOffCaptures;
    if (options.movePointerOffCaptures && impl_->session.Problem().empty()) impl_->session.PrepareInput();
}

SwayDesktop::~SwayDesktop() {
    // Nothing stays pressed after the program ends.
    if (impl_->leftHeld) impl_->session.PointerButton(BTN_LEFT, false);
    if (impl_->rightHeld) impl_->session.PointerButton(BTN_RIGHT, false);
}

std::string SwayDesktop::Unavailable() {
    if (!impl_->Tree()) {
        const std::string why = impl_->ipc.LastError();
        return "The game cannot be read: sway does not answer on its IPC socket" + (why.empty() ? "" : " (" + why + ")");
    }
    return impl_->session.Problem();
}

std::vector<WindowId> SwayDesktop::TopLevelWindows() {
    std::vector<WindowId> windows;
    if (const SwayTree* t = impl_->Tree())
        for (const SwayView& view : t->Views()) windows.push_back(static_cast<WindowId>(view.id));
    return windows;
}

bool SwayDesktop::IsWindow(WindowId window) { return impl_->View(window) != nullptr; }

bool SwayDesktop::IsVisible(WindowId window) {
    // As on X11 a minimised window (here: put in the scratchpad) counts as
    // visible; a window on a workspace that is not shown does not.
    const SwayView* view = impl_->View(window);
    return view && (view->visible || view->scratchpad);
}

bool SwayDesktop::IsMinimized(WindowId window) {
    const SwayView* view = impl_->View(window);
    return view && view->scratchpad;
}

std::string SwayDesktop::WindowTitle(WindowId window) {
    const SwayView* view = impl_->View(window);
    return view ? view->title : std::string();
}

std::string SwayDesktop::WindowClass(WindowId window) {
    const SwayView* view = impl_->View(window);
    return view ? view->appClass : std::string();
}

WindowId SwayDesktop::ForegroundWindow() {
    const SwayTree* t = impl_->Tree();
    return t ? static_cast<WindowId>(t->FocusedView()) : kNoWindow;
}

std::optional<Rect> SwayDesktop::WindowRect(WindowId window) {
    const SwayView* view = impl_->View(window);
    if (!view) return std::nullopt;
    return view->outer;
}

std::optional<Rect> SwayDesktop::ClientRect(WindowId window) {
    const SwayView* view = impl_->View(window);
    if (!view) return std::nullopt;
    return Rect{0, 0, view->content.width(), view->content.height()};
}

std::optional<Point> SwayDesktop::ClientOrigin(WindowId window) {
    const SwayView* view = impl_->View(window);
    if (!view) return std::nullopt;
    return view->content.topLeft();
}

std::optional<Rect> SwayDesktop::ScreenRect() {
    const SwayTree* t = impl_->Tree();
    if (!t || t->Bounds().empty()) return std::nullopt;
    return t->Bounds();
}

bool SwayDesktop::WindowShownAt(WindowId window, Point screen) {
    const SwayTree* t = impl_->Tree(true);
    return t && t->ShownAt(static_cast<std::int64_t>(window), screen);
}

bool SwayDesktop::CaptureWindowRegion(WindowId window, Rect r, quillrush::ScreenImage& out) {
    if (r.empty() || !out.Create(r.width(), r.height(), 24)) return false;
    const SwayView* found = impl_->View(window);
    if (!found || found->scratchpad || !found->visible) return false;
    const Rect outer = found->outer;
    const std::vector<sway::SwayOutput> outputs = impl_->tree->Outputs();
    const Rect onScreen{r.left + outer.left, r.top + outer.top, r.right + outer.left, r.bottom + outer.top};
    impl_->ParkPointerOutside(onScreen);

    // On failure the picture is black again, whatever was copied before.
    const auto fail = [&] {
        out.Create(r.width(), r.height(), 24);
        return false;
    };
    bool any = false;
    for (const sway::SwayOutput& output : outputs) {
        const Rect part = Intersect(onScreen, output.rect);
        if (part.empty()) continue;
        sway::CapturedFrame frame;
        if (!impl_->session.Capture(output.name, part.left - output.rect.left, part.top - output.rect.top,
                                    part.width(), part.height(), frame))
            return fail();
        // A scaled output copies more pixels than logical ones: not what the
        // board's templates are drawn for.
        const auto format = FormatOf(frame.format);
        if (!format || frame.width != part.width() || frame.height != part.height()) return fail();
        const int x = part.left - onScreen.left, y = part.top - onScreen.top;
        if (!frame.yInverted) {
            if (!x11::CopyPixels(frame.pixels, frame.stride, frame.width, frame.height, *format, out, x, y))
                return fail();
        } else {
            for (int row = 0; row < frame.height; ++row) {
                const unsigned char* line = frame.pixels + static_cast<std::size_t>(frame.height - 1 - row) *
                                                               static_cast<std::size_t>(frame.stride);
                if (!x11::CopyPixels(line, frame.stride, frame.width, 1, *format, out, x, y + row)) return fail();
            }
        }
        any = true;
    }
    return any;
}

void SwayDesktop::SendKey(int virtualKey, bool down) {
    const std::uint32_t code = sway::KeyCodeFor(virtualKey);
    if (code == 0) return;
    const std::uint32_t mask = sway::ModifierMaskFor(virtualKey);
    impl_->modifiers = down ? (impl_->modifiers | mask) : (impl_->modifiers & ~mask);
    impl_->session.Key(code, down, impl_->modifiers);
}

bool SwayDesktop::SendMouseButton(MouseButton button, bool down) {
    bool& held = button == MouseButton::Left ? impl_->leftHeld : impl_->rightHeld;
    // A release of a button this pointer does not hold would go to whatever
    // lies under the pointer; a press where the program never put the
    // pointer would too. Neither is sent.
    if (!down && !held) return true;
    if (down && !impl_->cursor) return false;
    if (!impl_->session.PointerButton(button == MouseButton::Left ? BTN_LEFT : BTN_RIGHT, down)) return false;
    held = down;
    return true;
}

Point SwayDesktop::CursorPos() {
    if (impl_->cursor) return *impl_->cursor;
    // Never moved by this program: the pointer's place is not for a Wayland
    // client to know. The parking corner is where it goes back to.
    const SwayTree* t = impl_->Tree();
    if (!t || t->Bounds().empty()) return {};
    return {t->Bounds().right - 1, t->Bounds().bottom - 1};
}

bool SwayDesktop::SetCursorPos(Point screen) { return impl_->MoveTo(screen); }

// Wayland tells a client nothing of other devices: the buttons' order is
// applied by the compositor to physical pointers (not to this virtual one),
// and no held button or key can be seen.
bool SwayDesktop::ButtonsSwapped() { return false; }
bool SwayDesktop::PhysicalButtonDown(MouseButton) { return false; }
bool SwayDesktop::KeyDown(int) { return false; }

std::uint32_t SwayDesktop::TickCount() {
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
}

void SwayDesktop::Sleep(int milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int SwayDesktop::CaptureBuffersMade() const { return impl_->session.BuffersMade(); }

}  // namespace platform::wayland
