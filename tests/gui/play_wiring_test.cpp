// The play buttons of the main window wired to the engine, over the
// in-memory desktop showing the practice board's "regular" fixture.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "app/dialog_controls.h"
#include "app/dictionary_dlg_play.h"
#include "ui/skin_bitmaps.h"
#include "app/skin_button.h"
#include "app/word_list_box.h"
#include "board_pictures.h"
#include "dialog_fixture.h"
#include "platform/fake/fake_desktop.h"

namespace quillrush::test {
namespace {

using testing_art::kFrame;

class PlayWiringTest : public ::testing::Test {
protected:
    explicit PlayWiringTest(Options options = Settings()) : fixture(std::move(options)) {}

    void ShowGame(const std::string& name = "regular") {
        const std::optional<ScreenImage> fixture = testing_art::Fixture(name);
        ASSERT_TRUE(fixture.has_value());
        const platform::WindowId game =
            desktop.AddWindow(testing_art::GameWindow(testing_art::FixtureWindowPicture(*fixture, kFrame), kFrame));
        desktop.SetForeground(game);
    }
    CDictionaryDlg& Open() {
        CDictionaryDlg& dialog = fixture.OpenLoaded();
        wiring = std::make_unique<PlayWiring>(dialog, desktop);
        return dialog;
    }
    void Click(int id) { QTest::mouseClick(fixture.dialog->Button(id), Qt::LeftButton); }
    bool AutoplayShows(const skin_ids::Looks& looks) const {
        for (int i = 0; i < 3; ++i)
            if (fixture.dialog->GetButtonBitmap(controls::kAutoplay, i).toImage() !=
                EmbeddedPixmap(looks[static_cast<std::size_t>(i)]).toImage())
                return false;
        return true;
    }

    // No hint timer: every scan in these tests is one a button asked for.
    static Options Settings() {
        Options options;
        options.settings = "[GENERAL]\nAlwaysHint:=0\nAlwaysOnTop:=0\n";
        return options;
    }

    DialogFixture fixture;
    platform::fake::FakeDesktop desktop;
    std::unique_ptr<PlayWiring> wiring;
};

TEST_F(PlayWiringTest, ScanSolveShowsTheGamesLettersAndTheWordCount) {
    ShowGame();
    CDictionaryDlg& dialog = Open();
    Click(controls::kScanSolve);
    EXPECT_EQ(dialog.Board().Letters(), (TileLetters{"Q", "U", "I", "C", "K", "V", "Y", "N", "G", "T"}));
    EXPECT_EQ(dialog.StatusText(), "0 word(s) found");
    EXPECT_EQ(dialog.Columns().TotalCount(), 0u);
}

TEST_F(PlayWiringTest, ScanSolveWithoutTheGameSaysSo) {
    CDictionaryDlg& dialog = Open();
    const TileLetters greeting = dialog.Board().Letters();
    Click(controls::kScanSolve);
    EXPECT_EQ(dialog.StatusText(), "Game Window not found");
    EXPECT_EQ(dialog.Board().Letters(), greeting);
}

TEST_F(PlayWiringTest, AutoplayShowsStopWhileItRunsAndStopEndsIt) {
    ShowGame();
    Open();
    ASSERT_TRUE(AutoplayShows(skin_ids::kAutoplay));
    Click(controls::kAutoplay);
    EXPECT_TRUE(wiring->Engine().State().autoPlay);
    EXPECT_TRUE(AutoplayShows(skin_ids::kStop));
    Click(controls::kAutoplay);
    EXPECT_FALSE(wiring->Engine().State().autoPlay);
    EXPECT_TRUE(AutoplayShows(skin_ids::kAutoplay));
    EXPECT_FALSE(fixture.dialog->Timers().IsActive(1));
}

TEST_F(PlayWiringTest, AutoplayWithoutTheGameKeepsItsImages) {
    Open();
    Click(controls::kAutoplay);
    EXPECT_FALSE(wiring->Engine().State().autoPlay);
    EXPECT_TRUE(AutoplayShows(skin_ids::kAutoplay));
    EXPECT_FALSE(fixture.dialog->Timers().IsActive(1));
}

TEST_F(PlayWiringTest, ClosingTheWindowDuringAutoplayStopsItAndReleasesTheButton) {
    ShowGame();
    CDictionaryDlg& dialog = Open();
    Click(controls::kAutoplay);
    ASSERT_TRUE(wiring->Engine().State().autoPlay);
    desktop.ClearEvents();
    dialog.close();
    EXPECT_FALSE(wiring->Engine().State().autoPlay);
    for (int id : {1, 2, 3, 3333, 9393}) EXPECT_FALSE(dialog.Timers().IsActive(id)) << id;
    ASSERT_EQ(desktop.Events().size(), 1u);
    EXPECT_EQ(desktop.Events()[0].kind, platform::fake::InputEvent::Kind::Button);
    EXPECT_FALSE(desktop.Events()[0].down);
}

// Space on the focused Autoplay button starts auto-play, and the focus stays
// there, so Space stops it again.
TEST_F(PlayWiringTest, SpaceOnAutoplayStartsAndStopsItWithTheFocusKept) {
    ShowGame();
    CDictionaryDlg& dialog = Open();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    CSkinButton* button = dialog.Button(controls::kAutoplay);
    button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(button->hasFocus());
    QTest::keyClick(button, Qt::Key_Space);
    ASSERT_TRUE(wiring->Engine().State().autoPlay);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), button);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_FALSE(wiring->Engine().State().autoPlay);
    EXPECT_TRUE(button->hasFocus());
}

