// Typing letters into the tiles: selecting a tile, one character per tile,
// Backspace, Tab, Enter to solve, Escape ignored, and the clicks that are
// ignored while the window is collapsed or a load runs.

#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "ui/qt_timer_host.h"
#include "dialog_fixture.h"

namespace quillrush {
namespace {

using test::DialogFixture;

TEST(ManualEntry, ClickingATileSelectsItForTyping) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    ASSERT_TRUE(dialog.Timers().IsActive(kHintRefreshTimer));
    f.ClickTile(4);
    EXPECT_TRUE(dialog.Board().EditActive());
    EXPECT_EQ(dialog.Board().EditTile(), 4);
    EXPECT_EQ(f.Letter(4), "");
    EXPECT_EQ(dialog.StatusText(), "Press Enter To Solve");
    // Typing takes over from the repeating hint.
    EXPECT_FALSE(dialog.Timers().IsActive(kHintRefreshTimer));
}

TEST(ManualEntry, ATileTakesOneUpperCaseCharacterUntilBackspace) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    f.ClickTile(0);
    struct Step {
        Qt::Key key;
        std::string letter;  // tile 0 afterwards
    };
    const Step steps[] = {
        {Qt::Key_Q, "Q"}, {Qt::Key_Z, "Q"}, {Qt::Key_7, "Q"},  // the first character stays
        {Qt::Key_Backspace, ""}, {Qt::Key_Backspace, ""},      // an empty tile stays empty and selected
        {Qt::Key_7, "7"}, {Qt::Key_Backspace, ""}, {Qt::Key_M, "M"},
        {Qt::Key_Comma, "M"}, {Qt::Key_F5, "M"},              // other keys are swallowed
    };
    for (const Step& s : steps) {
        f.Key(s.key);
        EXPECT_EQ(f.Letter(0), s.letter) << s.key;
        EXPECT_TRUE(dialog.Board().EditActive());
        EXPECT_EQ(dialog.Board().EditTile(), 0);
    }
}

// Shift+Tab is the Tab key as well (Qt names it Backtab): both move on.
TEST(ManualEntry, TabMovesOnAndWrapsFromNineToZero) {
    const std::pair<const char*, std::function<void(QWidget*)>> tabs[] = {
        {"Tab", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Tab); }},
        {"Shift+Tab", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Backtab, Qt::ShiftModifier); }},
    };
    for (const auto& [name, tab] : tabs) {
        SCOPED_TRACE(name);
        DialogFixture f;
        CDictionaryDlg& dialog = f.OpenLoaded();
        f.ClickTile(8);
        f.Key(Qt::Key_A);
        tab(&dialog);
        EXPECT_EQ(dialog.Board().EditTile(), 9);
        EXPECT_EQ(f.Letter(8), "A");
        EXPECT_EQ(f.Letter(9), "");  // each Tab empties the tile it moves to
        f.Key(Qt::Key_B);
        tab(&dialog);
        EXPECT_EQ(dialog.Board().EditTile(), 0);
        EXPECT_EQ(f.Letter(9), "B");
        EXPECT_EQ(f.Letter(0), "");
        EXPECT_TRUE(dialog.Board().EditActive());
        EXPECT_EQ(dialog.StatusText(), "Press Enter To Solve");
    }
}

TEST(ManualEntry, EnterSolvesTheTypedLettersAndShowsTheCount) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    // P L A / N E T R / I C O
    const Qt::Key keys[] = {Qt::Key_P, Qt::Key_L, Qt::Key_A, Qt::Key_N, Qt::Key_E,
                            Qt::Key_T, Qt::Key_R, Qt::Key_I, Qt::Key_C, Qt::Key_O};
    f.ClickTile(0);
    for (const Qt::Key key : keys) {
        f.Key(key);
        if (key != Qt::Key_O) f.Key(Qt::Key_Tab);
    }
    EXPECT_EQ(dialog.Board().Letters(), (TileLetters{"P", "L", "A", "N", "E", "T", "R", "I", "C", "O"}));
    f.Key(Qt::Key_Return);
    EXPECT_FALSE(dialog.Board().EditActive());
    EXPECT_EQ(dialog.Columns().Words(1), std::vector<std::string>{"or"});
    EXPECT_TRUE(dialog.Columns().Words(2).empty());
    EXPECT_EQ(dialog.Columns().Words(3), (std::vector<std::string>{"coral", "plate"}));
    EXPECT_EQ(dialog.Columns().Words(4), std::vector<std::string>{"nectar"});
    EXPECT_EQ(dialog.StatusText(), "4 word(s) found");
    EXPECT_EQ(f.statuses.back(), "4 word(s) found");
    EXPECT_TRUE(dialog.isVisible());
}

TEST(ManualEntry, EnterWithoutATileSolvesNothingAndKeepsTheWindow) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    const std::size_t shown = f.statuses.size();
    f.Key(Qt::Key_Return);
    f.Key(Qt::Key_Enter);
    EXPECT_EQ(f.statuses.size(), shown);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
}

TEST(ManualEntry, EscapeNeverClosesTheWindow) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    bool finished = false;
    QObject::connect(&dialog, &QDialog::finished, [&] { finished = true; });
    f.Key(Qt::Key_Escape);  // idle
    f.ClickTile(2);
    f.Key(Qt::Key_Escape);  // typing
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(finished);
    EXPECT_TRUE(dialog.Board().EditActive());
}

TEST(ManualEntry, AClickOutsideTheTilesEndsTypingWithoutSolving) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    f.ClickTile(3);
    f.Key(Qt::Key_K);
    const std::size_t shown = f.statuses.size();
    QTest::mouseClick(dialog.Surface(), Qt::LeftButton, {}, QPoint(20, 250));
    EXPECT_FALSE(dialog.Board().EditActive());
    EXPECT_EQ(f.Letter(3), "K");
    EXPECT_EQ(f.statuses.size(), shown);
    f.Key(Qt::Key_J);  // no tile takes it now
    EXPECT_EQ(f.Letter(3), "K");
}

TEST(ManualEntry, ClicksAreIgnoredWhileCollapsed) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    const TileLetters before = dialog.Board().Letters();
    dialog.ToggleCollapsed();
    // Where tile 0 lies when expanded, and where the panel now is.
    f.ClickTile(0);
    QTest::mouseClick(dialog.Surface(), Qt::LeftButton, {}, QPoint(95, 50));
    EXPECT_FALSE(dialog.Board().EditActive());
    EXPECT_EQ(dialog.Board().Letters(), before);
}

TEST(ManualEntry, ClicksAreIgnoredWhileLoading) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.Open();
    // The loader is waiting for this thread, so the load is still running.
    ASSERT_EQ(dialog.Work().busy, 1);
    f.ClickTile(5);
    EXPECT_FALSE(dialog.Board().EditActive());
    EXPECT_EQ(f.Letter(5), "M");
    ASSERT_TRUE(f.WaitForSearchEnd());
}

TEST(ManualEntry, LeavingTheWindowEndsTyping) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    f.ClickTile(1);
    f.Key(Qt::Key_X);
    ASSERT_TRUE(dialog.Board().EditActive());
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(dialog.Board().EditActive());
    EXPECT_EQ(dialog.Board().EditTyped(), 0);
    EXPECT_EQ(f.Letter(1), "X");  // the tile keeps what it holds
}

}  // namespace
}  // namespace quillrush
