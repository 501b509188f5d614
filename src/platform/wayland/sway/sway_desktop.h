#pragma once
// The desktop of a sway session (and of compositors that speak sway's IPC
// and the wlroots protocols): windows from sway's layout tree, pixels through
// wlr-screencopy, input through one virtual pointer and one virtual keyboard.
// Native Wayland windows and Xwayland windows alike, since sway's tree lists
// both. Window ids are sway's container ids. Places and sizes are in the
// outputs' own pixels (output_pixels.h), so a page on an output at scale 2
// reads as one drawn twice as large.
//
// Construction never fails: when sway or a protocol is missing,
// Unavailable() says why and every call fails quietly. Use it from one thread.

#include <memory>
#include <string>

#include "platform/desktop.h"

namespace platform::wayland {

struct SwayOptions {
    std::string socketPath;  // empty: $SWAYSOCK
    // Make the virtual pointer at once and move it out of a region before
    // copying it (software cursors are drawn into copies). Off for tools
    // that only read: they make no virtual pointer at all.
    bool movePointerOffCaptures = true;
};

class SwayDesktop final : public Desktop {
public:
    explicit SwayDesktop(SwayOptions options = {});
    ~SwayDesktop() override;
    SwayDesktop(const SwayDesktop&) = delete;
    SwayDesktop& operator=(const SwayDesktop&) = delete;

    std::string Unavailable() override;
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
    std::optional<Rect> ScreenRect() override;
    bool WindowShownAt(WindowId window, Point screen) override;
    bool CaptureWindowRegion(WindowId window, Rect inWindowCoordinates, quillrush::ScreenImage& out) override;
    std::string ReadingProblem() override;
    WindowId OwnWindow() override;
    bool MoveOwnWindow(WindowId window, Point screen) override;
    bool PointerReaches(Point screen) override;
    void SendKey(int virtualKey, bool down) override;
    bool SendMouseButton(MouseButton button, bool down) override;
    Point CursorPos() override;
    bool SetCursorPos(Point screen) override;
    bool ButtonsSwapped() override;
    bool PhysicalButtonDown(MouseButton button) override;
    bool KeyDown(int virtualKey) override;
    std::uint32_t TickCount() override;
    void Sleep(int milliseconds) override;

    // How often capture memory had to be made (it is kept, and only grows).
    int CaptureBuffersMade() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::wayland