// A screen reader finds every control by name, hears what the buttons do,
// and reads the status line, whose changes it is told of.
TEST_F(PlayWiringTest, ControlsAndTheStatusLineAreNamedForScreenReaders) {
    ShowGame();
    CDictionaryDlg& dialog = Open();
    const auto accessible = [](QWidget* widget) { return QAccessible::queryAccessibleInterface(widget); };
    for (int id : {controls::kAutoplay, controls::kScanSolve, controls::kShowHint, controls::kPlayHint,
                   controls::kCollapse}) {
        QAccessibleInterface* button = accessible(dialog.Button(id));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->text(QAccessible::Name).isEmpty()) << id;
        EXPECT_FALSE(button->text(QAccessible::Description).isEmpty()) << id;
    }
    for (int column = 1; column <= 4; ++column)
        EXPECT_EQ(accessible(dialog.ColumnBox(column))->text(QAccessible::Name),
                  QStringLiteral("Words, column %1").arg(column));
    QAccessibleInterface* status = accessible(dialog.Control(controls::kStatusLine));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->role(), QAccessible::StatusBar);
    Click(controls::kScanSolve);
    EXPECT_EQ(status->text(QAccessible::Name).toStdString(), "0 word(s) found");
    Click(controls::kAutoplay);
    EXPECT_EQ(accessible(dialog.Button(controls::kAutoplay))->text(QAccessible::Name), "Stop");
    Click(controls::kAutoplay);
    EXPECT_EQ(accessible(dialog.Button(controls::kAutoplay))->text(QAccessible::Name), "Autoplay");
    Click(controls::kCollapse);
    EXPECT_EQ(accessible(dialog.Button(controls::kCollapse))->text(QAccessible::Name), "Expand");
}

