// The tray icon on a real X display with trayer as the notification area
// (tests/e2e/run-e2e.sh provides Xvfb, openbox and trayer): hiding to the
// tray, a real double click and the real tray menu bring the window back,
// minimising with MinimizeToTray hides it, and "Exit" ends the window at
// once even while a load runs, taking the icon with it.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

#include "app/dialog_controls.h"
#include "app/menu_commands.h"
#include "dialog_fixture.h"
#include "x11_pointer.h"

namespace quillrush {
namespace {

using test::DialogFixture;
using test::Options;
using test::WaitUntil;
namespace x11 = test::x11;

// Skips without an X display; fails when the display has no tray.
#define REQUIRE_TRAY()                                                                          \
    do {                                                                                        \
        if (QGuiApplication::platformName() != "xcb")                                           \
            GTEST_SKIP() << "no X display: run under tests/e2e/run-e2e.sh";                     \
        ASSERT_TRUE(WaitUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000)) \
            << "the display has no notification area (is trayer running?)";                     \
    } while (false)

// The window the toolkit shows the tray icon in, once it is on the screen.
QWidget* VisibleTrayIconWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QSystemTrayIconSys") && widget->isVisible()) return widget;
    return nullptr;
}

int VisibleTrayIconWindows() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += widget->inherits("QSystemTrayIconSys") && widget->isVisible() ? 1 : 0;
    return count;
}

// The icon's centre on the screen once trayer has taken it in and placed
// it: trayer grows its own window for a new icon, which moves the icon, so
// the centre counts once it is where the icon is found on the screen.
std::optional<x11::ScreenPoint> IconCentre() {
    std::optional<x11::ScreenPoint> centre;
    WaitUntil([&] {
        QWidget* icon = VisibleTrayIconWindow();
        if (!icon) return false;
        centre = x11::EmbeddedWindowCentre(icon->winId());
        return centre && x11::WindowAt(*centre, icon->winId());
    });
    return centre;
}

// What the window and its icon are doing, for failure messages.
std::string State(const CDictionaryDlg& dialog) {
    return std::string("visible=") + (dialog.isVisible() ? "1" : "0") + " minimized=" +
           (dialog.isMinimized() ? "1" : "0") + " icon=" + (dialog.TrayIconShown() ? "1" : "0");
}

struct TrayWindow {
    explicit TrayWindow(const std::string& settings = "[GENERAL]\nAlwaysHint:=1\nAlwaysOnTop:=1\n") : f(MakeOptions(settings)) {
        f.environment.sharedDictionaryConfig = f.dir.File("Tessary.conf");
    }
    static Options MakeOptions(const std::string& settings) {
        Options options;
        options.settings = settings;
        return options;
    }
    bool OpenShown() {
        f.OpenLoaded();
        return WaitUntil([this] { return f.dialog->isVisible() && f.dialog->windowHandle()->isExposed(); });
    }
    bool HiddenWithIcon() const { return !f.dialog->isVisible() && f.dialog->TrayIconShown(); }
    bool ShownWithoutIcon() const { return f.dialog->isVisible() && !f.dialog->TrayIconShown(); }

    DialogFixture f;
};

TEST(TrayOnX11, HideToTrayThenADoubleClickOnTheIconRestores) {
    REQUIRE_TRAY();
    TrayWindow w;
    ASSERT_TRUE(w.OpenShown());
    w.f.dialog->MenuCommand(menu_ids::kMinimizeToTray)->trigger();
    ASSERT_TRUE(WaitUntil([&] { return w.HiddenWithIcon(); }));
    EXPECT_EQ(w.f.dialog->TrayIcon()->toolTip(), "Runeblitz");
    const std::optional<x11::ScreenPoint> icon = IconCentre();
    ASSERT_TRUE(icon) << "trayer did not take in the icon";

    ASSERT_TRUE(x11::Click(*icon, 1, 2));
    ASSERT_TRUE(WaitUntil([&] { return w.ShownWithoutIcon(); })) << State(*w.f.dialog);
    EXPECT_FALSE(w.f.dialog->isMinimized());
    EXPECT_EQ(VisibleTrayIconWindows(), 0);
}

