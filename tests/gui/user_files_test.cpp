// Where the main window keeps its settings and its default dictionary: a
// program in a folder the user may write keeps both beside itself, and the
// first start copies the game-ready word list there.

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

#include "app/dialog_controls.h"
#include "dialog_fixture.h"
#include "modal_runner.h"
#include "options/program_options.h"

namespace quillrush {
namespace {

using test::DialogFixture;
using test::ReadBytes;
using test::RunModal;

// A program folder laid out as an install is: bin/ beside share/quillrush/.
struct ProgramFolder {
    ProgramFolder() {
        std::filesystem::create_directories(f.dir.File("bin"));
        std::filesystem::create_directories(f.dir.File("share/quillrush"));
        f.dir.Write("share/quillrush/game-words.txt", test::kGreetingDictionary);
        f.environment.programDirectory = f.dir.File("bin");
        f.environment.settingsPath.clear();  // found the way the real program finds it
    }
    DialogFixture f;
};

TEST(UserFiles, FirstStartCopiesTheGameListBesideAWritableProgramAndLoadsIt) {
    ProgramFolder p;
    CDictionaryDlg& dialog = p.f.OpenLoaded();
    EXPECT_EQ(ReadBytes(p.f.dir.File("bin/dictionary.dat")), std::string(test::kGreetingDictionary));
    EXPECT_EQ(dialog.Settings().DictFile, p.f.dir.File("bin/dictionary.dat"));
    // The greeting's words of that list are listed: the copy is what loaded.
    EXPECT_EQ(dialog.Columns().Words(0), (std::vector<std::string>{"gly", "hm", "hop", "my", "ohm", "or"}));

    // Options OK saves beside the program.
    ASSERT_TRUE(RunModal<CProgramOptions>(
        dialog, [&] { dialog.MenuCommand(controls::kProgramOptions)->trigger(); },
        [](CProgramOptions& options) { options.accept(); }));
    const auto saved = ReadBytes(p.f.dir.File("bin/Glyphmoor.ini"));
    ASSERT_TRUE(saved.has_value());
    EXPECT_NE(saved->find("PlaySpeed:=3"), std::string::npos) << *saved;
    EXPECT_NE(saved->find("DictFile:=" + p.f.dir.File("bin/dictionary.dat")), std::string::npos) << *saved;
}

TEST(UserFiles, AnExistingDictionaryIsNeverReplaced) {
    ProgramFolder p;
    p.f.dir.Write("bin/dictionary.dat", "hop\r\n");
    CDictionaryDlg& dialog = p.f.OpenLoaded();
    EXPECT_EQ(ReadBytes(p.f.dir.File("bin/dictionary.dat")), "hop\r\n");
    EXPECT_EQ(dialog.Columns().Words(0), (std::vector<std::string>{"hop"}));
}

TEST(UserFiles, AChosenDictionaryGetsNoCopyOfTheGameList) {
    ProgramFolder p;
    const std::string chosen = p.f.dir.Write("mine.txt", "ohm\n");
    p.f.dir.Write("bin/Glyphmoor.ini", "[DICTIONARY]\r\nDictFile:=" + chosen + "\r\n");
    CDictionaryDlg& dialog = p.f.OpenLoaded();
    EXPECT_FALSE(std::filesystem::exists(p.f.dir.File("bin/dictionary.dat")));
    EXPECT_EQ(dialog.Columns().Words(0), (std::vector<std::string>{"ohm"}));
}

// Nothing to copy: the start goes on, and the missing dictionary is named
// where "Searching Completed" would stand.
TEST(UserFiles, WithoutAGameListTheStartSaysTheDictionaryIsMissing) {
    ProgramFolder p;
    std::filesystem::remove(p.f.dir.File("share/quillrush/game-words.txt"));
    CDictionaryDlg& dialog = p.f.Open();
    ASSERT_TRUE(test::WaitUntil([&] { return dialog.Work().busy == 0 && p.f.statuses.size() >= 4; }));
    EXPECT_FALSE(std::filesystem::exists(p.f.dir.File("bin/dictionary.dat")));
    EXPECT_TRUE(dialog.Columns().Words(0).empty());
    EXPECT_EQ(p.f.statuses, (std::vector<std::string>{"This is a GUI application", "Loading In Progress...",
                                                      "Searching In Progress...", "Dictionary not found"}));
}

}  // namespace
}  // namespace quillrush
