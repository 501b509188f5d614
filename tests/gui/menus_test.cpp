// The addresses the menus and the About box open (through the window's URL
// opener, in place of the browser), the About box, the window menu, the
// tray menu, and hiding to the tray where no tray exists (the offscreen
// platform has none).

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSystemTrayIcon>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/about_dlg.h"
#include "app/dialog_controls.h"
#include "app/menu_commands.h"
#include "app/tray_dialog.h"
#include "dialog_fixture.h"
#include "modal_runner.h"

namespace quillrush {
namespace {

using test::DialogFixture;
using test::Options;
using test::RunModal;
using test::WaitUntil;

TEST(MenuLinks, EachCommandOpensExactlyItsAddress) {
    struct Case {
        int command;
        const char* url;
    };
    const Case cases[] = {
        {32773, "https://lumogames.example/games/runeblitz?tab=topics"},
        {32788, "https://lumogames.example/games/runeblitz?tab=teens"},
        {32787, "https://lumogames.example/games/runeblitz?tab=20s"},
        {32784, "https://lumogames.example/games/runeblitz?tab=30s"},
        {32785, "https://lumogames.example/games/runeblitz?tab=40s"},
        {32786, "https://lumogames.example/games/runeblitz?tab=50"},
        {menu_ids::kWebsite, "https://www.glyphmoorlabs.example/"},
        {menu_ids::kInstructions, "https://www.glyphmoorlabs.example/help/quillrush/"},
        {menu_ids::kFeatureRequest, "https://www.glyphmoorlabs.example/feature-request.php?product=quillrush"},
        {menu_ids::kBugReport, "https://www.glyphmoorlabs.example/bug-report.php?product=quillrush&origin=hlpmenu"},
    };
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        f.openedUrls.clear();
        QAction* action = dialog.MenuCommand(c.command);
        ASSERT_NE(action, nullptr);
        action->trigger();
        EXPECT_EQ(f.openedUrls, std::vector<std::string>{c.url});
    }
    // None of them reached the engine's hook.
    EXPECT_TRUE(f.commands.empty());
}

TEST(MenuLinks, TheRoomMenuListsTheRoomsInOrder) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    QStringList texts;
    for (int id : {32773, 32788, 32787, 32784, 32785, 32786}) texts << dialog.MenuCommand(id)->text();
    EXPECT_EQ(texts, (QStringList{"&Topics", "teens", "20s", "30s", "40s", "50+"}));
}

// Runs the About box from `command` and clicks at `point` (a function of the box).
std::vector<std::string> ClickInAbout(int command, const std::function<QPoint(const CAboutDlg&)>& point) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    const bool shown = RunModal<CAboutDlg>(
        dialog, [&] { dialog.MenuCommand(command)->trigger(); },
        [&](CAboutDlg& about) {
            QTest::mouseClick(&about, Qt::LeftButton, {}, point(about));
            QTest::mouseClick(about.Control(about_ids::kOk), Qt::LeftButton);
        });
    EXPECT_TRUE(shown);
    return f.openedUrls;
}

TEST(AboutBox, TheTwoLinksOpenTheMakersPages) {
    struct Case {
        const char* name;
        int command;
        std::function<QPoint(const CAboutDlg&)> point;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"web site, from Help", menu_ids::kAbout, [](const CAboutDlg& a) { return a.WebsiteLinkRect().center(); },
         {"https://www.glyphmoorlabs.example/"}},
        {"contact, from Help", menu_ids::kAbout, [](const CAboutDlg& a) { return a.ContactLinkRect().center(); },
         {"https://www.glyphmoorlabs.example/contact-support.php"}},
        {"contact, from Window", menu_ids::kWindowAbout,
         [](const CAboutDlg& a) { return a.ContactLinkRect().topLeft(); },
         {"https://www.glyphmoorlabs.example/contact-support.php"}},
        {"elsewhere", menu_ids::kAbout, [](const CAboutDlg& a) { return a.WebsiteLinkRect().bottomRight() + QPoint(1, 1); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClickInAbout(c.command, c.point), c.opened);
    }
}

