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
        SessionCase{"x11", {":0", "", "x11", true, false}, Verdict::Usable},
        SessionCase{"xvfb_inside_wayland", {":96", "wayland-0", "wayland", true, false}, Verdict::Usable},
        SessionCase{"xwayland", {":0", "wayland-0", "wayland", true, true}, Verdict::Wayland},
        SessionCase{"xwayland_without_env", {":0", "", "", true, true}, Verdict::Wayland},
        SessionCase{"wayland_no_x", {"", "wayland-0", "wayland", false, false}, Verdict::Wayland},
        SessionCase{"session_type_only", {":0", "", "wayland", false, false}, Verdict::Wayland},
        SessionCase{"nothing", {"", "", "", false, false}, Verdict::NoDisplay},
        SessionCase{"dead_display", {":5", "", "x11", false, false}, Verdict::CannotOpen}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