// The menus open by their Alt keys while auto-play runs.
TEST_F(PlayWiringTest, MenusOpenByTheirAltKeysDuringAutoplay) {
    struct Case {
        Qt::Key key;
        const char* title;
    };
    ShowGame();
    CDictionaryDlg& dialog = Open();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    Click(controls::kAutoplay);
    ASSERT_TRUE(wiring->Engine().State().autoPlay);
    for (const Case c : {Case{Qt::Key_O, "&Options"}, Case{Qt::Key_R, "&Room"}, Case{Qt::Key_H, "&Help"},
                         Case{Qt::Key_W, "&Window"}}) {
        SCOPED_TRACE(c.title);
        QMenu* menu = nullptr;
        for (QAction* title : dialog.findChild<QMenuBar*>()->actions())
            if (title->text() == c.title) menu = title->menu();
        ASSERT_NE(menu, nullptr);
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &dialog, c.key, Qt::AltModifier);
        EXPECT_TRUE(WaitUntil([&] { return menu->isVisible(); }));
        menu->close();
        ASSERT_TRUE(WaitUntil([&] { return QApplication::activePopupWidget() == nullptr; }));
        EXPECT_TRUE(wiring->Engine().State().autoPlay);
    }
    Click(controls::kAutoplay);
    EXPECT_FALSE(wiring->Engine().State().autoPlay);
}

// The screen's picture as the desktop portal shares it: the whole window
// drawn there by Qt itself, put over the game's marker. Only the wiring's
// own look of the window tells the two apart.
TEST_F(PlayWiringTest, ScanSolveSaysWhenOurOwnWindowCoversTheGame) {
    ShowGame();
    CDictionaryDlg& dialog = Open();
    wiring->LookForOwnWindow();
    Click(controls::kScanSolve);
    ASSERT_EQ(dialog.StatusText(), "0 word(s) found");

    platform::fake::FakeWindow& game = *desktop.Window(desktop.TopLevelWindows().front());
    const ScreenImage clean = game.picture;
    const QImage drawn = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const platform::Point marker{kFrame.left + testing_art::kFixtureAnchor.x,
                                 kFrame.top + testing_art::kFixtureAnchor.y};
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor c = drawn.pixelColor(x, y);
            testing_art::SetTopDownPixel(game.picture, marker.x - 100 + x, marker.y - 50 + y,
                                         MakeColour(c.red(), c.green(), c.blue()));
        }
    for (int press = 0; press < 2; ++press) {  // and again while it stays
        Click(controls::kScanSolve);
        EXPECT_EQ(dialog.StatusText(), kOwnWindowCoversGame);
    }
    // Moved aside: the game is found again (the line cleared) and its board read.
    game.picture = clean;
    dialog.Board().SetTileLetters(TileLetters{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"});
    Click(controls::kScanSolve);
    EXPECT_EQ(dialog.Board().Letters(), (TileLetters{"Q", "U", "I", "C", "K", "V", "Y", "N", "G", "T"}));
    EXPECT_EQ(dialog.StatusText(), "0 word(s) found");
}

// "ab" runs along touching tiles of the three-row board; the bonus round
// wants words that use every letter of the row.
class BonusRoundTest : public PlayWiringTest {
protected:
    BonusRoundTest() : PlayWiringTest(WithWords("ab\r\njihgfedcba\r\n")) {}
    static Options WithWords(std::string dictionary) {
        Options options = Settings();
        options.dictionary = std::move(dictionary);
        return options;
    }
};

TEST_F(BonusRoundTest, TypedLettersInABonusRoundGetTheBonusSearch) {
    ShowGame("row1");
    CDictionaryDlg& dialog = Open();
    Click(controls::kScanSolve);
    ASSERT_EQ(dialog.Board().Letters(), (TileLetters{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}));
    ASSERT_EQ(dialog.Columns().Words(4), std::vector<std::string>{"jihgfedcba"});

    // The player retypes the first tile and presses Enter.
    fixture.ClickTile(0);
    fixture.Key(Qt::Key_A);
    fixture.Key(Qt::Key_Return);
    EXPECT_EQ(dialog.Columns().Words(4), std::vector<std::string>{"jihgfedcba"});
    EXPECT_TRUE(dialog.Columns().Words(1).empty());
    EXPECT_EQ(dialog.StatusText(), "1 word(s) found");
}

}  // namespace
}  // namespace quillrush::test