TEST(AboutBox, ShowsTheProgramTheWarningAndTheNotice) {
    CAboutDlg about([](const QUrl&) {});
    about.show();
    EXPECT_EQ(about.windowTitle(), "About Quillrush");
    EXPECT_EQ(about.size(), QSize(362, 234));
    QStringList texts;
    for (const QLabel* label : about.findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains("Quillrush 4.3 - Lumo Version"));
    EXPECT_TRUE(texts.contains("Contact"));
    EXPECT_TRUE(texts.contains("Website"));
    const auto* warning = static_cast<QLabel*>(about.Control(about_ids::kCopyrightWarning));
    const auto* notice = static_cast<QLabel*>(about.Control(about_ids::kTrademarkNotice));
    EXPECT_TRUE(warning->text().contains("copyright"));
    EXPECT_GE(warning->text().size(), 200);
    EXPECT_TRUE(notice->text().contains("Runeblitz"));
    EXPECT_EQ(warning->textFormat(), Qt::PlainText);
    EXPECT_FALSE(about.Control(about_ids::kWebsiteLink)->isVisible());
    EXPECT_FALSE(about.Control(about_ids::kContactLink)->isVisible());
    // Over a link the cursor is a hand.
    QTest::mouseMove(&about, about.WebsiteLinkRect().center());
    EXPECT_EQ(about.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(&about, QPoint(2, 2));
    EXPECT_EQ(about.cursor().shape(), Qt::ArrowCursor);
}

TEST(WindowMenu, CarriesAboutAndMinimizeToTray) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    EXPECT_EQ(dialog.MenuCommand(menu_ids::kWindowAbout)->text(), "&About Quillrush...");
    EXPECT_EQ(dialog.MenuCommand(menu_ids::kMinimizeToTray)->text(), "Minimize to tray ...");
    EXPECT_EQ(dialog.MenuCommand(controls::kProgramOptions)->text(), "&Program Options...");
    EXPECT_EQ(dialog.MenuCommand(controls::kDictionaryEditor)->text(), "&Dictionary Editor...");
}

TEST(WindowMenu, CarriesQuitOnCtrlQ) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    QAction* quit = dialog.MenuCommand(menu_ids::kQuit);
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->text(), "&Quit");
    EXPECT_EQ(quit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    // In the Window menu, after Minimize to tray.
    QMenu* window = nullptr;
    for (QAction* title : dialog.findChild<QMenuBar*>()->actions())
        if (title->text() == "&Window") window = title->menu();
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->actions().isEmpty());
    EXPECT_EQ(window->actions().back(), quit);
}

// Quit by its item or by Ctrl+Q ends the idle window at once, as the close
// box does.
TEST(WindowMenu, QuitClosesTheIdleWindow) {
    const std::function<void(CDictionaryDlg&)> ways[] = {
        [](CDictionaryDlg& dialog) { dialog.MenuCommand(menu_ids::kQuit)->trigger(); },
        [](CDictionaryDlg& dialog) {
            dialog.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            QTest::keyClick(&dialog, Qt::Key_Q, Qt::ControlModifier);
        },
    };
    for (std::size_t way = 0; way < std::size(ways); ++way) {
        SCOPED_TRACE(way);
        DialogFixture f;
        CDictionaryDlg& dialog = f.OpenLoaded();
        int result = -1;
        QObject::connect(&dialog, &QDialog::finished, [&](int r) { result = r; });
        ways[way](dialog);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_FALSE(dialog.Timers().IsActive(kCloseTimer));
    }
}

// How the dialog finished: its result and the loader's busy flag right then.
struct Finished {
    int result = -1;
    int busy = -1;
};
using Finish = std::shared_ptr<Finished>;

Finish WatchFinish(CDictionaryDlg& dialog) {
    auto finish = std::make_shared<Finished>();
    QObject::connect(&dialog, &QDialog::finished, [finish, &dialog](int r) {
        finish->result = r;
        finish->busy = dialog.Work().busy;
    });
    return finish;
}

// During a load Quit does what the close box does: it stops the load and
// closes only once the loader has ended (Exit of the tray does not wait).
TEST(WindowMenu, QuitWhileLoadingStopsTheLoadAndClosesWhenItHasEnded) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.Open();
    const Finish finish = WatchFinish(dialog);
    // The loader waits for this thread, so the load is still running.
    ASSERT_EQ(dialog.Work().busy, 1);
    dialog.MenuCommand(menu_ids::kQuit)->trigger();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.Work().abortRequested, 1);
    EXPECT_TRUE(dialog.Timers().IsActive(kCloseTimer));
    ASSERT_TRUE(WaitUntil([&] { return !dialog.isVisible(); }));
    EXPECT_EQ(finish->result, QDialog::Rejected);
    EXPECT_EQ(finish->busy, 0);
    EXPECT_FALSE(dialog.LoaderRunning());
}

TEST(TrayMenu, ShowAutoPlayAndExitWithTheRunesTooltip) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    QMenu* menu = dialog.TrayMenu();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (const QAction* action : menu->actions()) texts << action->text();
    EXPECT_EQ(texts, (QStringList{"Show..", "Start auto-play", "Exit"}));
    EXPECT_EQ(dialog.TrayTooltip(), "Runeblitz");
    EXPECT_FALSE(dialog.TrayIconShown());  // prepared, not shown
}

