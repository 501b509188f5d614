#pragma once
// An in-memory desktop for tests and demos. Code under test gets the
// Desktop; the test arranges windows, pictures, the user's hands and the
// clock through FakeControls and then compares the recorded input events.
// The clock moves only when told to or when Sleep is called, so every event
// has an exact timestamp.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop.h"
#include "screen/screen_image.h"

namespace platform::fake {

// Frame widths around the client area; all 0 for an undecorated window.
struct Frame {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

struct FakeWindow {
    std::string title;
    std::string windowClass;
    Rect outer{0, 0, 640, 480};  // screen coordinates, frame included
    Frame frame;                 // the client area is `outer` less the frame
    bool visible = true;
    bool minimized = false;
    // The window's pixels in window coordinates; pixels beyond it read black.
    quillrush::ScreenImage picture;
};

struct InputEvent {
    enum class Kind { Move, Button, Key };
    Kind kind = Kind::Move;
    std::uint32_t time = 0;  // the fake clock when the event was sent
    Point position;          // the cursor after the event
    MouseButton button = MouseButton::Left;  // Button: the logical button sent
    int virtualKey = 0;                      // Key
    bool down = false;                       // Button and Key

    static InputEvent Move(std::uint32_t time, Point to) { return {Kind::Move, time, to, MouseButton::Left, 0, false}; }
    static InputEvent Button(std::uint32_t time, MouseButton button, bool down, Point at) {
        return {Kind::Button, time, at, button, 0, down};
    }
    static InputEvent Key(std::uint32_t time, int virtualKey, bool down, Point cursor) {
        return {Kind::Key, time, cursor, MouseButton::Left, virtualKey, down};
    }
    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};
std::ostream& operator<<(std::ostream& os, const InputEvent& event);

// What a test may change. Unknown window ids are ignored.
class FakeControls {
public:
    virtual ~FakeControls() = default;

    virtual WindowId AddWindow(FakeWindow window) = 0;  // on top of all others; ids are never reused
    virtual void RemoveWindow(WindowId window) = 0;
    // The next `calls` Desktop calls that name the window still find it;
    // the one after finds it gone (0: already the next call).
    virtual void VanishAfterCalls(WindowId window, int calls) = 0;
    virtual void MoveWindow(WindowId window, Point topLeft) = 0;
    // New outer size; the frame keeps its widths, so the client area changes by as much.
    virtual void ResizeWindow(WindowId window, std::int32_t width, std::int32_t height) = 0;
    virtual void RaiseWindow(WindowId window) = 0;
    virtual void SetForeground(WindowId window) = 0;  // kNoWindow: none
    virtual void SetTitle(WindowId window, std::string title) = 0;
    virtual void SetClass(WindowId window, std::string windowClass) = 0;
    virtual void SetVisible(WindowId window, bool visible) = 0;
    virtual void SetMinimized(WindowId window, bool minimized) = 0;
    virtual void SetPicture(WindowId window, quillrush::ScreenImage picture) = 0;
    // Direct access for anything else; null for an unknown id.
    virtual FakeWindow* Window(WindowId window) = 0;

    virtual void SetScreenSize(std::int32_t width, std::int32_t height) = 0;  // 1600 x 1200 at start
    virtual void SetUnavailable(std::string reason) = 0;
    virtual void SetOutOfReachNote(std::string note) = 0;
    // Screen pixels the pointer cannot be put on exactly (empty: none).
    virtual void SetPointerUnreachable(Rect screen) = 0;
    // Injected input refused: the `nth` button press from now (1: the next)
    // does not go out, as when a desktop's input was not ready for it; 0
    // refuses none. The release after it is not needed and not sent.
    virtual void RefusePress(int nth) = 0;
    // While `reason` is not empty no pointer input goes out and
    // InputUnavailable() says it (a permission not given yet, say).
    virtual void SetInputUnavailable(std::string reason) = 0;
    // After each button release, LastClicksUnshown() says `reason` for
    // `milliseconds` of the fake clock, as a desktop whose picture lags the
    // screen; 0 ends it.
    virtual void SetClicksShownAfter(int milliseconds, std::string reason) = 0;
    // Screen points in `rect` do not count as the windows' own, as on a
    // desktop that judges a click point by its pixels when they changed
    // since the last read; an empty rectangle ends it.
    virtual void SetPointsNotShown(Rect rect) = 0;

