// The dictionary editor on its own: what it lists, search, add, remove,
// the selection that follows typing, CHANGE, Save, Done, Abort, Escape and
// the close box while a load runs, a save that fails, and the record of the
// dictionary path for Tessary.

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include "dialog_fixture.h"
#include "support/unprivileged.h"
#include "ui/qt_timer_host.h"
#include "editor/edit_dictionary.h"
#include "editor/editor_word_model.h"
#include "editor/shared_dictionary_path.h"
#include "settings/app_settings.h"
#include "settings/ini_file.h"
#include "words/word_order.h"

namespace quillrush {
namespace {

using namespace editor_ids;
using test::WaitUntil;

constexpr const char* kCatDogCat = "cat\r\ndog\r\nCat\r\n";

// A reader that holds the load until released or asked to stop, so a test
// can act while the editor is loading. Every wait is bounded.
class GatedReader {
public:
    EditorWordReader Reader(std::vector<std::string> words) {
        return [this, words](const std::string&, const std::atomic<int>& stop) {
            for (int i = 0; i < 20000 && !released_ && stop.load() != 1; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (stop.load() == 1) {
                sawStop_ = true;
                return std::vector<std::string>{};
            }
            return words;
        };
    }
    void Release() { released_ = true; }
    bool SawStop() const { return sawStop_; }

private:
    std::atomic<bool> released_{false};
    std::atomic<bool> sawStop_{false};
};

struct EditorFixture {
    explicit EditorFixture(const std::string& contents = kCatDogCat) {
        settings.DictFile = dir.Write("words.dat", contents);
        environment.sharedConfigFile = dir.File("Tessary.conf");  // absent unless a test writes it
        environment.chooseFile = [this](QWidget*, const FileRequest& request) -> std::optional<QString> {
            requests.push_back(request);
            return chosen;
        };
    }

    CEditDictionary& Open() {
        editor = std::make_unique<CEditDictionary>(settings, environment);
        editor->show();
        return *editor;
    }
    CEditDictionary& OpenLoaded() {
        Open();
        EXPECT_TRUE(WaitLoaded());
        return *editor;
    }
    bool WaitLoaded() {
        return WaitUntil([this] { return !editor->Loading() && editor->StatusText() == "Loading Completed"; });
    }

    std::vector<std::string> Words() const { return editor->Model()->List().Words(); }
    QLineEdit* Edit(int id) const { return static_cast<QLineEdit*>(editor->Control(id)); }
    bool Enabled(int id) const { return editor->Control(id)->isEnabled(); }
    void Click(int id) { QTest::mouseClick(editor->Control(id), Qt::LeftButton); }
    void Type(int id, const QString& text) {
        Edit(id)->clear();
        QTest::keyClicks(Edit(id), text);
    }
    // The selected word, or "" when none is selected.
    std::string Selected() const {
        const QModelIndexList rows = editor->List()->selectionModel()->selectedRows();
        return rows.size() == 1 ? editor->Model()->WordAt(rows.front().row()).toStdString() : std::string();
    }