// Without the engine the item goes to the command hook as the button does.
TEST(TrayMenu, TheAutoPlayItemSendsTheAutoplayCommand) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    QAction* item = dialog.TrayMenu()->findChild<QAction*>(QString::number(menu_ids::kTrayAutoPlay));
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(f.commands, std::vector<int>{controls::kAutoplay});
    struct Case {
        bool on;
        const char* text;
    };
    for (const Case c : {Case{true, "Stop auto-play"}, Case{false, "Start auto-play"}}) {
        dialog.SetAutoPlayShown(c.on);
        EXPECT_EQ(item->text().toStdString(), c.text);
    }
}

// The panel shows only the icon's own menu: it is the tray menu, set before
// the icon is first shown.
TEST(TrayMenu, IsTheIconsOwnMenu) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    dialog.AddTrayIcon();  // the offscreen platform has no tray, but the icon is made
    ASSERT_NE(dialog.TrayIcon(), nullptr);
    ASSERT_NE(dialog.TrayMenu(), nullptr);
    EXPECT_EQ(dialog.TrayIcon()->contextMenu(), dialog.TrayMenu());
}

// What the icon reports: a single click (all a StatusNotifierItem panel
// sends) or a double click brings the hidden or minimised window back; the
// menu request and the middle button leave it where it is.
TEST(TrayIcon, AClickOrADoubleClickRestoresTheWindow) {
    struct Case {
        QSystemTrayIcon::ActivationReason reason;
        bool minimised;  // else hidden
        bool restored;
    };
    const Case cases[] = {
        {QSystemTrayIcon::Trigger, false, true},      {QSystemTrayIcon::Trigger, true, true},
        {QSystemTrayIcon::DoubleClick, false, true},  {QSystemTrayIcon::DoubleClick, true, true},
        {QSystemTrayIcon::Context, false, false},     {QSystemTrayIcon::MiddleClick, false, false},
        {QSystemTrayIcon::Unknown, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reason " << c.reason << (c.minimised ? " minimised" : " hidden"));
        DialogFixture f;
        CDictionaryDlg& dialog = f.OpenLoaded();
        dialog.AddTrayIcon();
        ASSERT_NE(dialog.TrayIcon(), nullptr);
        if (c.minimised) {
            dialog.showMinimized();
            ASSERT_TRUE(WaitUntil([&] { return dialog.isMinimized(); }));
        } else {
            dialog.hide();
        }
        emit dialog.TrayIcon()->activated(c.reason);
        EXPECT_EQ(dialog.isVisible() && !dialog.isMinimized(), c.restored);
        EXPECT_FALSE(dialog.TrayIconShown());
    }
}

TEST(TrayDialog, TheTooltipIsCutTo127Characters) {
    CTrayDialog tray;
    tray.SetTrayTooltip(QString(200, QLatin1Char('x')));
    EXPECT_EQ(tray.TrayTooltip().size(), CTrayDialog::kTooltipLimit);
    tray.SetTrayTooltip(QStringLiteral("Runeblitz"));
    EXPECT_EQ(tray.TrayTooltip(), "Runeblitz");
    EXPECT_FALSE(tray.RemoveTrayIcon());
    EXPECT_FALSE(tray.UpdateTrayIcon());
}

TEST(NoTray, HidingToTheTrayKeepsTheWindowAndSaysWhy) {
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "the offscreen platform has no tray";
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    dialog.MenuCommand(menu_ids::kMinimizeToTray)->trigger();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.TrayIconShown());
    EXPECT_EQ(dialog.StatusText(), menu_ids::kNoTrayStatus);
}

TEST(NoTray, MinimisingWithMinimizeToTrayLeavesItOnTheTaskBarAndSaysWhy) {
    struct Case {
        const char* settings;
        bool told;
    };
    for (const Case c : {Case{"[GENERAL]\nMinimizeToTray:=1\n", true}, Case{"[GENERAL]\nMinimizeToTray:=0\n", false}}) {
        SCOPED_TRACE(c.settings);
        Options options;
        options.settings = c.settings;
        DialogFixture f(options);
        CDictionaryDlg& dialog = f.OpenLoaded();
        dialog.showMinimized();
        ASSERT_TRUE(WaitUntil([&] { return dialog.isMinimized(); }));
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.StatusText() == menu_ids::kNoTrayStatus, c.told);
        EXPECT_FALSE(dialog.TrayIconShown());
    }
}

TEST(TrayMenu, ExitEndsTheWindowAtOnceEvenWhileLoading) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.Open();
    const Finish finish = WatchFinish(dialog);
    // The loader waits for this thread, so the load is still running.
    ASSERT_EQ(dialog.Work().busy, 1);
    QAction* exit = dialog.TrayMenu()->findChild<QAction*>(QString::number(menu_ids::kTrayExit));
    ASSERT_NE(exit, nullptr);
    exit->trigger();
    EXPECT_EQ(finish->result, QDialog::Rejected);
    EXPECT_EQ(finish->busy, 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Timers().IsActive(kCloseTimer));
    f.dialog.reset();  // stops and joins the loader
}

}  // namespace
}  // namespace quillrush
