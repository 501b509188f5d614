#include "platform/session.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

enum class Verdict { Usable, Wayland, NoDisplay, CannotOpen };

struct SessionCase {
    const char* name;
    SessionFacts facts;
    Verdict verdict;
};

void PrintTo(const SessionCase& c, std::ostream* os) { *os << c.name; }

Verdict Classify(const std::string& problem) {
    if (problem.empty()) return Verdict::Usable;
    if (problem == kWaylandProblem) return Verdict::Wayland;
    if (problem.find("DISPLAY is not set") != std::string::npos) return Verdict::NoDisplay;
    if (problem.find("Cannot open the X display :5") != std::string::npos) return Verdict::CannotOpen;
    return Verdict::Usable;  // an unexpected sentence fails every case that wants a problem
}

class Session : public ::testing::TestWithParam<SessionCase> {};

TEST_P(Session, NamesTheProblem) { EXPECT_EQ(Classify(SessionProblem(GetParam().facts)), GetParam().verdict); }

INSTANTIATE_TEST_SUITE_P(
    Facts, Session,
    ::testing::Values(
        SessionCase{"x11", {":0", "", "x11", true, false, ""}, Verdict::Usable},
        SessionCase{"xvfb_inside_wayland", {":96", "wayland-0", "wayland", true, false, ""}, Verdict::Usable},
        // Xwayland's own windows are read from their own pixels.
        SessionCase{"xwayland", {":0", "wayland-0", "wayland", true, true, ""}, Verdict::Usable},
        SessionCase{"xwayland_without_env", {":0", "", "", true, true, ""}, Verdict::Usable},
        SessionCase{"wayland_no_x", {"", "wayland-0", "wayland", false, false, ""}, Verdict::Wayland},
        SessionCase{"session_type_only", {":0", "", "wayland", false, false, ""}, Verdict::Wayland},
        SessionCase{"nothing", {"", "", "", false, false, ""}, Verdict::NoDisplay},
        SessionCase{"dead_display", {":5", "", "x11", false, false, ""}, Verdict::CannotOpen}),
    [](const auto& info) { return std::string(info.param.name); });

struct PlatformCase {
    const char* name;
    SessionFacts facts;
    const char* platform;
};

void PrintTo(const PlatformCase& c, std::ostream* os) { *os << c.name; }

class QtPlatform : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(QtPlatform, IsXcbOnlyInAWaylandSessionWithAnXDisplay) {
    EXPECT_EQ(QtPlatformFor(GetParam().facts), GetParam().platform);
}

INSTANTIATE_TEST_SUITE_P(
    Facts, QtPlatform,
    ::testing::Values(
        PlatformCase{"wayland_with_xwayland", {":1", "wayland-1", "wayland", false, false, ""}, "xcb"},
        PlatformCase{"wayland_without_session_type", {":1", "wayland-1", "", false, false, ""}, "xcb"},
        // Nothing to run on through X: Qt's own choice, and the status line says why.
        PlatformCase{"wayland_without_xwayland", {"", "wayland-1", "wayland", false, false, ""}, ""},
        PlatformCase{"x11", {":0", "", "x11", false, false, ""}, ""},
        // The user's (or a test's) explicit choice stands.
        PlatformCase{"user_choice", {":1", "wayland-1", "wayland", false, false, "offscreen"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SessionAdvice, NamesBothBrowsersWaysToX11) {
    const std::string advice = kWaylandBrowserAdvice;
    EXPECT_NE(advice.find("--ozone-platform=x11"), std::string::npos);
    EXPECT_NE(advice.find("MOZ_ENABLE_WAYLAND=0"), std::string::npos);
    EXPECT_EQ(advice.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace platform
