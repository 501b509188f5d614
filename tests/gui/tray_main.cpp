// GoogleTest with a QApplication on the X display named by DISPLAY (the
// offscreen platform without one, where the tray tests skip themselves).

#include <QApplication>

#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const char* display = std::getenv("DISPLAY");
    setenv("QT_QPA_PLATFORM", display && *display ? "xcb" : "offscreen", 1);
    // The tray host under test is an X11 notification area (trayer). A bus
    // address that leads nowhere keeps Qt from handing the icon to a
    // session bus, and keeps the bus library from starting a daemon.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quillrush-tray-test", 1);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
