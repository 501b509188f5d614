#pragma once
// Whether the desktop session lets the X11 backend see and drive the game.
// Under Wayland the browser's pixels and input are out of reach of an X
// client (an Xwayland server shows X windows only, and its root window holds
// no picture of the desktop), so the program says so instead of reporting
// "Game Window not found" forever.

#include <string>

namespace platform {

struct SessionFacts {
    std::string display;         // $DISPLAY
    std::string waylandDisplay;  // $WAYLAND_DISPLAY
    std::string sessionType;     // $XDG_SESSION_TYPE
    bool displayOpened = false;  // an X connection to `display` could be made
    bool serverIsXwayland = false;
};

// The facts of this process's environment; the two X facts stay false.
SessionFacts SessionFactsFromEnvironment();

// Empty when the X11 backend can work with this session; otherwise the
// sentence the status line shows.
std::string SessionProblem(const SessionFacts& facts);

inline constexpr const char* kWaylandProblem =
    "The game cannot be read under Wayland: log in to an X11 (Xorg) session to use Quillrush";

}  // namespace platform
