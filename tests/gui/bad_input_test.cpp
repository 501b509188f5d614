// Bad input around the window: dictionaries that cannot be read, a sound file
// that is not there, bitmaps that are missing. The window opens and works.

#include <sys/stat.h>

#include <filesystem>
#include <gtest/gtest.h>

#include "app/dialog_controls.h"
#include "app/skin_button.h"
#include "app/status_static.h"
#include "dialog_fixture.h"
#include "support/bad_dictionaries.h"

namespace quillrush {
namespace {

using test::DialogFixture;
using test::Options;

// Types O and R into tiles 0 and 1 (Tab empties tile 2) and solves: with
// the greeting dictionary that gives hm, hop, ohm, or and Omro.
void TypeAndSolve(DialogFixture& f) {
    f.ClickTile(0);
    for (const Qt::Key key : {Qt::Key_O, Qt::Key_R}) {
        f.Key(key);
        f.Key(Qt::Key_Tab);
    }
    f.Key(Qt::Key_Return);
}

// Each dictionary that cannot be used says what is wrong where "Searching
// Completed" would stand; the window starts with an empty store and works.
TEST(BadInput, UnusableDictionariesSayWhyAndLeaveAWorkingWindow) {
    for (const test::BadDictionary& c : test::BadDictionaries()) {
        if (c.asTestUser) continue;  // the window runs as the test's own user
        SCOPED_TRACE(c.name);
        test::TempDir scratch;
        const std::string path = c.make(scratch);
        Options options;
        options.settings = "[GENERAL]\nAlwaysHint:=0\n[DICTIONARY]\nDictFile:=" + path + "\n";
        DialogFixture f(options);
        CDictionaryDlg& dialog = f.Open();
        ASSERT_TRUE(test::WaitUntil([&] { return dialog.Work().busy == 0 && f.statuses.size() >= 4; }));
        EXPECT_EQ(f.statuses, (std::vector<std::string>{"This is a GUI application", "Loading In Progress...",
                                                        "Searching In Progress...", c.problem}));
        EXPECT_EQ(dialog.StatusLine()->Text(), c.problem);
        EXPECT_EQ(dialog.DictionaryInUse(), path);
        EXPECT_EQ(dialog.Store()->Count(), 0u);
        EXPECT_EQ(dialog.Columns().TotalCount(), 0u);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.Button(controls::kScanSolve)->isEnabled());
        TypeAndSolve(f);
        EXPECT_EQ(dialog.StatusText(), "0 word(s) found");
    }
}

TEST(BadInput, AMissingSoundFileIsSilentlyNotPlayed) {
    Options options;
    options.recordSound = false;  // the real player
    test::TempDir scratch;
    options.settings = "[SOUND]\nPlaySoundOnStart2:=1\nSoundFile:=" + scratch.File("none.wav") + "\n";
    DialogFixture f(options);
    CDictionaryDlg& dialog = f.OpenLoaded();
    EXPECT_EQ(f.statuses, test::kStartupStatuses);
    TypeAndSolve(f);
    EXPECT_EQ(dialog.StatusText(), "5 word(s) found");  // hm, hop, ohm, or, Omro
}

TEST(BadInput, WithoutAnyBitmapTheWindowIsDrawnPlainAndWorks) {
    Options options;
    options.allBitmapsMissing = true;
    DialogFixture f(options);
    CDictionaryDlg& dialog = f.OpenLoaded();
    EXPECT_EQ(f.statuses, test::kStartupStatuses);
    for (int id : controls::kSkinButtons) {
        EXPECT_FALSE(dialog.Button(id)->DrawsBitmap()) << id;
        EXPECT_EQ(dialog.Button(id)->size(), QSize(66, 27)) << id;
    }
    QTest::mouseClick(dialog.Button(controls::kCollapse), Qt::LeftButton);
    EXPECT_TRUE(dialog.Collapsed());
    QTest::mouseClick(dialog.Button(controls::kCollapse), Qt::LeftButton);
    EXPECT_FALSE(dialog.Collapsed());
    TypeAndSolve(f);
    EXPECT_EQ(dialog.StatusText(), "5 word(s) found");
}

TEST(BadInput, ASettingsFileThatIsADirectoryGivesDefaults) {
    test::TempDir scratch;
    std::filesystem::create_directory(scratch.File("Glyphmoor.ini"));
    DialogFixture f;
    f.environment.settingsPath = scratch.File("Glyphmoor.ini");
    CDictionaryDlg& dialog = f.OpenLoaded();
    EXPECT_EQ(dialog.Settings().DictFile, f.dir.File("dictionary.dat"));
    EXPECT_TRUE(dialog.Settings().AlwaysHint);
    EXPECT_EQ(dialog.Columns().Words(2), (std::vector<std::string>{"moyl", "Omro"}));
}

}  // namespace
}  // namespace quillrush
