#include "platform/wayland/backend_choice.h"

#include <cstdlib>
#include <string_view>

namespace platform::wayland {
namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string Lower(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

// Whether the colon-separated desktop list names `name` (or a variant such
// as "GNOME-Classic" for "gnome").
bool DesktopListNames(std::string_view list, std::string_view name) {
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        const std::string entry = Lower(list.substr(0, colon));
        if (entry == name || (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
                              entry[name.size()] == '-'))
            return true;
        if (colon == std::string_view::npos) break;
        list.remove_prefix(colon + 1);
    }
    return false;
}

}  // namespace

DesktopFacts DesktopFactsFromEnvironment() {
    DesktopFacts facts;
    facts.waylandDisplay = Env("WAYLAND_DISPLAY");
    facts.sessionType = Env("XDG_SESSION_TYPE");
    facts.currentDesktop = Env("XDG_CURRENT_DESKTOP");
    facts.swaySocket = Env("SWAYSOCK");
    facts.display = Env("DISPLAY");
    facts.requested = Env("QUILLRUSH_DESKTOP");
    return facts;
}

DesktopChoice ChooseDesktop(const DesktopFacts& facts) {
    DesktopChoice choice;
    const std::string requested = Lower(facts.requested);
    if (requested == "x11") return {DesktopKind::X11, {}};
    if (requested == "sway") return {DesktopKind::Sway, {}};
    if (requested == "portal") return {DesktopKind::Portal, {}};
    if (!requested.empty())
        choice.note = "QUILLRUSH_DESKTOP=" + facts.requested + " is not x11, sway or portal; it is ignored";

    const bool wayland = !facts.waylandDisplay.empty() || Lower(facts.sessionType) == "wayland";
    if (!wayland) {
        choice.kind = DesktopKind::X11;
        return choice;
    }
    // sway's tree lists its Xwayland windows too, so one backend serves a
    // browser on either side and sees native windows that cover an X one.
    if (!facts.swaySocket.empty() || DesktopListNames(facts.currentDesktop, "sway")) {
        choice.kind = DesktopKind::Sway;
        return choice;
    }
    if (DesktopListNames(facts.currentDesktop, "gnome") || DesktopListNames(facts.currentDesktop, "kde")) {
        choice.kind = DesktopKind::Portal;
        return choice;
    }
    // Another compositor: Xwayland reaches the X browsers where it runs; the
    // portal is the only way left where it does not.
    choice.kind = facts.display.empty() ? DesktopKind::Portal : DesktopKind::X11;
    return choice;
}

const char* DesktopKindName(DesktopKind kind) {
    switch (kind) {
    case DesktopKind::X11: return "x11";
    case DesktopKind::Sway: return "sway";
    case DesktopKind::Portal: return "portal";
    }
    return "x11";
}

}  // namespace platform::wayland
