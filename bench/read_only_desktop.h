#pragma once
// A desktop that reads another one and sends nothing: every window, pixel
// and clock call goes through, every key, button and pointer move is
// dropped. The scale probe reads a live browser window through the real
// locator, which may decide to send its zoom-reset chord; in a measurement
// no key may reach the browser behind the script's back.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop.h"

namespace quillrush::bench {

class ReadOnlyDesktop final : public platform::Desktop {
public:
    explicit ReadOnlyDesktop(platform::Desktop& inner) : inner_(inner) {}

    std::string Unavailable() override { return inner_.Unavailable(); }
    std::vector<platform::WindowId> TopLevelWindows() override { return inner_.TopLevelWindows(); }
    bool IsWindow(platform::WindowId window) override { return inner_.IsWindow(window); }
    bool IsVisible(platform::WindowId window) override { return inner_.IsVisible(window); }
    bool IsMinimized(platform::WindowId window) override { return inner_.IsMinimized(window); }
    std::string WindowTitle(platform::WindowId window) override { return inner_.WindowTitle(window); }
    std::string WindowClass(platform::WindowId window) override { return inner_.WindowClass(window); }
    platform::WindowId ForegroundWindow() override { return inner_.ForegroundWindow(); }
    std::optional<platform::Rect> WindowRect(platform::WindowId window) override { return inner_.WindowRect(window); }
    std::optional<platform::Rect> ClientRect(platform::WindowId window) override { return inner_.ClientRect(window); }
    std::optional<platform::Point> ClientOrigin(platform::WindowId window) override {
        return inner_.ClientOrigin(window);
    }
    std::optional<platform::Rect> ScreenRect() override { return inner_.ScreenRect(); }
    bool WindowShownAt(platform::WindowId window, platform::Point screen) override {
        return inner_.WindowShownAt(window, screen);
    }
    bool CaptureWindowRegion(platform::WindowId window, platform::Rect inWindowCoordinates,
                             quillrush::ScreenImage& out) override {
        return inner_.CaptureWindowRegion(window, inWindowCoordinates, out);
    }
    std::string OutOfReachNote() override { return inner_.OutOfReachNote(); }
    std::uint32_t TickCount() override { return inner_.TickCount(); }
    void Sleep(int milliseconds) override { inner_.Sleep(milliseconds); }

    // Input goes nowhere; what the user holds is still read as it is.
    void SendKey(int, bool) override {}
    bool SendMouseButton(platform::MouseButton, bool) override { return false; }
    platform::Point CursorPos() override { return inner_.CursorPos(); }
    bool SetCursorPos(platform::Point) override { return false; }
    bool ButtonsSwapped() override { return inner_.ButtonsSwapped(); }
    bool PhysicalButtonDown(platform::MouseButton button) override { return inner_.PhysicalButtonDown(button); }
    bool KeyDown(int virtualKey) override { return inner_.KeyDown(virtualKey); }

private:
    platform::Desktop& inner_;
};

}  // namespace quillrush::bench
