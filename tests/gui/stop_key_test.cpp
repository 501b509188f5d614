// The stop key and the tray menu's auto-play item, wired to the real engine
// over the in-memory desktop showing the practice board. The grab is a fake
// whose "key presses" come through a pipe, so the app's socket notifier is
// the path that delivers them, as with the X connection.

#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequenceEdit>
#include <QMenu>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "app/dialog_controls.h"
#include "app/dictionary_dlg_play.h"
#include "app/menu_commands.h"
#include "app/skin_button.h"
#include "app/stop_key.h"
#include "board_pictures.h"
#include "dialog_fixture.h"
#include "modal_runner.h"
#include "options/program_options.h"
#include "platform/fake/fake_desktop.h"

namespace quillrush::test {
namespace {

using testing_art::kFrame;

// The keyboard behind the fake grab: what was bound, and a pipe whose
// readable end the program watches.
struct FakeKeyboard {
    FakeKeyboard() { EXPECT_EQ(pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0); }
    ~FakeKeyboard() {
        close(fds[0]);
        close(fds[1]);
    }
    void Press() { EXPECT_EQ(write(fds[1], "k", 1), 1); }
    // Nothing written is left unread.
    bool Drained() const {
        char byte;
        return read(fds[0], &byte, 1) < 0;
    }

    int fds[2] = {-1, -1};
    platform::HotkeyResult failure = platform::HotkeyResult::Bound;
    std::vector<platform::KeyChord> binds;
    bool bound = false;
};

class FakeHotkey final : public platform::GlobalHotkey {
public:
    explicit FakeHotkey(FakeKeyboard& keyboard) : keyboard_(keyboard) {}
    platform::HotkeyResult Bind(const platform::KeyChord& chord) override {
        keyboard_.binds.push_back(chord);
        keyboard_.bound = keyboard_.failure == platform::HotkeyResult::Bound;
        return keyboard_.failure;
    }
    void Unbind() override { keyboard_.bound = false; }
    int EventDescriptor() const override { return keyboard_.fds[0]; }
    bool TakePressed() override {
        char bytes[16];
        bool any = false;
        while (read(keyboard_.fds[0], bytes, sizeof bytes) > 0) any = true;
        return any && keyboard_.bound;
    }

private:
    FakeKeyboard& keyboard_;
};

constexpr std::uint32_t kCtrlAltShift = platform::kChordControl | platform::kChordAlt | platform::kChordShift;

class StopKeyTest : public ::testing::Test {
protected:
    void Open(const std::string& settings, platform::HotkeyReach reach = platform::HotkeyReach::Everywhere) {
        Options options;
        options.settings = "[GENERAL]\nAlwaysHint:=0\nAlwaysOnTop:=0\n" + settings;
        fixture = std::make_unique<DialogFixture>(options);
        const std::optional<ScreenImage> picture = testing_art::Fixture("regular");
        ASSERT_TRUE(picture.has_value());
        desktop = std::make_unique<platform::fake::FakeDesktop>();
        const platform::WindowId game =
            desktop->AddWindow(testing_art::GameWindow(testing_art::FixtureWindowPicture(*picture, kFrame), kFrame));
        desktop->SetForeground(game);
        CDictionaryDlg& dialog = fixture->OpenLoaded();
        wiring = std::make_unique<PlayWiring>(dialog, *desktop);
        stopKey = std::make_unique<StopKey>(dialog, wiring->Engine(), std::make_unique<FakeHotkey>(keyboard), reach);
    }
    bool AutoPlay() { return wiring->Engine().State().autoPlay; }
    void ClickAutoplay() { QTest::mouseClick(fixture->dialog->Button(controls::kAutoplay), Qt::LeftButton); }
    // The wiring takes the dialog's hooks, so the last status text is what can be seen.
    std::string Status() const { return fixture->dialog->StatusText(); }
    QAction* TrayItem() const { return fixture->dialog->TrayMenu()->findChild<QAction*>("32791"); }

