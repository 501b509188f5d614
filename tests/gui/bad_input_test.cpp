// Bad input around the window: dictionaries that cannot be read, a sound file
// that is not there, bitmaps that are missing. The window opens and works.

#include <sys/stat.h>

#include <filesystem>
#include <gtest/gtest.h>

#include "app/dialog_controls.h"
#include "app/skin_button.h"
#include "dialog_fixture.h"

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

TEST(BadInput, UnreadableDictionariesGiveAnEmptyStoreAndAWorkingWindow) {
    test::TempDir scratch;
    std::filesystem::create_directory(scratch.File("words.d"));
    ASSERT_EQ(::mkfifo(scratch.File("pipe").c_str(), 0600), 0);
    const std::string regular = scratch.Write("plain.txt", "gly\n");
    // A sparse file beyond what the store can address.
    const std::string huge = scratch.Write("huge.dat", "");
    std::filesystem::resize_file(huge, (std::uintmax_t{1} << 32) + 10);
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"a directory", scratch.File("words.d")},
        {"a pipe", scratch.File("pipe")},
        {"below a plain file", regular + "/words.dat"},
        {"missing", scratch.File("none.dat")},
        {"huge", huge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Options options;
        options.settings = "[DICTIONARY]\nDictFile:=" + c.path + "\n";
        DialogFixture f(options);
        CDictionaryDlg& dialog = f.OpenLoaded();
        EXPECT_EQ(f.statuses, test::kStartupStatuses);
        EXPECT_EQ(dialog.DictionaryInUse(), c.path);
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
