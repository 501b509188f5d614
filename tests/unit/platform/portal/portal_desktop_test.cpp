#include "platform/wayland/portal/portal_desktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "platform/wayland/portal/portal_response.h"
#include "platform/wayland/portal/share_window.h"
#include "screen/screen_image.h"
#include "support/temp_dir.h"

namespace platform::wayland {
namespace {

// Points the session bus at a socket nobody listens on, for one test.
class NoSessionBus {
public:
    explicit NoSessionBus(const std::string& folder) {
        if (const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS")) saved_ = old;
        ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + folder + "/no-bus").c_str(), 1);
    }
    ~NoSessionBus() {
        if (saved_)
            ::setenv("DBUS_SESSION_BUS_ADDRESS", saved_->c_str(), 1);
        else
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

private:
    std::optional<std::string> saved_;
};

TEST(PortalDesktop, WithoutAPortalItSaysSoAndOffersAndSendsNothing) {
    quillrush::test::TempDir dir;
    NoSessionBus bus(dir.Path());
    auto desktop = MakePortalDesktop({dir.File("portal-restore-token")});
    // Nothing is asked before the program needs the screen.
    EXPECT_EQ(desktop->Unavailable(), "");
    EXPECT_TRUE(desktop->TopLevelWindows().empty());  // the first need: asks
    std::string status;
    for (int i = 0; i < 200 && status != kNoPortal; ++i) {
        status = desktop->Unavailable();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(status, kNoPortal);
    EXPECT_TRUE(desktop->TopLevelWindows().empty());
    EXPECT_FALSE(desktop->IsWindow(kShareWindow));
    EXPECT_FALSE(desktop->WindowRect(kShareWindow));
    EXPECT_FALSE(desktop->ScreenRect());
    EXPECT_FALSE(desktop->WindowShownAt(kShareWindow, {10, 10}));
    EXPECT_EQ(desktop->ForegroundWindow(), kNoWindow);
    quillrush::ScreenImage picture;
    EXPECT_FALSE(desktop->CaptureWindowRegion(kShareWindow, {0, 0, 8, 6}, picture));
    EXPECT_EQ(picture.width(), 8);  // a black picture of the size asked for
    // Input with no session goes nowhere and breaks nothing.
    desktop->SetCursorPos({10, 10});
    desktop->SendMouseButton(MouseButton::Left, true);
    desktop->SendMouseButton(MouseButton::Left, false);
    desktop->SendKey(0x11, true);
    EXPECT_EQ(desktop->CursorPos(), (Point{-1, -1}));
    // No token was made up.
    EXPECT_EQ(dir.Read("portal-restore-token"), "");
}

}  // namespace
}  // namespace platform::wayland
