#include "platform/wayland/backend_choice.h"

#include <gtest/gtest.h>

namespace platform::wayland {
namespace {

struct ChoiceCase {
    const char* name;
    DesktopFacts facts;  // waylandDisplay, sessionType, currentDesktop, swaySocket, display, requested
    DesktopKind kind;
    bool noted = false;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class Choice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(Choice, PicksTheBackend) {
    const DesktopChoice choice = ChooseDesktop(GetParam().facts);
    EXPECT_EQ(DesktopKindName(choice.kind), std::string(DesktopKindName(GetParam().kind)));
    EXPECT_EQ(!choice.note.empty(), GetParam().noted) << choice.note;
}

const char* const kSock = "/run/user/1000/sway-ipc.1000.42.sock";

INSTANTIATE_TEST_SUITE_P(
    Sessions, Choice,
    ::testing::Values(
        ChoiceCase{"PlainX11", {"", "x11", "XFCE", "", ":0", ""}, DesktopKind::X11},
        ChoiceCase{"NothingSetAtAll", {"", "", "", "", "", ""}, DesktopKind::X11},
        ChoiceCase{"Sway", {"wayland-1", "wayland", "sway", kSock, ":0", ""}, DesktopKind::Sway},
        ChoiceCase{"SwayWithoutXwayland", {"wayland-1", "wayland", "sway", kSock, "", ""}, DesktopKind::Sway},
        ChoiceCase{"SwaySocketOnly", {"wayland-1", "", "", kSock, ":0", ""}, DesktopKind::Sway},
        ChoiceCase{"SwayNamedButNoSocket", {"wayland-1", "wayland", "sway", "", ":0", ""}, DesktopKind::Sway},
        ChoiceCase{"SwaySocketLeftInAnX11Session", {"", "x11", "XFCE", kSock, ":0", ""}, DesktopKind::X11},
        ChoiceCase{"Gnome", {"wayland-0", "wayland", "GNOME", "", ":0", ""}, DesktopKind::Portal},
        ChoiceCase{"UbuntuGnome", {"wayland-0", "wayland", "ubuntu:GNOME", "", ":0", ""}, DesktopKind::Portal},
        ChoiceCase{"GnomeClassic", {"wayland-0", "wayland", "GNOME-Classic:GNOME", "", ":1", ""},
                   DesktopKind::Portal},
        ChoiceCase{"Kde", {"wayland-0", "wayland", "KDE", "", ":1", ""}, DesktopKind::Portal},
        ChoiceCase{"GnomeOnX11", {"", "x11", "GNOME", "", ":0", ""}, DesktopKind::X11},
        ChoiceCase{"WaylandByTypeOnly", {"", "wayland", "GNOME", "", ":0", ""}, DesktopKind::Portal},
        ChoiceCase{"NotGnomeButNamedLikeIt", {"wayland-0", "wayland", "GNOMEish", "", ":0", ""}, DesktopKind::X11},
        ChoiceCase{"OtherCompositorWithXwayland", {"wayland-0", "wayland", "Hyprland", "", ":0", ""},
                   DesktopKind::X11},
        ChoiceCase{"OtherCompositorWithoutXwayland", {"wayland-0", "wayland", "river", "", "", ""},
                   DesktopKind::Portal},
        ChoiceCase{"RequestX11UnderSway", {"wayland-1", "wayland", "sway", kSock, ":0", "x11"}, DesktopKind::X11},
        ChoiceCase{"RequestSwayAnywhere", {"", "x11", "", "", ":0", "sway"}, DesktopKind::Sway},
        ChoiceCase{"RequestPortalCaseAndSpaces", {"wayland-1", "wayland", "sway", kSock, ":0", " Portal\n"},
                   DesktopKind::Portal},
        ChoiceCase{"RequestNotUnderstood", {"wayland-1", "wayland", "sway", kSock, ":0", "weston"}, DesktopKind::Sway,
                   true},
        ChoiceCase{"RequestEmptyIsNoRequest", {"", "", "", "", ":0", ""}, DesktopKind::X11}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform::wayland
