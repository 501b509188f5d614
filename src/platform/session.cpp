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
    return facts;
}

std::string SessionProblem(const SessionFacts& facts) {
    // The server itself is the best witness: a test display (Xvfb) started
    // from inside a Wayland session works, and an Xwayland server never does.
    if (facts.displayOpened) return facts.serverIsXwayland ? kWaylandProblem : "";
    const bool waylandSession = !facts.waylandDisplay.empty() || facts.sessionType == "wayland";
    if (waylandSession) return kWaylandProblem;
    if (facts.display.empty()) return "No X display: DISPLAY is not set, so the game cannot be read";
    return "Cannot open the X display " + facts.display + ", so the game cannot be read";
}

}  // namespace platform
