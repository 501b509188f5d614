#include "platform/wayland/sway/sway_desktop.h"

#include <linux/input-event-codes.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <unistd.h>

#include "platform/wayland/sway/ipc_client.h"
#include "platform/wayland/sway/key_codes.h"
#include "platform/wayland/sway/output_pixels.h"
#include "platform/wayland/sway/sway_tree.h"
#include "platform/wayland/sway/wayland_session.h"
#include "platform/x11/pixel_format.h"
#include "screen/screen_image.h"

namespace platform::wayland {
namespace {

using Clock = std::chrono::steady_clock;
using sway::OutputPixels;
using sway::PointerSpot;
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

Rect Intersect(const Rect& a, const Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

OutputPixels PixelsOf(const SwayTree& tree) {
    std::vector<sway::ScaledOutput> outputs;
    for (const sway::SwayOutput& o : tree.Outputs()) outputs.push_back({o.name, o.rect, o.scale});
    return OutputPixels(std::move(outputs));
}

std::string ScaleText(double scale) {
    std::string text = std::to_string(scale);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

struct SwayDesktop::Impl {
    sway::IpcClient ipc;
    sway::WaylandSession session;
    std::optional<SwayTree> tree;
    OutputPixels pixels;  // the tree's outputs in their own pixels
    Clock::time_point treeTime{};
    std::optional<Point> cursor;  // the pixel where this program last put the pointer
    std::string readingProblem;   // why the last copy failed, when known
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
            pixels = tree ? PixelsOf(*tree) : OutputPixels();
            treeTime = now;
        }
        return tree ? &*tree : nullptr;
    }

    const SwayView* View(WindowId window, bool fresh = false) {
        const SwayTree* t = Tree(fresh);
        return t ? t->Find(static_cast<std::int64_t>(window)) : nullptr;
    }

    // A view's logical rectangle in desktop pixels, through the output it
    // is on (a view put away in the scratchpad: the output its middle is on).
    std::optional<Rect> InPixels(const SwayView& view, const Rect& logical) {
        std::string output = view.output;
        if (output.empty() || !pixels.Find(output)) {
            const Point middle{logical.left + logical.width() / 2, logical.top + logical.height() / 2};
            for (const sway::ScaledOutput& o : pixels.Outputs())
                if (o.logical.Contains(middle)) output = o.name;
        }
        return pixels.ToPixels(output, logical);
    }

    // The pointer to a place of the layout. The compositor maps the virtual
    // pointer's frame onto the whole layout, in steps fine enough for the
    // middle of any pixel at any scale.
    bool MoveSpot(PointerSpot spot) {
        const Rect logical = pixels.LogicalBounds();
        const std::optional<Point> pixel = pixels.PixelAt(spot);
        if (logical.empty() || !pixel || spot.x < 0 || spot.y < 0) return false;
        constexpr std::int64_t kHalf = sway::kPointerSteps / 2;
        if (!session.MovePointer(static_cast<std::uint32_t>(spot.x), static_cast<std::uint32_t>(spot.y),
                                 static_cast<std::uint32_t>(logical.width() * sway::kPointerSteps),
                                 static_cast<std::uint32_t>(logical.height() * sway::kPointerSteps),
                                 static_cast<std::uint32_t>(kHalf)))
            return false;
        cursor = *pixel;
        return true;
    }

    // The pointer to the middle of a desktop pixel. A pixel whose place
    // cannot be checked (it maps back to another pixel, or lies on no
    // output) is refused, and the pointer then counts as nowhere: no
    // button goes out until it is placed again.
    bool MoveTo(Point p) {
        if (!Tree()) return false;
        const Rect b = pixels.PixelBounds();
        if (b.empty()) return false;
        p.x = std::clamp(p.x, b.left, b.right - 1);
        p.y = std::clamp(p.y, b.top, b.bottom - 1);
        const std::optional<PointerSpot> spot = pixels.PointerSpotFor(p);
        if (!spot || !MoveSpot(*spot)) {
            cursor.reset();
            return false;
        }
        return true;
    }

    // The middle of the layout's last logical pixel, or of its first.
    std::vector<PointerSpot> Corners() {
        const Rect b = pixels.LogicalBounds();
        constexpr std::int64_t kHalf = sway::kPointerSteps / 2;
        return {{b.width() * sway::kPointerSteps - kHalf, b.height() * sway::kPointerSteps - kHalf}, {kHalf, kHalf}};
    }

    // Headless and software-cursor compositors draw the pointer into screen
    // copies: it goes to a corner of the desktop outside `region` first.
    void ParkPointerOutside(const Rect& region) {
        if (!parkPointer || (cursor && !region.Contains(*cursor))) return;
        if (!Tree()) return;
        for (const PointerSpot corner : Corners()) {
            const std::optional<Point> pixel = pixels.PixelAt(corner);
            if (pixel && !region.Contains(*pixel)) {
                MoveSpot(corner);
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

// Windows, the screen and the pointer in the outputs' own pixels (see
// output_pixels.h): at scale 1 these are sway's logical coordinates.
std::optional<Rect> SwayDesktop::WindowRect(WindowId window) {
    const SwayView* view = impl_->View(window);
    if (!view) return std::nullopt;
    return impl_->InPixels(*view, view->outer);
}

std::optional<Rect> SwayDesktop::ClientRect(WindowId window) {
    const SwayView* view = impl_->View(window);
    const std::optional<Rect> content = view ? impl_->InPixels(*view, view->content) : std::nullopt;
    if (!content) return std::nullopt;
    return Rect{0, 0, content->width(), content->height()};
}

std::optional<Point> SwayDesktop::ClientOrigin(WindowId window) {
    const SwayView* view = impl_->View(window);
    const std::optional<Rect> content = view ? impl_->InPixels(*view, view->content) : std::nullopt;
    if (!content) return std::nullopt;
    return content->topLeft();
}

std::optional<Rect> SwayDesktop::ScreenRect() {
    if (!impl_->Tree() || impl_->pixels.PixelBounds().empty()) return std::nullopt;
    return impl_->pixels.PixelBounds();
}

bool SwayDesktop::WindowShownAt(WindowId window, Point screen) {
    const SwayTree* t = impl_->Tree(true);
    if (!t) return false;
    // sway knows its windows to the logical pixel: the one the pixel's middle is in.
    const std::optional<Point> logical = impl_->pixels.LogicalPixelOf(screen);
    return logical && t->ShownAt(static_cast<std::int64_t>(window), *logical);
}

std::string SwayDesktop::ReadingProblem() { return impl_->readingProblem; }

bool SwayDesktop::PointerReaches(Point screen) {
    return impl_->Tree() && impl_->pixels.PointerSpotFor(screen).has_value();
}

WindowId SwayDesktop::OwnWindow() {
    const SwayTree* t = impl_->Tree(true);
    if (!t) return kNoWindow;
    const std::int64_t self = ::getpid();
    for (const SwayView& view : t->Views())
        if (view.pid == self && !view.scratchpad) return static_cast<WindowId>(view.id);
    return kNoWindow;
}

bool SwayDesktop::MoveOwnWindow(WindowId window, Point screen) {
    const SwayView* view = impl_->View(window, true);
    if (!view || view->pid != ::getpid()) return false;
    // sway places windows in logical coordinates: the one holding the pixel.
    const std::optional<Point> logical = impl_->pixels.LogicalPixelOf(screen);
    if (!logical) return false;
    const std::string command = "[con_id=" + std::to_string(view->id) + "] move absolute position " +
                                std::to_string(logical->x) + " " + std::to_string(logical->y);
    const std::optional<std::string> reply = impl_->ipc.Request(sway::IpcType::RunCommand, command);
    impl_->tree.reset();  // the next question sees the window where it went
    if (!reply) return false;
    std::string compact = *reply;
    std::erase_if(compact, [](char c) { return c == ' ' || c == '\n'; });
    return compact.find("\"success\":true") != std::string::npos;
}

bool SwayDesktop::CaptureWindowRegion(WindowId window, Rect r, quillrush::ScreenImage& out) {
    impl_->readingProblem.clear();
    if (r.empty() || !out.Create(r.width(), r.height(), 24)) return false;
    const SwayView* found = impl_->View(window);
    if (!found || found->scratchpad || !found->visible) return false;
    const std::optional<Rect> outer = impl_->InPixels(*found, found->outer);
    if (!outer) return false;
    const OutputPixels& pixels = impl_->pixels;
    const std::vector<sway::SwayOutput> outputs = impl_->tree->Outputs();
    const Rect onScreen{r.left + outer->left, r.top + outer->top, r.right + outer->left, r.bottom + outer->top};
    impl_->ParkPointerOutside(onScreen);

    // On failure the picture is black again, whatever was copied before.
    const auto fail = [&](std::string why = {}) {
        impl_->readingProblem = std::move(why);
        out.Create(r.width(), r.height(), 24);
        return false;
    };
    // One picture from outputs at different scales would show the page at
    // two sizes at once: no reading could hold for both parts.
    std::optional<double> scale;
    for (const sway::SwayOutput& output : outputs) {
        const std::optional<Rect> at = pixels.PixelRect(output.name);
        if (!at || Intersect(onScreen, *at).empty()) continue;
        if (scale && *scale != output.scale)
            return fail("Game spans outputs of two scales: move it onto one");
        scale = output.scale;
        if (output.transform != "normal")
            return fail("Output " + output.name + " is rotated: cannot read the game there");
    }
    bool any = false;
    for (const sway::SwayOutput& output : outputs) {
        const std::optional<Rect> at = pixels.PixelRect(output.name);
        if (!at) continue;
        const Rect part = Intersect(onScreen, *at);
        if (part.empty()) continue;
        const auto plan = pixels.PlanCopy(output.name, part);
        if (!plan)
            return fail("Output " + output.name + " at scale " + ScaleText(output.scale) + " cannot be copied exactly");
        sway::CapturedFrame frame;
        if (!impl_->session.Capture(output.name, plan->logical.left, plan->logical.top, plan->logical.width(),
                                    plan->logical.height(), frame))
            return fail("Output " + output.name + " cannot be copied");
        // The copy must have exactly the pixels the output's scale gives:
        // otherwise where each pixel lies (and so every click) is unknown.
        const auto format = FormatOf(frame.format);
        if (!format) return fail("Output " + output.name + ": unknown pixel format");
        if (!plan->Accepts(frame.width, frame.height))
            return fail("Output " + output.name + " copied at a size its scale " + ScaleText(output.scale) +
                        " does not give");
        const int x = part.left - onScreen.left, y = part.top - onScreen.top;
        for (int row = 0; row < part.height(); ++row) {
            const int source = frame.yInverted ? frame.height - 1 - (plan->offset.y + row) : plan->offset.y + row;
            const unsigned char* line = frame.pixels + static_cast<std::size_t>(source) *
                                                           static_cast<std::size_t>(frame.stride) +
                                        static_cast<std::size_t>(plan->offset.x) * 4;
            if (!x11::CopyPixels(line, frame.stride, part.width(), 1, *format, out, x, y + row)) return fail();
        }
        any = true;
    }
    // Below scale 1 a page pixel has less than one screen pixel: nothing of
    // the board can be read exactly, whatever the copy.
    if (any && scale && *scale < 1)
        impl_->readingProblem = "Output scale " + ScaleText(*scale) + " draws the game too small to read";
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
    if (!impl_->Tree()) return {};
    return impl_->pixels.PixelAt(impl_->Corners().front()).value_or(Point{});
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
