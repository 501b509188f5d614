// The main window's "&Program Options..." and "&Dictionary Editor..."
// commands: the dialog runs modally, and afterwards the window re-applies
// always-on-top, records the dictionary path and reloads its word store
// exactly when the dictionary changed or was saved.

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

#include "app/dialog_controls.h"
#include "dialog_fixture.h"
#include "editor/edit_dictionary.h"
#include "modal_runner.h"
#include "options/program_options.h"
#include "settings/config.h"
#include "support/bad_dictionaries.h"
#include "support/unprivileged.h"
#include "ui/save_failure.h"

namespace quillrush {
namespace {

using test::DialogFixture;
using test::RunModal;
using test::WaitUntil;

std::size_t Loads(const DialogFixture& f) {
    return static_cast<std::size_t>(std::count(f.statuses.begin(), f.statuses.end(), "Loading In Progress..."));
}

struct MainWindow {
    MainWindow() {
        f.environment.sharedDictionaryConfig = f.dir.File("Tessary.conf");
        f.environment.chooseFile = [this](QWidget*, const FileRequest&) { return chosen; };
        f.OpenLoaded();
    }
    // Runs the editor from the menu and `drive` on it once it has loaded.
    bool RunEditor(const std::function<void(CEditDictionary&)>& drive) {
        return RunModal<CEditDictionary>(
            *f.dialog, [this] { f.dialog->MenuCommand(controls::kDictionaryEditor)->trigger(); },
            [&](CEditDictionary& editor) {
                ASSERT_TRUE(WaitUntil([&] { return !editor.Loading() && editor.StatusText() == "Loading Completed"; }));
                drive(editor);
            });
    }
    bool RunOptions(const std::function<void(CProgramOptions&)>& drive) {
        return RunModal<CProgramOptions>(
            *f.dialog, [this] { f.dialog->MenuCommand(controls::kProgramOptions)->trigger(); }, drive);
    }
    void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }

    DialogFixture f;
    std::optional<QString> chosen;
};

TEST(EditorCommand, DoneWithoutChangesDoesNotReloadTheWordStore) {
    MainWindow w;
    const SharedWordStore store = w.f.dialog->Store();
    const std::string settingsBefore = w.f.dir.Read("Glyphmoor.ini");
    ASSERT_TRUE(w.RunEditor([&](CEditDictionary& editor) { w.Click(editor.Control(editor_ids::kDone)); }));
    EXPECT_EQ(Loads(w.f), 1u);
    EXPECT_EQ(w.f.dialog->Store(), store);
    EXPECT_EQ(w.f.dir.Read("Glyphmoor.ini"), settingsBefore);
}

TEST(EditorCommand, DoneAfterAnAddSavesAndReloadsTheWordStoreOnce) {
    MainWindow w;
    const std::string settingsBefore = w.f.dir.Read("Glyphmoor.ini");
    ASSERT_TRUE(w.RunEditor([&](CEditDictionary& editor) {
        static_cast<QLineEdit*>(editor.Control(editor_ids::kAddEdit))->setText(QStringLiteral("glyphmoor"));
        w.Click(editor.Control(editor_ids::kAdd));
        w.Click(editor.Control(editor_ids::kDone));
    }));
    ASSERT_TRUE(w.f.WaitForSearchEnd());
    EXPECT_EQ(Loads(w.f), 2u);
    EXPECT_EQ(w.f.dialog->Store()->Count(), 18u);
    EXPECT_NE(w.f.dir.Read("dictionary.dat").find("glyphmoor\r\n"), std::string::npos);
    // The path did not change, so the settings file was not written.
    EXPECT_EQ(w.f.dir.Read("Glyphmoor.ini"), settingsBefore);
}

TEST(EditorCommand, AbortAfterASaveStillReloads) {
    MainWindow w;
    ASSERT_TRUE(w.RunEditor([&](CEditDictionary& editor) {
        static_cast<QLineEdit*>(editor.Control(editor_ids::kRemoveEdit))->setText(QStringLiteral("zebra"));
        w.Click(editor.Control(editor_ids::kRemove));
        w.Click(editor.Control(editor_ids::kSave));
        QTest::keyClick(&editor, Qt::Key_Escape);
    }));
    ASSERT_TRUE(w.f.WaitForSearchEnd());
    EXPECT_EQ(Loads(w.f), 2u);
    EXPECT_EQ(w.f.dialog->Store()->Count(), 16u);
}

TEST(EditorCommand, ChangeAndDoneRecordsTheNewFileAndReloadsOnce) {
    MainWindow w;
    const std::string other = w.f.dir.Write("other.dat", "gly\r\nmoyl\r\n");
    w.chosen = QString::fromStdString(other);
    w.f.dir.Write("Tessary.conf", "[General]\n");
    ASSERT_TRUE(w.RunEditor([&](CEditDictionary& editor) {
        w.Click(editor.Control(editor_ids::kChange));
        ASSERT_TRUE(WaitUntil([&] { return !editor.Loading() && editor.StatusText() == "Loading Completed"; }));
        w.Click(editor.Control(editor_ids::kDone));
    }));
    ASSERT_TRUE(w.f.WaitForSearchEnd());
    EXPECT_EQ(Loads(w.f), 2u);
    EXPECT_EQ(w.f.dialog->DictionaryInUse(), other);
    EXPECT_EQ(w.f.dialog->Settings().DictFile, other);
    EXPECT_EQ(CConfig(w.f.dir.File("Glyphmoor.ini")).ReadString("DICTIONARY", "DictFile:", ""), other);
    EXPECT_EQ(IniFile(w.f.dir.File("Tessary.conf")).ReadString("General", "DictPath", ""), other);
    EXPECT_EQ(w.f.dialog->Store()->Count(), 2u);
}

// A new dictionary path that cannot be written to a read-only settings file,
// by root as by its owner: a message box names the file and the reason, and
// the new dictionary is still loaded for this run.
TEST(EditorCommand, APathTheSettingsFileRefusesIsReported) {
    for (const bool asTestUser : {true, false}) {
        SCOPED_TRACE(asTestUser ? "the test user" : "the test's own user");
        MainWindow w;
        const std::string settingsPath = w.f.dir.File("Glyphmoor.ini");
        const std::string settingsBefore = w.f.dir.Read("Glyphmoor.ini");
        const std::string other = w.f.dir.Write("other.dat", "gly\r\nmoyl\r\n");
        test::GiveToTestUser(w.f.dir.Path());
        test::GiveToTestUser(settingsPath);
        test::GiveToTestUser(other);
        std::filesystem::permissions(settingsPath, std::filesystem::perms::owner_read);
        w.chosen = QString::fromStdString(other);
        QString shown;
        test::WhenShown<QMessageBox> answer(*w.f.dialog, [&](QMessageBox& box) {
            EXPECT_EQ(box.objectName().toStdString(), kSaveFailureBoxName);
            shown = box.text();
            box.accept();
        });
        const auto runEditor = [&] {
            ASSERT_TRUE(w.RunEditor([&](CEditDictionary& editor) {
                w.Click(editor.Control(editor_ids::kChange));
                ASSERT_TRUE(WaitUntil([&] { return !editor.Loading() && editor.StatusText() == "Loading Completed"; }));
                w.Click(editor.Control(editor_ids::kDone));
            }));
        };
        if (asTestUser) {
            test::AsUnprivilegedUser user;
            runEditor();
        } else {
            runEditor();
        }
        EXPECT_TRUE(answer.Driven());
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Dictionary path NOT saved"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromStdString("Cannot write " + settingsPath + ": Permission denied")))
            << shown.toStdString();
        ASSERT_TRUE(w.f.WaitForSearchEnd());
        EXPECT_EQ(w.f.dialog->DictionaryInUse(), other);
        EXPECT_EQ(w.f.dir.Read("Glyphmoor.ini"), settingsBefore);
    }
}

TEST(EditorCommand, AbortAfterChangeNeitherRecordsNorReloads) {
    MainWindow w;
    const std::string settingsBefore = w.f.dir.Read("Glyphmoor.ini");
    const std::string before = w.f.dialog->Settings().DictFile;
    w.chosen = QString::fromStdString(w.f.dir.Write("other.dat", "gly\r\n"));
    ASSERT_TRUE(w.RunEditor([&](CEditDictionary& editor) {
        w.Click(editor.Control(editor_ids::kChange));
        ASSERT_TRUE(WaitUntil([&] { return !editor.Loading() && editor.StatusText() == "Loading Completed"; }));
        QTest::keyClick(&editor, Qt::Key_Escape);
    }));
    EXPECT_EQ(Loads(w.f), 1u);
    EXPECT_EQ(w.f.dialog->Settings().DictFile, before);
    EXPECT_EQ(w.f.dir.Read("Glyphmoor.ini"), settingsBefore);
}

TEST(OptionsCommand, ADictionaryChangeReloadsOnceAndTheSamePathDoesNot) {
    struct Case {
        const char* name;
        bool newPath;
        bool ok;
        std::size_t loads;
    };
    const Case cases[] = {
        {"new path, OK", true, true, 2},
        {"same path, OK", false, true, 1},
        {"new path, Cancel", true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow w;
        const std::string other = w.f.dir.Write("other.dat", "gly\r\nmoyl\r\n");
        ASSERT_TRUE(w.RunOptions([&](CProgramOptions& options) {
            if (c.newPath) options.Edit(options_ids::kDictionaryFile)->setText(QString::fromStdString(other));
            w.Click(options.Control(c.ok ? options_ids::kOk : options_ids::kCancel));
        }));
        ASSERT_TRUE(w.f.WaitForSearchEnd());
        EXPECT_EQ(Loads(w.f), c.loads);
        EXPECT_EQ(w.f.dialog->DictionaryInUse(), c.loads == 2 ? other : w.f.dir.File("dictionary.dat"));
    }
}

std::vector<std::vector<std::string>> AllColumns(CDictionaryDlg& dialog) {
    std::vector<std::vector<std::string>> words;
    for (int column = 1; column <= WordColumns::kColumns; ++column) words.push_back(dialog.Columns().Words(column));
    return words;
}

// A dictionary chosen in Options that cannot be used: the status line says
// what is wrong, and the words of the last list stay, store and columns.
TEST(OptionsCommand, ABadDictionarySaysWhyAndKeepsTheWords) {
    for (const test::BadDictionary& c : test::BadDictionaries()) {
        if (c.asTestUser) continue;  // the window runs as the test's own user
        SCOPED_TRACE(c.name);
        MainWindow w;
        test::TempDir files;
        const std::string path = c.make(files);
        const SharedWordStore store = w.f.dialog->Store();
        const auto columns = AllColumns(*w.f.dialog);
        ASSERT_FALSE(columns.front().empty());
        ASSERT_TRUE(w.RunOptions([&](CProgramOptions& options) {
            options.Edit(options_ids::kDictionaryFile)->setText(QString::fromStdString(path));
            w.Click(options.Control(options_ids::kOk));
        }));
        const std::string said = std::string(c.problem) + ", old list kept";
        ASSERT_TRUE(WaitUntil([&] {
            return w.f.dialog->Work().busy == 0 &&
                   std::find(w.f.statuses.begin(), w.f.statuses.end(), said) != w.f.statuses.end();
        }));
        EXPECT_EQ(Loads(w.f), 2u);
        EXPECT_EQ(w.f.statuses.back(), said);
        EXPECT_EQ(w.f.dialog->Store(), store);
        EXPECT_EQ(AllColumns(*w.f.dialog), columns);
        EXPECT_EQ(w.f.dialog->DictionaryInUse(), path);
    }
}

TEST(OptionsCommand, AlwaysOnTopIsAppliedAtOnce) {
    MainWindow w;
    ASSERT_TRUE(w.f.dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    ASSERT_TRUE(w.RunOptions([&](CProgramOptions& options) {
        QTest::mouseClick(options.Check(options_ids::kAlwaysOnTop), Qt::LeftButton);
        w.Click(options.Control(options_ids::kOk));
    }));
    EXPECT_FALSE(w.f.dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.f.dialog->isVisible());
    EXPECT_FALSE(w.f.dialog->Settings().AlwaysOnTop);
    EXPECT_EQ(CConfig(w.f.dir.File("Glyphmoor.ini")).ReadInt("GENERAL", "AlwaysOnTop:", -1), 0);

    ASSERT_TRUE(w.RunOptions([&](CProgramOptions& options) {
        QTest::mouseClick(options.Check(options_ids::kAlwaysOnTop), Qt::LeftButton);
        w.Click(options.Control(options_ids::kOk));
    }));
    EXPECT_TRUE(w.f.dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.f.dialog->isVisible());
}

TEST(OptionsCommand, TheSoundTestUsesTheWindowsPlayer) {
    MainWindow w;
    ASSERT_TRUE(w.RunOptions([&](CProgramOptions& options) {
        options.Edit(options_ids::kSoundFile)->setText(QStringLiteral("/snd/test.wav"));
        w.Click(options.Control(options_ids::kSoundTest));
        w.Click(options.Control(options_ids::kCancel));
    }));
    EXPECT_EQ(w.f.soundsPlayed, std::vector<std::string>{"/snd/test.wav"});
}

}  // namespace
}  // namespace quillrush