TEST(TrayOnX11, ShowFromTheIconsMenuRestores) {
    REQUIRE_TRAY();
    TrayWindow w;
    ASSERT_TRUE(w.OpenShown());
    w.f.dialog->HideToTray();
    ASSERT_TRUE(WaitUntil([&] { return w.HiddenWithIcon(); }));
    const std::optional<x11::ScreenPoint> icon = IconCentre();
    ASSERT_TRUE(icon);

    ASSERT_TRUE(x11::Click(*icon, 3, 1));
    QMenu* menu = w.f.dialog->TrayMenu();
    ASSERT_TRUE(WaitUntil([&] { return menu->isVisible(); })) << "the right click showed no menu";
    QAction* show = menu->actions().at(0);
    ASSERT_EQ(show->text(), "Show..");
    const QPoint item = menu->mapToGlobal(menu->actionGeometry(show).center());
    ASSERT_TRUE(x11::Click({item.x(), item.y()}, 1, 1));
    ASSERT_TRUE(WaitUntil([&] { return w.ShownWithoutIcon(); })) << State(*w.f.dialog);
    EXPECT_FALSE(menu->isVisible());
}

TEST(TrayOnX11, HidingTwiceShowsOneIcon) {
    REQUIRE_TRAY();
    TrayWindow w;
    ASSERT_TRUE(w.OpenShown());
    w.f.dialog->HideToTray();
    ASSERT_TRUE(WaitUntil([&] { return w.HiddenWithIcon() && VisibleTrayIconWindow() != nullptr; }));
    EXPECT_FALSE(w.f.dialog->AddTrayIcon());
    w.f.dialog->MenuCommand(menu_ids::kMinimizeToTray)->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.HiddenWithIcon());
    EXPECT_EQ(VisibleTrayIconWindows(), 1);
    w.f.dialog->TrayMenu()->actions().at(0)->trigger();  // "Show.."
    EXPECT_TRUE(w.ShownWithoutIcon());
}

TEST(TrayOnX11, MinimisingWithMinimizeToTrayHidesToTheTray) {
    REQUIRE_TRAY();
    TrayWindow w("[GENERAL]\nMinimizeToTray:=1\nAlwaysOnTop:=1\n");
    ASSERT_TRUE(w.OpenShown());
    // The way a user minimises it: a request to the window manager.
    ASSERT_TRUE(x11::RequestIconify(w.f.dialog->winId()));
    ASSERT_TRUE(WaitUntil([&] { return w.HiddenWithIcon(); })) << State(*w.f.dialog);
    const std::optional<x11::ScreenPoint> icon = IconCentre();
    ASSERT_TRUE(icon);
    ASSERT_TRUE(x11::Click(*icon, 1, 2));
    ASSERT_TRUE(WaitUntil([&] { return w.ShownWithoutIcon() && !w.f.dialog->isMinimized(); })) << State(*w.f.dialog);
}

TEST(TrayOnX11, ExitWhileLoadingEndsAtOnceAndTheIconGoes) {
    REQUIRE_TRAY();
    TrayWindow w;
    CDictionaryDlg& dialog = w.f.Open();
    int result = -1;
    int busyAtFinish = -1;
    QObject::connect(&dialog, &QDialog::finished, [&](int r) {
        result = r;
        busyAtFinish = dialog.Work().busy;
    });
    // The loader cannot finish without this thread, so it is still loading.
    ASSERT_EQ(dialog.Work().busy, 1);
    dialog.HideToTray();
    ASSERT_TRUE(dialog.TrayIconShown());
    ASSERT_FALSE(dialog.isVisible());
    QAction* exit = dialog.TrayMenu()->findChild<QAction*>(QString::number(menu_ids::kTrayExit));
    ASSERT_NE(exit, nullptr);
    exit->trigger();
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(busyAtFinish, 1);
    EXPECT_FALSE(dialog.Timers().IsActive(kCloseTimer));

    QWidget* icon = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (icon = VisibleTrayIconWindow()) != nullptr; }));
    const unsigned long iconWindow = icon->winId();
    ASSERT_TRUE(x11::WindowExists(iconWindow));
    w.f.dialog.reset();  // what the program does next: the window goes, its loader stopped
    EXPECT_TRUE(WaitUntil([&] { return !x11::WindowExists(iconWindow); }, 10000));
}

}  // namespace
}  // namespace quillrush