    // The user's hands: not recorded as input events. While the desktop
    // watches the player, each of them is the player's input at that moment.
    virtual void MoveCursorByUser(Point screen) = 0;
    // The same move at a later moment: when the server is next held (after
    // a guard's check, before the input it guards), or at the end of the
    // next Sleep (while a click waits to put the pointer back).
    enum class Moment { NextHold, NextSleep };
    virtual void MoveCursorByUserAt(Moment moment, Point screen) = 0;
    // Another client drags `window` to `topLeft` and raises it at that
    // moment (a drag ends with the window in front).
    virtual void DragWindowAt(Moment moment, WindowId window, Point topLeft) = 0;
    virtual void HoldPhysicalButton(MouseButton button, bool held) = 0;
    virtual void HoldKey(int virtualKey, bool held) = 0;
    virtual void SetButtonsSwapped(bool swapped) = 0;

    virtual void AdvanceClock(std::uint32_t milliseconds) = 0;
    virtual void SetTickCount(std::uint32_t now) = 0;

    virtual const std::vector<InputEvent>& Events() const = 0;
    virtual void ClearEvents() = 0;
    virtual int CaptureCount() const = 0;  // CaptureWindowRegion calls so far
};

class FakeDesktop final : public Desktop, public FakeControls {
public:
    FakeDesktop() = default;

    // Desktop
    std::string Unavailable() override { return unavailable_; }
    std::vector<WindowId> TopLevelWindows() override;
    bool IsWindow(WindowId window) override;
    bool IsVisible(WindowId window) override;
    bool IsMinimized(WindowId window) override;
    std::string WindowTitle(WindowId window) override;
    std::string WindowClass(WindowId window) override;
    WindowId ForegroundWindow() override;
    std::optional<Rect> WindowRect(WindowId window) override;
    std::optional<Rect> ClientRect(WindowId window) override;
    std::optional<Point> ClientOrigin(WindowId window) override;
    std::optional<Rect> ScreenRect() override { return Rect{0, 0, screenWidth_, screenHeight_}; }
    bool CaptureWindowRegion(WindowId window, Rect inWindowCoordinates, quillrush::ScreenImage& out) override;
    void SendKey(int virtualKey, bool down) override;
    bool SendMouseButton(MouseButton button, bool down) override;
    Point CursorPos() override { return cursor_; }
    bool SetCursorPos(Point screen) override;
    bool ButtonsSwapped() override { return swapped_; }
    bool PhysicalButtonDown(MouseButton button) override;
    bool KeyDown(int virtualKey) override;
    std::string OutOfReachNote() override { return outOfReach_; }
    bool PointerReaches(Point screen) override;
    std::string InputUnavailable() override { return inputUnavailable_; }
    std::string LastClicksUnshown() override;
    void WatchPlayer(bool on) override;
    std::optional<std::uint32_t> LastPlayerInput() override { return lastPlayerInput_; }
    std::uint32_t TickCount() override { return now_; }
    void Sleep(int milliseconds) override;

