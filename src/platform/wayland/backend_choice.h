#pragma once
// Which desktop backend the program drives, decided once at start-up from
// the session's environment. Plain data in, a kind out, so every session
// shape is tested without a desktop.

#include <string>

namespace platform::wayland {

enum class DesktopKind {
    X11,     // an X server: a plain X11 session, or Xwayland where nothing better is known
    Sway,    // sway's IPC, wlr-screencopy and the wlroots virtual input devices
    Portal,  // the desktop portal (GNOME, KDE): ScreenCast and RemoteDesktop
};

struct DesktopFacts {
    std::string waylandDisplay;   // $WAYLAND_DISPLAY
    std::string sessionType;      // $XDG_SESSION_TYPE
    std::string currentDesktop;   // $XDG_CURRENT_DESKTOP, a colon-separated list
    std::string swaySocket;       // $SWAYSOCK
    std::string display;          // $DISPLAY (under Wayland: Xwayland)
    std::string requested;        // $QUILLRUSH_DESKTOP: x11, sway or portal
};

struct DesktopChoice {
    DesktopKind kind = DesktopKind::X11;
    // Empty, or one sentence for the log when a request was not understood.
    std::string note;
};

DesktopFacts DesktopFactsFromEnvironment();
DesktopChoice ChooseDesktop(const DesktopFacts& facts);
const char* DesktopKindName(DesktopKind kind);

}  // namespace platform::wayland
