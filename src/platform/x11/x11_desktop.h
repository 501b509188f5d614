#pragma once
// The desktop of an X11 session, through Xlib and the XTest extension, on a
// connection of its own (so Qt's connection and error handling are left
// alone). Construction never fails: when no usable X server is there,
// Unavailable() says why and every call fails quietly.
//
// Use it from one thread (the one that made it).

#include <memory>
#include <string>

#include "platform/desktop.h"

namespace platform::x11 {

// Where captures read pixels from.
enum class CaptureSource {
    Automatic,  // the window's own pixels where the root holds no picture (Xwayland), else the screen
    Screen,     // the root window: what the screen shows, covering windows included
    Window,     // the window's own drawable: its pixels even where something covers it
};

struct Options {
    std::string displayName;        // empty: $DISPLAY
    bool useSharedMemory = true;    // capture through MIT-SHM when the server allows it
    CaptureSource capture = CaptureSource::Automatic;
};

class X11Desktop final : public Desktop {
public:
    explicit X11Desktop(Options options = {});
    ~X11Desktop() override;
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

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
    void SendKey(int virtualKey, bool down) override;
    bool SendMouseButton(MouseButton button, bool down) override;
    Point CursorPos() override;
    bool SetCursorPos(Point screen) override;
    bool ButtonsSwapped() override;
    bool PhysicalButtonDown(MouseButton button) override;
    bool KeyDown(int virtualKey) override;
    std::string OutOfReachNote() override;
    ServerHold HoldServer() override;
    void WatchPlayer(bool on) override;
    std::optional<std::uint32_t> LastPlayerInput() override;
    std::uint32_t TickCount() override;
    void Sleep(int milliseconds) override;

    // The instance part of WM_CLASS (Chromium puts the profile or app there).
    std::string WindowInstance(WindowId window);
    // Captures currently go through shared memory.
    bool UsingSharedMemory() const;
    // Captures read each window's own pixels rather than the root window's.
    bool CapturesWindowsThemselves() const;
    // How often a capture buffer had to be allocated (they are kept and reused).
    int CaptureBuffersAllocated() const;
    // The server went away; the desktop stays unusable from then on.
    bool ConnectionLost() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::x11