    test::TempDir dir;
    AppSettings settings;
    CEditDictionary::Environment environment;
    std::optional<QString> chosen;
    std::vector<FileRequest> requests;
    std::unique_ptr<CEditDictionary> editor;  // last: it refers to `settings`
};

TEST(EditorList, CatDogCatListsBothCatsNextToEachOtherThenDog) {
    EditorFixture f(kCatDogCat);
    f.OpenLoaded();
    const std::vector<std::string> words = f.Words();
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(CompareCaseless(words[0], "cat"), 0);
    EXPECT_EQ(CompareCaseless(words[1], "cat"), 0);
    EXPECT_NE(words[0], words[1]);
    EXPECT_EQ(words[2], "dog");
    EXPECT_EQ(f.editor->Model()->rowCount(), 3);
}

// A long word is drawn whole: its row is as wide as the word, and the list
// scrolls sideways to it, whether it came with the file or was added.
TEST(EditorList, LongWordsAreShownWholeNotCut) {
    EditorFixture f("cat\r\nquadrillions\r\n");
    CEditDictionary& editor = f.OpenLoaded();
    QListView* list = editor.List();
    const QFontMetrics metrics(list->font());
    f.Type(kAddEdit, QStringLiteral("counterrevolutionaries"));
    f.Click(kAdd);
    for (const char* word : {"quadrillions", "counterrevolutionaries"}) {
        SCOPED_TRACE(word);
        const QModelIndexList found = editor.Model()->match(editor.Model()->index(0), Qt::DisplayRole,
                                                            QString::fromLatin1(word), 1, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        list->scrollTo(found.front());
        QCoreApplication::processEvents();
        EXPECT_GE(list->visualRect(found.front()).width(), metrics.horizontalAdvance(QString::fromLatin1(word)));
        EXPECT_EQ(list->textElideMode(), Qt::ElideNone);
    }
    EXPECT_GT(list->horizontalScrollBar()->maximum(), 0) << "the longest word is wider than the list";
}

TEST(EditorList, OnlyLettersMakeWords) {
    struct Case {
        const char* file;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"don't\r\n", {"don", "t"}},
        {"abc123\r\n", {"abc"}},
        {"zebra\r\nx", {"x", "zebra"}},  // the last byte, a word without a line end
        {"caf\xC3\xA9 na\xC3\xAFve\r\n", {"caf\xC3\xA9", "na\xC3\xAFve"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EditorFixture f(c.file);
        f.OpenLoaded();
        EXPECT_EQ(f.Words(), c.words);
    }
}

TEST(EditorList, AFileThatCannotBeReadGivesAnEmptyList) {
    EditorFixture f;
    f.settings.DictFile = f.dir.File("missing.dat");
    f.OpenLoaded();
    EXPECT_TRUE(f.Words().empty());
    EXPECT_EQ(f.editor->StatusText(), "Loading Completed");
}

TEST(EditorDialog, OpensWithTheFileInUseAndNothingToSave) {
    EditorFixture f;
    CEditDictionary& editor = f.OpenLoaded();
    EXPECT_EQ(editor.windowTitle(), "Edit Dictionary");
    EXPECT_EQ(static_cast<QLabel*>(editor.Control(kFileInUse))->text().toStdString(), f.settings.DictFile);
    EXPECT_EQ(editor.focusWidget(), editor.Control(kSearchEdit));
    for (int id : {kDone, kChange, kSearch, kAdd, kRemove, kWordList, kSearchEdit, kAddEdit, kRemoveEdit})
        EXPECT_TRUE(f.Enabled(id)) << id;
    for (int id : {kSave, kAbort}) EXPECT_FALSE(f.Enabled(id)) << id;
    EXPECT_TRUE(static_cast<QPushButton*>(editor.Control(kDone))->isDefault());
}

TEST(EditorDialog, WhileLoadingOnlyRemoveAndTheEditsAreEnabledAndEscapeIsIgnored) {
    EditorFixture f;
    GatedReader gate;
    f.environment.readWords = gate.Reader({"gnu", "yak"});
    CEditDictionary& editor = f.Open();
    EXPECT_TRUE(editor.Loading());
    EXPECT_EQ(editor.StatusText(), "Loading In Progress...");
    for (int id : {kDone, kAbort, kSave, kChange, kSearch, kAdd, kWordList}) EXPECT_FALSE(f.Enabled(id)) << id;
    for (int id : {kRemove, kSearchEdit, kAddEdit, kRemoveEdit}) EXPECT_TRUE(f.Enabled(id)) << id;
    QTest::keyClick(&editor, Qt::Key_Escape);
    editor.reject();
    EXPECT_TRUE(editor.isVisible());

    gate.Release();
    ASSERT_TRUE(f.WaitLoaded());
    EXPECT_EQ(f.Words(), (std::vector<std::string>{"gnu", "yak"}));
    for (int id : {kDone, kChange, kSearch, kAdd, kWordList}) EXPECT_TRUE(f.Enabled(id)) << id;
    for (int id : {kSave, kAbort}) EXPECT_FALSE(f.Enabled(id)) << id;
}

TEST(EditorCommands, Add) {
    struct Case {
        const char* text;
        const char* status;  // nullptr: unchanged
        std::vector<std::string> words;
        bool dirty;
    };
    const Case cases[] = {
        {"Cat", "THE WORD <Cat> ALREADY EXISTS", {}, false},
        {"", nullptr, {}, false},
        {"emu", "THE WORD <emu> ADDED", {"emu"}, true},
        {"Ant", "THE WORD <Ant> ADDED", {"Ant"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EditorFixture f;
        f.OpenLoaded();
        std::vector<std::string> expected = f.Words();
        for (const std::string& word : c.words)
            expected.insert(std::upper_bound(expected.begin(), expected.end(), word, LessCaseless), word);
        f.Type(kAddEdit, QString::fromLatin1(c.text));
        f.Click(kAdd);
        EXPECT_EQ(f.editor->StatusText(), c.status ? c.status : "Loading Completed");
        EXPECT_EQ(f.Words(), expected);
        EXPECT_EQ(f.Enabled(kSave), c.dirty);
        EXPECT_EQ(f.Enabled(kAbort), c.dirty);
    }
}

// Enter in the add box is the Add button: the word joins the list and the
// editor stays open with it, on either Enter key.
TEST(EditorCommands, EnterInTheAddBoxAddsTheWordAndKeepsTheEditorOpen) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        EditorFixture f;
        CEditDictionary& editor = f.OpenLoaded();
        std::vector<std::string> expected = f.Words();
        expected.push_back("emu");
        f.Type(kAddEdit, QStringLiteral("emu"));
        QTest::keyClick(f.Edit(kAddEdit), key);
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(editor.result(), 0);
        EXPECT_EQ(editor.StatusText(), "THE WORD <emu> ADDED");
        EXPECT_EQ(f.Words(), expected);
        EXPECT_TRUE(f.Enabled(kSave));
        EXPECT_EQ(f.dir.Read("words.dat"), kCatDogCat);  // nothing saved yet
    }
}

TEST(EditorCommands, Search) {
    struct Case {
        const char* text;
        const char* status;
    };
    const Case cases[] = {
        {"DOG", "WORD <DOG> FOUND"}, {"cat", "WORD <cat> FOUND"}, {"do", "Loading Completed"}, {"", "Loading Completed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EditorFixture f;
        f.OpenLoaded();
        const std::vector<std::string> before = f.Words();
        f.Type(kSearchEdit, QString::fromLatin1(c.text));
        f.Click(kSearch);
        EXPECT_EQ(f.editor->StatusText(), c.status);
        EXPECT_EQ(f.Words(), before);
        EXPECT_FALSE(f.Enabled(kSave));
    }
}

TEST(EditorCommands, Remove) {
    struct Case {
        const char* text;
        const char* status;
        std::size_t wordsLeft;
        bool dogLeft;
    };
    const Case cases[] = {
        {"DOG", "WORD <DOG> REMOVED", 2, false},
        {"CAT", "WORD <CAT> REMOVED", 2, true},  // the first equal entry only
        {"cow", "Loading Completed", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EditorFixture f;
        f.OpenLoaded();
        f.Type(kRemoveEdit, QString::fromLatin1(c.text));
        f.Click(kRemove);
        EXPECT_EQ(f.editor->StatusText(), c.status);
        const std::vector<std::string> words = f.Words();
        EXPECT_EQ(words.size(), c.wordsLeft);
        EXPECT_EQ(std::count(words.begin(), words.end(), "dog") == 1, c.dogLeft);
        EXPECT_EQ(f.Enabled(kSave), c.wordsLeft != 3);
    }
}

TEST(EditorSelection, TypingSelectsTheFirstEntryThatBeginsWithTheText) {
    struct Case {
        int edit;
        const char* typed;
        const char* selected;
    };
    const Case cases[] = {
        {kSearchEdit, "D", "dog"},  {kSearchEdit, "cats", "cats"}, {kSearchEdit, "cat", "cat"},
        {kSearchEdit, "x", ""},     {kRemoveEdit, "do", "dog"},    {kRemoveEdit, "dogs", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EditorFixture f("dog\r\ncats\r\ncat\r\n");
        f.OpenLoaded();
        f.Type(c.edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(f.Selected(), c.selected);
    }
}

TEST(EditorSelection, ChoosingAnEntryPutsItIntoTheRemoveEditWhichSelectsTheFirstWithThatStart) {
    struct Case {
        const char* file;
        int row;
        const char* removeText;
        const char* selected;
    };
    const Case cases[] = {
        {"cat\r\ncats\r\ndog\r\n", 1, "cats", "cats"},
        {"cat\r\ncats\r\ndog\r\n", 2, "dog", "dog"},
        // Two spellings of one word: the edit's change selects the first.
        {"cat\r\nCat\r\n", 1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EditorFixture f(c.file);
        CEditDictionary& editor = f.OpenLoaded();
        const std::string clicked = editor.Model()->WordAt(c.row).toStdString();
        const QRect place = editor.List()->visualRect(editor.Model()->index(c.row));
        QTest::mouseClick(editor.List()->viewport(), Qt::LeftButton, {}, place.center());
        ASSERT_TRUE(WaitUntil([&] { return f.Edit(kRemoveEdit)->text().toStdString() == clicked; }));
        QCoreApplication::processEvents();
        if (c.removeText) {
            EXPECT_EQ(f.Edit(kRemoveEdit)->text().toStdString(), c.removeText);
            EXPECT_EQ(f.Selected(), c.selected);
        } else {
            EXPECT_EQ(f.Selected(), editor.Model()->WordAt(0).toStdString());
        }
    }
}

TEST(EditorClosing, DoneSavesUnsavedChangesAndRecordsTheFile) {
    EditorFixture f;
    CEditDictionary& editor = f.OpenLoaded();
    f.Type(kAddEdit, QStringLiteral("emu"));
    f.Click(kAdd);
    const std::vector<std::string> words = f.Words();
    f.Click(kDone);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_TRUE(editor.DictionarySaved());
    std::string expected;
    for (const std::string& word : words) expected += word + "\r\n";
    EXPECT_EQ(f.dir.Read("words.dat"), expected);
    EXPECT_NE(expected.find("emu\r\n"), std::string::npos);
    EXPECT_EQ(f.settings.DictFile, f.dir.File("words.dat"));
}

TEST(EditorClosing, DoneWithoutChangesWritesNothing) {
    EditorFixture f;
    CEditDictionary& editor = f.OpenLoaded();
    f.Click(kDone);
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_FALSE(editor.DictionarySaved());
    EXPECT_EQ(f.dir.Read("words.dat"), kCatDogCat);  // not even re-sorted
}

TEST(EditorClosing, AbortAndEscapeDropTheChangesAndLeaveTheFile) {
    const std::function<void(EditorFixture&)> ways[] = {
        [](EditorFixture& f) { f.Click(kAbort); },
        [](EditorFixture& f) { QTest::keyClick(f.editor.get(), Qt::Key_Escape); },
        [](EditorFixture& f) { f.editor->close(); },
    };
    for (std::size_t i = 0; i < std::size(ways); ++i) {
        SCOPED_TRACE(i);
        EditorFixture f;
        CEditDictionary& editor = f.OpenLoaded();
        f.Type(kAddEdit, QStringLiteral("emu"));
        f.Click(kAdd);
        ways[i](f);
        EXPECT_FALSE(editor.isVisible());
        EXPECT_EQ(editor.result(), QDialog::Rejected);
        EXPECT_FALSE(editor.DictionarySaved());
        EXPECT_EQ(f.dir.Read("words.dat"), kCatDogCat);
    }
}

TEST(EditorClosing, SaveWritesTheListAndLeavesNothingToSave) {
    EditorFixture f;
    CEditDictionary& editor = f.OpenLoaded();
    f.Type(kRemoveEdit, QStringLiteral("dog"));
    f.Click(kRemove);
    f.Click(kSave);
    EXPECT_EQ(editor.StatusText(), "File Saved");
    EXPECT_TRUE(editor.DictionarySaved());
    EXPECT_FALSE(f.Enabled(kSave));
    EXPECT_FALSE(f.Enabled(kAbort));
    const std::vector<std::string> words = f.Words();
    EXPECT_EQ(f.dir.Read("words.dat"), words[0] + "\r\n" + words[1] + "\r\n");
    // Nothing unsaved: Escape closes, and the saved file stays.
    QTest::keyClick(&editor, Qt::Key_Escape);
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    EXPECT_TRUE(editor.DictionarySaved());
}

TEST(EditorClosing, CloseBoxWhileLoadingStopsTheLoadThenCloses) {
    EditorFixture f;
    GatedReader gate;
    f.environment.readWords = gate.Reader({"gnu"});
    CEditDictionary& editor = f.Open();
    ASSERT_TRUE(editor.Loading());
    EXPECT_FALSE(editor.close());
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(editor.Timers().IsActive(editor_ids::kCloseTimer));
    EXPECT_EQ(editor.Timers().Interval(editor_ids::kCloseTimer), editor_ids::kCloseTimerPeriod);
    ASSERT_TRUE(WaitUntil([&] { return !editor.isVisible(); }));
    EXPECT_TRUE(gate.SawStop());
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    EXPECT_FALSE(editor.Timers().IsActive(editor_ids::kCloseTimer));
    EXPECT_EQ(f.dir.Read("words.dat"), kCatDogCat);
    EXPECT_EQ(f.settings.DictFile, f.dir.File("words.dat"));
}

TEST(EditorClosing, DestroyingTheEditorWhileLoadingStopsTheLoader) {
    EditorFixture f;
    GatedReader gate;
    f.environment.readWords = gate.Reader({"gnu"});
    f.Open();
    ASSERT_TRUE(f.editor->Loading());
    f.editor.reset();
    EXPECT_TRUE(gate.SawStop());
}

TEST(EditorChange, TheSameFileAgainDoesNotReload) {
    EditorFixture f;
    CEditDictionary& editor = f.OpenLoaded();
    f.Type(kAddEdit, QStringLiteral("emu"));
    f.Click(kAdd);
    f.chosen = QString::fromStdString(f.settings.DictFile);
    f.Click(kChange);
    ASSERT_EQ(f.requests.size(), 1u);
    EXPECT_EQ(f.requests[0].filters,
              (QStringList{QStringLiteral("Word lists (*.txt *.dat *.dic)"), QStringLiteral("All files (*)")}));
    EXPECT_EQ(f.requests[0].defaultSuffix, "dat");
    EXPECT_EQ(f.requests[0].current.toStdString(), f.settings.DictFile);
    EXPECT_FALSE(editor.Loading());
    EXPECT_EQ(editor.StatusText(), "THE WORD <emu> ADDED");
    EXPECT_EQ(f.Words().size(), 4u);
    EXPECT_TRUE(f.Enabled(kSave));
}

TEST(EditorChange, AnotherFileIsLoadedAndDoneMakesItTheDictionary) {
    EditorFixture f;
    CEditDictionary& editor = f.OpenLoaded();
    f.Type(kAddEdit, QStringLiteral("emu"));
    f.Click(kAdd);
    const std::string other = f.dir.Write("other.dat", "yak\r\ngnu\r\n");
    f.chosen = QString::fromStdString(other);
    f.Click(kChange);
    ASSERT_TRUE(f.WaitLoaded());
    EXPECT_EQ(static_cast<QLabel*>(editor.Control(kFileInUse))->text().toStdString(), other);
    EXPECT_EQ(f.Words(), (std::vector<std::string>{"gnu", "yak"}));
    EXPECT_FALSE(f.Enabled(kSave));  // the unsaved word went with the old list
    f.Click(kDone);
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(f.settings.DictFile, other);
    EXPECT_EQ(f.dir.Read("words.dat"), kCatDogCat);
    EXPECT_EQ(f.dir.Read("other.dat"), "yak\r\ngnu\r\n");
}

TEST(EditorChange, CancellingTheFileDialogChangesNothing) {
    EditorFixture f;
    CEditDictionary& editor = f.OpenLoaded();
    f.chosen.reset();
    f.Click(kChange);
    EXPECT_EQ(f.requests.size(), 1u);
    EXPECT_EQ(editor.FileInUse(), f.settings.DictFile);
    EXPECT_EQ(editor.StatusText(), "Loading Completed");
    EXPECT_EQ(f.Words().size(), 3u);
}

TEST(EditorChange, AbortAfterAnotherFileKeepsTheDictionary) {
    EditorFixture f;
    CEditDictionary& editor = f.OpenLoaded();
    const std::string before = f.settings.DictFile;
    f.chosen = QString::fromStdString(f.dir.Write("other.dat", "yak\r\n"));
    f.Click(kChange);
    ASSERT_TRUE(f.WaitLoaded());
    QTest::keyClick(&editor, Qt::Key_Escape);
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    EXPECT_EQ(f.settings.DictFile, before);
}

// A save that cannot be made leaves the old file as it was, keeps Save and
// Abort, says so, and Done does not close over it.
void ExpectFailedSaveKeepsEverything(EditorFixture& f, const std::optional<std::string>& oldBytes) {
    CEditDictionary& editor = *f.editor;
    f.Click(kSave);
    EXPECT_EQ(editor.StatusText().rfind("File NOT saved: ", 0), 0u) << editor.StatusText();
    EXPECT_TRUE(f.Enabled(kSave));
    EXPECT_TRUE(f.Enabled(kAbort));
    EXPECT_FALSE(editor.DictionarySaved());
    EXPECT_EQ(test::ReadBytes(f.settings.DictFile), oldBytes);

    const std::string dictionaryBefore = f.settings.DictFile;
    f.Click(kDone);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.StatusText().rfind("File NOT saved: ", 0), 0u);
    EXPECT_EQ(f.settings.DictFile, dictionaryBefore);
    EXPECT_EQ(test::ReadBytes(f.settings.DictFile), oldBytes);

    f.Click(kAbort);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.result(), QDialog::Rejected);
}

TEST(EditorSave, AFailedSaveLeavesTheOldFileAndKeepsTheChanges) {
    struct Case {
        const char* name;
        std::function<void(const std::string& folder)> breakFolder;
    };
    const Case cases[] = {
        {"the folder is gone", [](const std::string& folder) { std::filesystem::remove_all(folder); }},
        {"the folder became a file",
         [](const std::string& folder) {
             std::filesystem::remove_all(folder);
             test::WriteBytes(folder, "not a folder");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture f;
        std::filesystem::create_directory(f.dir.File("sub"));
        f.settings.DictFile = f.dir.Write("sub/words.dat", kCatDogCat);
        f.OpenLoaded();
        f.Type(kAddEdit, QStringLiteral("emu"));
        f.Click(kAdd);
        c.breakFolder(f.dir.File("sub"));
        ExpectFailedSaveKeepsEverything(f, std::nullopt);
    }
}

// What the user protected stays as it was: the save fails and says why. Root
// passes every kernel check on a folder, so that case runs as an ordinary
// user; a read-only file is read-only for root as well.
TEST(EditorSave, AFileOrFolderTheUserMayNotWriteKeepsTheOldFile) {
    struct Case {
        const char* name;
        std::filesystem::perms folder;
        std::filesystem::perms file;
        bool asTestUser;
    };
    using std::filesystem::perms;
    const Case cases[] = {
        {"a read-only file", perms::owner_all, perms::owner_read | perms::group_read | perms::others_read, true},
        {"a read-only file, the test's own user", perms::owner_all,
         perms::owner_read | perms::group_read | perms::others_read, false},
        {"a read-only folder", perms::owner_read | perms::owner_exec, perms::owner_read | perms::owner_write, true},
    };
    // Digits and apostrophes would split on a save: the file must keep them.
    const std::string original = "don't\r\nabc123\r\ncat\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture f;
        test::GiveToTestUser(f.dir.Path());
        std::filesystem::create_directory(f.dir.File("sub"));
        f.settings.DictFile = f.dir.Write("sub/words.dat", original);
        test::GiveToTestUser(f.dir.File("sub"));
        test::GiveToTestUser(f.settings.DictFile);
        std::filesystem::permissions(f.settings.DictFile, c.file);
        std::filesystem::permissions(f.dir.File("sub"), c.folder);
        const auto addAndSave = [&] {
            f.OpenLoaded();
            f.Type(kAddEdit, QStringLiteral("emu"));
            f.Click(kAdd);
            ExpectFailedSaveKeepsEverything(f, original);
            EXPECT_EQ(f.editor->StatusText(), "File NOT saved: Permission denied");
        };
        if (c.asTestUser) {
            test::AsUnprivilegedUser user;
            addAndSave();
        } else {
            addAndSave();
        }
        std::filesystem::permissions(f.dir.File("sub"), perms::owner_all);
    }
}

// After Save the focus must not land on the list in a way that fills the
// Remove box: one more click on Remove would delete a word nobody chose.
TEST(EditorSave, SaveLeavesTheRemoveBoxAsTheUserLeftIt) {
    EditorFixture f("cat\r\ndog\r\nemu\r\n");
    CEditDictionary& editor = f.OpenLoaded();
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    f.Type(kAddEdit, QStringLiteral("yak"));
    f.Click(kAdd);
    editor.Control(kSave)->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(editor.Control(kSave)->hasFocus());
    QTest::keyClick(editor.Control(kSave), Qt::Key_Space);
    ASSERT_EQ(editor.StatusText(), "File Saved");
    QCoreApplication::processEvents();
    EXPECT_FALSE(editor.List()->hasFocus());
    EXPECT_EQ(f.Edit(kRemoveEdit)->text(), QString());

    // Tabbing into the list makes a row current but chooses none.
    editor.List()->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.Edit(kRemoveEdit)->text(), QString());
    f.Click(kRemove);
    EXPECT_EQ(f.Words().size(), 4u);

    // A row the user clicks is still taken.
    const QRect place = editor.List()->visualRect(editor.Model()->index(1));
    QTest::mouseClick(editor.List()->viewport(), Qt::LeftButton, {}, place.center());
    EXPECT_TRUE(WaitUntil([&] { return f.Edit(kRemoveEdit)->text() == QStringLiteral("dog"); }));
}

TEST(SharedDictionaryPath, DoneRecordsThePathOnlyInAnExistingSettingsFile) {
    struct Case {
        const char* name;
        std::optional<std::string> config;  // the file's bytes before; nothing: no file
        bool done;                          // Done, or else Abort
        std::optional<std::string> recorded;  // DictPath afterwards; nothing: no such file
    };
    const std::string kPath = "<dictionary>";
    const Case cases[] = {
        {"an existing file gets the value", std::string("[General]\nTheme=dark\n"), true, kPath},
        {"an empty file gets the value", std::string(""), true, kPath},
        {"no file: none is made", std::nullopt, true, std::nullopt},
        {"Abort records nothing", std::string("[General]\nTheme=dark\n"), false, std::string("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture f;
        if (c.config) f.dir.Write("Tessary.conf", *c.config);
        CEditDictionary& editor = f.OpenLoaded();
        if (c.done)
            f.Click(kDone);
        else
            QTest::keyClick(&editor, Qt::Key_Escape);  // Abort is disabled: nothing to drop
        EXPECT_FALSE(editor.isVisible());
        if (!c.recorded) {
            EXPECT_FALSE(std::filesystem::exists(f.dir.File("Tessary.conf")));
            continue;
        }
        const IniFile config(f.dir.File("Tessary.conf"));
        const std::string expected = *c.recorded == kPath ? f.settings.DictFile : *c.recorded;
        EXPECT_EQ(config.ReadString("General", "DictPath", ""), expected);
        if (c.config && c.config->find("Theme") != std::string::npos) {
            EXPECT_EQ(config.ReadString("General", "Theme", ""), "dark");
        }
    }
}

TEST(SharedDictionaryPath, WhatCannotBeWrittenIsNotWritten) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.File("folder.conf"));
    EXPECT_FALSE(RecordSharedDictionaryPath("/words.dat", dir.File("folder.conf")));
    EXPECT_FALSE(RecordSharedDictionaryPath("/words.dat", dir.File("missing.conf")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing.conf")));
    EXPECT_FALSE(RecordSharedDictionaryPath("/words.dat", ""));
    dir.Write("Tessary.conf", "");
    EXPECT_FALSE(RecordSharedDictionaryPath("/two\nlines.dat", dir.File("Tessary.conf")));
    EXPECT_TRUE(RecordSharedDictionaryPath("/my words.dat", dir.File("Tessary.conf")));
    EXPECT_EQ(IniFile(dir.File("Tessary.conf")).ReadString("General", "DictPath", ""), "/my words.dat");
    EXPECT_EQ(DefaultSharedDictionaryConfig(), "/etc/xdg/Glyphmoor Labs/Tessary.conf");
}

}  // namespace
}  // namespace quillrush
