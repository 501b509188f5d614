#pragma once
// Whether the desktop session lets the X11 backend see and drive the game.
// In a Wayland session the backend works through Xwayland, but only with X
// windows: a browser that runs natively on Wayland is out of its reach, and
// without Xwayland nothing is in reach. The program says so instead of
// reporting "Game Window not found" forever.

#include <string>

namespace platform {

struct SessionFacts {
    std::string display;         // $DISPLAY
    std::string waylandDisplay;  // $WAYLAND_DISPLAY
    std::string sessionType;     // $XDG_SESSION_TYPE
    bool displayOpened = false;  // an X connection to `display` could be made
    bool serverIsXwayland = false;
    std::string qtPlatform;      // $QT_QPA_PLATFORM
};

// The facts of this process's environment; the two X facts stay false.
SessionFacts SessionFactsFromEnvironment();

// Empty when the X11 backend can work with this session; otherwise the
// sentence the status line shows.
std::string SessionProblem(const SessionFacts& facts);

// The Qt platform plugin the program must ask for: "xcb" in a Wayland
// session with an X display (the backend reads and clicks through X, so the
// program's own windows must be X windows too); empty to leave Qt's choice,
// including any the user made.
std::string QtPlatformFor(const SessionFacts& facts);

// Sets QT_QPA_PLATFORM by QtPlatformFor for this process. Call before the
// QApplication is made.
void ChooseQtPlatform();

inline constexpr const char* kWaylandProblem =
    "The game cannot be read: this Wayland session offers no X display (Xwayland), which Quillrush needs";

// The game window is not among the X windows of a Wayland session.
inline constexpr const char* kWaylandBrowserAdvice =
    "Game window not found: under Wayland the game's browser must run through X11 for now "
    "(Chromium: --ozone-platform=x11, Firefox: MOZ_ENABLE_WAYLAND=0)";

}  // namespace platform
