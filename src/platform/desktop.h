#pragma once
// The one place where the core meets the desktop: windows, pixels, input and
// the clock. The X11 backend drives a real display; the fake backend holds
// everything in memory so the core can be tested without one.
//
// Window coordinates are pixels relative to the top-left corner of a window's
// outer rectangle (frame included). That corner is also the origin of a
// whole-window capture, so a point found in a capture and a point clicked are
// the same pixel. Screen coordinates are relative to the top-left corner of
// the screen. Rectangles are (left, top, right, bottom), right and bottom
// exclusive.
//
// No call throws; failures come back as values (false, nothing, empty), and a
// window that vanished between two calls is just such a failure.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillrush {
class ScreenImage;
}

namespace platform {

using WindowId = std::uint64_t;
inline constexpr WindowId kNoWindow = 0;

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::int32_t width() const { return right - left; }
    std::int32_t height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    Point topLeft() const { return {left, top}; }
    bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    // Whether the two share at least one pixel.
    bool Intersects(const Rect& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    Rect Offset(Point by) const { return {left + by.x, top + by.y, right + by.x, bottom + by.y}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Buttons as the user's pointer settings name them where the interface says
// so (SendMouseButton), physical ones where it says physical.
enum class MouseButton { Left, Right };

// The display server held for a moment (see Desktop::HoldServer). Ends when
// destroyed or at Release(); an empty hold holds nothing.
class ServerHold {
public:
    ServerHold() = default;
    explicit ServerHold(std::function<void()> release) : release_(std::move(release)) {}
    ServerHold(ServerHold&& other) noexcept : release_(std::exchange(other.release_, nullptr)) {}
    ServerHold& operator=(ServerHold&& other) noexcept {
        if (this != &other) {
            Release();
            release_ = std::exchange(other.release_, nullptr);
        }
        return *this;
    }
    ServerHold(const ServerHold&) = delete;
    ServerHold& operator=(const ServerHold&) = delete;
    ~ServerHold() { Release(); }

    void Release() {
        if (release_) std::exchange(release_, nullptr)();
    }
    bool held() const { return static_cast<bool>(release_); }

private:
    std::function<void()> release_;
};

class Desktop {
public:
    virtual ~Desktop() = default;

    // Empty when this desktop can read windows and send input; otherwise a
    // sentence for the status line saying why it cannot (for example under a
    // Wayland session). Every other call then fails quietly.
    virtual std::string Unavailable() = 0;

    // Top-level application windows, topmost first.
    virtual std::vector<WindowId> TopLevelWindows() = 0;
    virtual bool IsWindow(WindowId window) = 0;
    // Shown on the desktop: mapped, or minimised (a minimised window counts
    // as visible, so callers tell the two apart with IsMinimized).
    virtual bool IsVisible(WindowId window) = 0;
    virtual bool IsMinimized(WindowId window) = 0;
    virtual std::string WindowTitle(WindowId window) = 0;  // UTF-8; empty when gone
    virtual std::string WindowClass(WindowId window) = 0;  // the class, not the instance
    virtual WindowId ForegroundWindow() = 0;               // kNoWindow when none

    // Outer rectangle (frame included) in screen coordinates.
    virtual std::optional<Rect> WindowRect(WindowId window) = 0;
    // The client area as (0, 0, width, height).
    virtual std::optional<Rect> ClientRect(WindowId window) = 0;
    // Screen position of the client area's (0, 0). The client area lies at
    // ClientOrigin - WindowRect.topLeft in window coordinates.
    virtual std::optional<Point> ClientOrigin(WindowId window) = 0;
    // The screen as (0, 0, width, height); nothing when it cannot be read.
    virtual std::optional<Rect> ScreenRect() = 0;
    // Whether `window` is what the screen shows at the screen point: no other
    // shown top-level window lies over it there. The stacking order decides;
    // this default walks TopLevelWindows(), a backend may ask its server.
    // False for a window that is not listed at all.
    virtual bool WindowShownAt(WindowId window, Point screen);

    // Copies the window's displayed pixels in `inWindowCoordinates` into `out`
    // as a 24-bit picture of exactly that size (top line of the rectangle at
    // the top of the picture). Parts of the rectangle that lie off the screen
    // are black; parts covered by other windows show what covers them where
    // the desktop reads the screen, and the window's own pixels where it reads
    // windows themselves (Xwayland, whose root holds no picture). False
    // when the window is gone, not shown (minimised) or the rectangle is
    // empty; `out` then holds a black picture of the requested size when that
    // size is valid.
    virtual bool CaptureWindowRegion(WindowId window, Rect inWindowCoordinates, quillrush::ScreenImage& out) = 0;

    // One key event (virtual key codes of virtual_keys.h) to whatever window
    // has the keyboard focus.
    virtual void SendKey(int virtualKey, bool down) = 0;
    // One button event at the cursor's position. The button is the logical
    // one (Left is the primary button whatever the pointer settings say).
    // False when the event did not go out (the desktop's input is not ready
    // or was taken away); a release of a button this desktop does not hold
    // needs nothing sent and is not a failure.
    virtual bool SendMouseButton(MouseButton button, bool down) = 0;
    virtual Point CursorPos() = 0;
    // False when the pointer was not put there: a press sent next would land
    // wherever it was before.
    virtual bool SetCursorPos(Point screen) = 0;

    // Empty while injected input can go out; otherwise a sentence for the
    // status line saying why it cannot now (permission not given yet, a
    // screen layout the desktop cannot map clicks onto). A desktop that
    // must ask the player for input asks here, so this is called only when
    // clicking is about to be needed.
    virtual std::string InputUnavailable() { return {}; }
    // Empty once what this desktop reads shows the game's answer to our
    // last clicks (a word's chain drawn and cleared), or when it reads the
    // screen as it is now; otherwise a sentence for the status line. A
    // board read before then would still show the last word.
    virtual std::string LastClicksUnshown() { return {}; }

    // The user's pointer settings make the physical right button the primary one.
    virtual bool ButtonsSwapped() = 0;
    // Whether the physical button is held right now.
    virtual bool PhysicalButtonDown(MouseButton button) = 0;
    // Whether the key (or, for the button codes, the physical mouse button)
    // is held right now.
    virtual bool KeyDown(int virtualKey) = 0;

    // The player's own hands. While watching, the desktop notes every key
    // or button press and every pointer move that it did not inject itself;
    // LastPlayerInput gives the TickCount of the latest one it noticed
    // (noticing happens during the call), nothing when there was none since
    // watching began or the desktop cannot tell its input from the player's.
    virtual void WatchPlayer(bool /*on*/) {}
    virtual std::optional<std::uint32_t> LastPlayerInput() { return std::nullopt; }

    // A sentence for the status line when the game window is not found and
    // some windows of the session lie out of this desktop's reach (native
    // Wayland windows seen from Xwayland); empty when it reaches them all.
    virtual std::string OutOfReachNote() { return {}; }

    // This program's own top-level window as the desktop lists it; kNoWindow
    // where the desktop cannot tell (the toolkit then places the window).
    virtual WindowId OwnWindow() { return kNoWindow; }
    // Puts this program's own window's outer top-left corner at `screen`.
    // False where the desktop cannot place it (or `window` is not its own):
    // no other program's window is ever moved.
    virtual bool MoveOwnWindow(WindowId /*window*/, Point /*screen*/) { return false; }
    // One of this program's own top-level windows moved, changed size, was
    // shown, hidden or raised just now. A desktop that tells what lies over the game
    // only from its pixels (WindowShownAt) trusts no picture made before this
    // for a click; those that know the stacking order ignore it.
    virtual void OwnWindowsChanged() {}

    // A sentence for the status line when the last CaptureWindowRegion
    // failed for a reason this desktop knows (an output it cannot copy, a
    // scale it cannot map exactly), or worked on a picture that shows the
    // page smaller than it is drawn; empty otherwise.
    virtual std::string ReadingProblem() { return {}; }

    // Whether the pointer can be put on the screen pixel `screen` exactly.
    // A desktop whose pointer moves in another space than its pixels (a
    // scaled Wayland output) may find no place there that lands in that
    // pixel again; no click is sent to such a pixel.
    virtual bool PointerReaches(Point /*screen*/) { return true; }

    // While the hold lives no other client of the display server changes
    // anything this desktop reads (a title, a window's place), so a last
    // check and the input sent right after it see the same desktop. Only
    // this desktop's own window, cursor and input calls may run meanwhile,
    // for a few milliseconds, never a sleep. Backends that cannot hold the
    // server give an empty hold.
    virtual ServerHold HoldServer() { return {}; }

    virtual std::uint32_t TickCount() = 0;  // milliseconds, wraps after 49.7 days
    virtual void Sleep(int milliseconds) = 0;
};

}  // namespace platform
