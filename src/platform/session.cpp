#include "platform/session.h"

#include <cstdlib>

namespace platform {
namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

SessionFacts SessionFactsFromEnvironment() {
    SessionFacts facts;
    facts.display = Env("DISPLAY");
    facts.waylandDisplay = Env("WAYLAND_DISPLAY");
    facts.sessionType = Env("XDG_SESSION_TYPE");
    facts.qtPlatform = Env("QT_QPA_PLATFORM");
    return facts;
}

std::string SessionProblem(const SessionFacts& facts) {
    // An X server that answers will do, Xwayland included: its windows' own
    // pixels are read (what cannot be seen there is said when the game is
    // not found).
    if (facts.displayOpened) return "";
    const bool waylandSession = !facts.waylandDisplay.empty() || facts.sessionType == "wayland";
    if (waylandSession) return kWaylandProblem;
    if (facts.display.empty()) return "No X display: DISPLAY is not set, so the game cannot be read";
    return "Cannot open the X display " + facts.display + ", so the game cannot be read";
}

std::string QtPlatformFor(const SessionFacts& facts) {
    if (!facts.qtPlatform.empty()) return "";
    if (facts.waylandDisplay.empty() || facts.display.empty()) return "";
    return "xcb";
}

void ChooseQtPlatform() {
    const std::string platform = QtPlatformFor(SessionFactsFromEnvironment());
    if (!platform.empty()) setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
}

}  // namespace platform