    // FakeControls
    WindowId AddWindow(FakeWindow window) override;
    void RemoveWindow(WindowId window) override;
    void VanishAfterCalls(WindowId window, int calls) override;
    void MoveWindow(WindowId window, Point topLeft) override;
    void ResizeWindow(WindowId window, std::int32_t width, std::int32_t height) override;
    void RaiseWindow(WindowId window) override;
    void SetForeground(WindowId window) override;
    void SetTitle(WindowId window, std::string title) override;
    void SetClass(WindowId window, std::string windowClass) override;
    void SetVisible(WindowId window, bool visible) override;
    void SetMinimized(WindowId window, bool minimized) override;
    void SetPicture(WindowId window, quillrush::ScreenImage picture) override;
    FakeWindow* Window(WindowId window) override;
    void SetScreenSize(std::int32_t width, std::int32_t height) override;
    void SetUnavailable(std::string reason) override { unavailable_ = std::move(reason); }
    void SetOutOfReachNote(std::string note) override { outOfReach_ = std::move(note); }
    void SetPointerUnreachable(Rect screen) override { unreachable_ = screen; }
    void RefusePress(int nth) override { pressesUntilRefusal_ = nth; }
    void SetInputUnavailable(std::string reason) override { inputUnavailable_ = std::move(reason); }
    void SetClicksShownAfter(int milliseconds, std::string reason) override {
        clicksShownAfter_ = milliseconds;
        clicksUnshown_ = std::move(reason);
    }
    void SetPointsNotShown(Rect rect) override { notShown_ = rect; }
    bool WindowShownAt(WindowId window, Point screen) override;
    void MoveCursorByUser(Point screen) override;
    void MoveCursorByUserAt(Moment moment, Point screen) override { userMoveLater_ = {moment, screen}; }
    void DragWindowAt(Moment moment, WindowId window, Point topLeft) override {
        dragLater_ = {moment, window, topLeft};
    }
    ServerHold HoldServer() override;
    void HoldPhysicalButton(MouseButton button, bool held) override;
    void HoldKey(int virtualKey, bool held) override;
    void SetButtonsSwapped(bool swapped) override { swapped_ = swapped; }
    void AdvanceClock(std::uint32_t milliseconds) override { now_ += milliseconds; }
    void SetTickCount(std::uint32_t now) override { now_ = now; }
    const std::vector<InputEvent>& Events() const override { return events_; }
    void ClearEvents() override { events_.clear(); }
    int CaptureCount() const override { return captures_; }

private:
    struct Entry {
        WindowId id = kNoWindow;
        FakeWindow window;
        int callsLeft = -1;  // -1: does not vanish
    };
    // The window as a Desktop call sees it, counting the call toward a
    // pending vanish; null when it is gone.
    FakeWindow* Seen(WindowId window);
    Entry* Find(WindowId window);
    MouseButton PhysicalOf(MouseButton logical) const;
    // What a test asked for at `now` (MoveCursorByUserAt, DragWindowAt).
    void RunDueAt(Moment now);

    std::vector<Entry> windows_;  // topmost first
    WindowId nextId_ = 0x400001;
    WindowId foreground_ = kNoWindow;
    std::int32_t screenWidth_ = 1600;
    std::int32_t screenHeight_ = 1200;
    std::string unavailable_;
    std::string outOfReach_;
    Rect unreachable_;
    std::string inputUnavailable_;
    int clicksShownAfter_ = 0;
    std::string clicksUnshown_;
    std::optional<std::uint32_t> lastRelease_;
    Rect notShown_{};
    int pressesUntilRefusal_ = 0;  // counts down to the refused press; 0: none
    Point cursor_;
    bool swapped_ = false;
    std::set<MouseButton> physicalButtons_;  // held by the user
    std::set<MouseButton> injectedButtons_;  // physical buttons held by injected events
    std::set<int> physicalKeys_;
    std::set<int> injectedKeys_;
    std::uint32_t now_ = 0;
    bool watchingPlayer_ = false;
    std::optional<std::uint32_t> lastPlayerInput_;
    std::optional<std::pair<Moment, Point>> userMoveLater_;
    struct Drag {
        Moment moment;
        WindowId window;
        Point topLeft;
    };
    std::optional<Drag> dragLater_;
    std::vector<InputEvent> events_;
    int captures_ = 0;
};

}  // namespace platform::fake