    FakeKeyboard keyboard;
    std::unique_ptr<platform::fake::FakeDesktop> desktop;
    std::unique_ptr<DialogFixture> fixture;
    std::unique_ptr<PlayWiring> wiring;
    std::unique_ptr<StopKey> stopKey;  // last: it goes first
};

TEST_F(StopKeyTest, TheKeyStopsAutoplayThroughTheNotifier) {
    Open("");
    ASSERT_EQ(keyboard.binds, (std::vector<platform::KeyChord>{{'s', kCtrlAltShift}}));
    ClickAutoplay();
    ASSERT_TRUE(AutoPlay());
    keyboard.Press();
    EXPECT_TRUE(WaitUntil([&] { return !AutoPlay(); }));
    EXPECT_EQ(TrayItem()->text(), menu_ids::kTrayStartAutoPlay);
    for (int id : {1, 2, 3}) EXPECT_FALSE(fixture->dialog->Timers().IsActive(id)) << id;
    EXPECT_EQ(stopKey->Problem(), "");
}

TEST_F(StopKeyTest, PressedWhileAutoplayIsOffItStartsNothing) {
    Open("");
    keyboard.Press();
    ASSERT_TRUE(WaitUntil([&] { return keyboard.Drained(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(AutoPlay());
    EXPECT_FALSE(fixture->dialog->Timers().IsActive(1));
    EXPECT_EQ(TrayItem()->text(), menu_ids::kTrayStartAutoPlay);
}

// What cannot be bound is said when binding and again when auto-play
// starts; such a key, or none, leaves auto-play running.
TEST_F(StopKeyTest, AKeyThatCannotBeBoundIsSaidAndStopsNothing) {
    struct Case {
        const char* name;
        std::string settings;
        platform::HotkeyResult failure;
        std::size_t binds;
        const char* said;  // "" for nothing
    };
    const Case cases[] = {
        {"taken by another program", "", platform::HotkeyResult::Taken, 1,
         "Stop key Ctrl+Alt+Shift+S is taken by another program"},
        {"no such key", "[AUTO-PLAY]\nStopKey:=Ctrl+Alt+F35\n", platform::HotkeyResult::NoSuchKey, 1,
         "Stop key Ctrl+Alt+F35: this keyboard has no such key"},
        {"no X display", "", platform::HotkeyResult::NoDisplay, 1,
         "Stop key Ctrl+Alt+Shift+S cannot work: no X display"},
        {"not a chord", "[AUTO-PLAY]\nStopKey:=Shift+S\n", platform::HotkeyResult::Bound, 0,
         "Stop key Shift+S is not usable: it needs Ctrl, Alt or Meta"},
        {"switched off", "[AUTO-PLAY]\nStopKey:=\n", platform::HotkeyResult::Bound, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keyboard.binds.clear();
        keyboard.failure = c.failure;
        Open(c.settings);
        EXPECT_EQ(keyboard.binds.size(), c.binds);
        EXPECT_EQ(stopKey->Problem(), c.said);
        if (*c.said) {
            EXPECT_EQ(Status(), c.said);
        }
        fixture->dialog->SetStatusText("before the start");
        ClickAutoplay();
        ASSERT_TRUE(AutoPlay());
        if (*c.said) {
            EXPECT_EQ(Status(), c.said);
        } else {
            EXPECT_EQ(Status().rfind("Stop key", 0), std::string::npos) << Status();
        }
        keyboard.Press();
        ASSERT_TRUE(WaitUntil([&] { return keyboard.Drained(); }));
        QCoreApplication::processEvents();
        EXPECT_TRUE(AutoPlay());
        ClickAutoplay();
        stopKey.reset();
        wiring.reset();
        fixture.reset();
    }
}

TEST_F(StopKeyTest, UnderWaylandTheLimitIsSaidOnceWhenAutoplayFirstStarts) {
    Open("", platform::HotkeyReach::XFocusOnly);
    EXPECT_NE(Status(), kStopKeyXFocusOnly);
    ClickAutoplay();
    ASSERT_TRUE(AutoPlay());
    EXPECT_EQ(Status(), kStopKeyXFocusOnly);
    keyboard.Press();
    ASSERT_TRUE(WaitUntil([&] { return !AutoPlay(); }));
    fixture->dialog->SetStatusText("stopped");
    ClickAutoplay();
    ASSERT_TRUE(AutoPlay());
    EXPECT_NE(Status(), kStopKeyXFocusOnly);
}

// OK in the options binds the chord it holds; one that cannot be grabbed
// is said at once, and the key then stops nothing.
TEST_F(StopKeyTest, OkInTheOptionsRebindsTheNewChord) {
    Open("");
    const auto runOptions = [&](const char* chord) {
        return RunModal<CProgramOptions>(
            *fixture->dialog, [&] { fixture->dialog->MenuCommand(controls::kProgramOptions)->trigger(); },
            [chord](CProgramOptions& options) {
                options.StopKeyEdit()->setKeySequence(QKeySequence(QString::fromLatin1(chord)));
                QTest::mouseClick(options.Control(options_ids::kOk), Qt::LeftButton);
            });
    };
    constexpr std::uint32_t kCtrlAlt = platform::kChordControl | platform::kChordAlt;
    struct Case {
        const char* chord;
        platform::HotkeyResult result;
        const char* said;  // the status line after OK ("" for nothing of the stop key)
        bool stops;
    };
    const Case cases[] = {
        {"Ctrl+Alt+K", platform::HotkeyResult::Bound, "", true},
        {"Ctrl+Alt+J", platform::HotkeyResult::Taken, "Stop key Ctrl+Alt+J is taken by another program", false},
        {"Ctrl+Alt+K", platform::HotkeyResult::Bound, "", true},
    };
    std::vector<platform::KeyChord> binds = {{'s', kCtrlAltShift}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chord);
        keyboard.failure = c.result;
        fixture->dialog->SetStatusText("before OK");
        ASSERT_TRUE(runOptions(c.chord));
        binds.push_back({static_cast<std::uint32_t>(QChar::fromLatin1(c.chord[9]).toLower().unicode()), kCtrlAlt});
        EXPECT_EQ(keyboard.binds, binds);
        EXPECT_EQ(Status(), *c.said ? c.said : "before OK");
        ClickAutoplay();
        ASSERT_TRUE(AutoPlay());
        keyboard.Press();
        if (c.stops) {
            EXPECT_TRUE(WaitUntil([&] { return !AutoPlay(); }));
        } else {
            ASSERT_TRUE(WaitUntil([&] { return keyboard.Drained(); }));
            QCoreApplication::processEvents();
            EXPECT_TRUE(AutoPlay());
            ClickAutoplay();
        }
        ASSERT_FALSE(AutoPlay());
    }
}

// The tray menu's item does what the Autoplay/Stop button does and says
// which of the two it will do.
TEST_F(StopKeyTest, TheTrayItemStartsAndStopsAutoplayAndFollowsTheButton) {
    Open("");
    QAction* item = TrayItem();
    ASSERT_NE(item, nullptr);
    QStringList texts;
    for (const QAction* action : fixture->dialog->TrayMenu()->actions()) texts << action->text();
    EXPECT_EQ(texts, (QStringList{"Show..", "Start auto-play", "Exit"}));
    struct Step {
        const char* name;
        bool byTray;
        bool autoPlay;
        const char* text;
    };
    const Step steps[] = {
        {"tray starts", true, true, "Stop auto-play"},
        {"tray stops", true, false, "Start auto-play"},
        {"button starts", false, true, "Stop auto-play"},
        {"tray stops what the button started", true, false, "Start auto-play"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.byTray)
            item->trigger();
        else
            ClickAutoplay();
        EXPECT_EQ(AutoPlay(), step.autoPlay);
        EXPECT_EQ(fixture->dialog->Timers().IsActive(1), step.autoPlay);
        EXPECT_EQ(item->text().toStdString(), step.text);
    }
}

}  // namespace
}  // namespace quillrush::test
