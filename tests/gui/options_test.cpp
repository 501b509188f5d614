// The program options dialog on its own: what it shows for the settings,
// OK, Cancel, Default, the slider's ends, out-of-range values, the sound
// test, the two browse buttons and the stop key's field.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QPushButton>
#include <QImage>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

#include "ui/image_button.h"
#include "ui/save_failure.h"
#include "options/program_options.h"
#include "settings/app_settings.h"
#include "settings/config.h"
#include "modal_runner.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace quillrush {
namespace {

using namespace options_ids;

constexpr const char* kCustomSettings =
    "[SPEED]\r\nPlaySpeed:=7\r\n[GENERAL]\r\nAlwaysHint:=0\r\nMinimizeToTray:=1\r\nAlwaysOnTop:=0\r\n"
    "[AUTO-PLAY]\r\nAlwaysPlayAgain:=0\r\nPlayTime:=2\r\nNewGameStuck:=0\r\n"
    "[SOUND]\r\nPlaySoundOnStart2:=1\r\nSoundFile:=/opt/sounds/start.wav\r\n"
    "[DICTIONARY]\r\nDictFile:=/opt/words/big list.dat\r\n";

struct OptionsFixture {
    // `settingsFile`: the bytes of Glyphmoor.ini, or nothing for no file.
    explicit OptionsFixture(const std::optional<std::string>& settingsFile) {
        if (settingsFile) dir.Write("Glyphmoor.ini", *settingsFile);
        SetDefaultPaths(settings, dir.Path());
        LoadSettings(settings, CConfig(dir.File("Glyphmoor.ini")));
        environment.programDirectory = dir.Path();
        environment.settingsPath = dir.File("Glyphmoor.ini");
        environment.playSound = [this](const std::string& path) { sounds.push_back(path); };
        environment.chooseFile = [this](QWidget*, const FileRequest& request) -> std::optional<QString> {
            requests.push_back(request);
            return chosen;
        };
    }
    CProgramOptions& Open() {
        dialog = std::make_unique<CProgramOptions>(settings, environment);
        dialog->show();
        return *dialog;
    }
    bool Ticked(int id) const { return dialog->Check(id)->isChecked(); }
    std::string Text(int id) const { return dialog->Edit(id)->text().toStdString(); }
    void Click(int id) { QTest::mouseClick(dialog->Control(id), Qt::LeftButton); }

    test::TempDir dir;
    AppSettings settings;
    CProgramOptions::Environment environment;
    std::vector<std::string> sounds;
    std::vector<FileRequest> requests;
    std::optional<QString> chosen;
    std::unique_ptr<CProgramOptions> dialog;  // last: it refers to `settings`
};

TEST(Options, WithNoSettingsFileTheDefaultsShow) {
    OptionsFixture f(std::nullopt);
    CProgramOptions& dialog = f.Open();
    EXPECT_EQ(dialog.windowTitle(), "Program Options");
    for (int id : {kAlwaysOnTop, kAlwaysHint, kAlwaysPlayAgain, kNewGameStuck}) EXPECT_TRUE(f.Ticked(id)) << id;
    for (int id : {kMinimizeToTray, kPlaySoundOnStart}) EXPECT_FALSE(f.Ticked(id)) << id;
    EXPECT_EQ(dialog.SpeedSlider()->value(), 3);
    EXPECT_EQ(dialog.PlayTimeList()->currentText(), "Never Stop");
    EXPECT_EQ(f.Text(kDictionaryFile), f.dir.File("dictionary.dat"));
    EXPECT_EQ(f.Text(kSoundFile), f.dir.File("Glyphmoor.wav"));
    EXPECT_FALSE(std::filesystem::exists(f.dir.File("Glyphmoor.ini")));
}

TEST(Options, TheControlsAreTheOnesOfTheDialog) {
    OptionsFixture f(std::nullopt);
    CProgramOptions& dialog = f.Open();
    const std::pair<int, const char*> captions[] = {
        {kAlwaysOnTop, "Always on top"},         {kAlwaysHint, "Always hint"},
        {kMinimizeToTray, "Minimize to tray"},   {kAlwaysPlayAgain, "Always play again"},
        {kNewGameStuck, "New game if stuck"},    {kPlaySoundOnStart, "Play sound on startup"},
    };
    for (const auto& [id, caption] : captions) EXPECT_EQ(dialog.Check(id)->text().toStdString(), caption);
    QStringList choices;
    for (int i = 0; i < dialog.PlayTimeList()->count(); ++i) choices << dialog.PlayTimeList()->itemText(i);
    EXPECT_EQ(choices, (QStringList{"1 hour", "2 hour", "4 hour", "8 hour", "16 hour", "24 hour", "Never Stop"}));
    QSlider* slider = dialog.SpeedSlider();
    EXPECT_EQ(slider->orientation(), Qt::Horizontal);
    EXPECT_EQ(slider->minimum(), 1);
    EXPECT_EQ(slider->maximum(), 10);
    EXPECT_EQ(slider->tickPosition(), QSlider::TicksBothSides);
    EXPECT_EQ(slider->tickInterval(), 1);
    for (int id : {kSoundTest, kBrowseSound, kBrowseDictionary}) {
        auto* button = static_cast<CImageButton*>(dialog.Control(id));
        EXPECT_TRUE(button->DrawsBitmap()) << id;
        EXPECT_EQ(button->Frame(0).size(), QSize(23, 21)) << id;
    }
}

// Every key as the file holds it, read back one by one.
std::vector<std::string> AllKeys(const std::string& path) {
    const CConfig config(path);
    const std::pair<const char*, const char*> keys[] = {
        {"SPEED", "PlaySpeed:"},          {"GENERAL", "AlwaysHint:"},         {"GENERAL", "MinimizeToTray:"},
        {"GENERAL", "AlwaysOnTop:"},      {"AUTO-PLAY", "AlwaysPlayAgain:"},  {"AUTO-PLAY", "PlayTime:"},
        {"AUTO-PLAY", "NewGameStuck:"},   {"SOUND", "PlaySoundOnStart2:"},    {"SOUND", "SoundFile:"},
        {"DICTIONARY", "DictFile:"},      {"AUTO-PLAY", "StopKey:"},
    };
    std::vector<std::string> values;
    for (const auto& [section, key] : keys) values.push_back(config.ReadString(section, key, "(missing)"));
    return values;
}

TEST(Options, OkWithoutChangesRewritesEveryKeyWithTheSameValues) {
    struct Case {
        const char* name;
        std::optional<std::string> file;
        std::vector<std::string> expected;  // "<dir>" stands for the program directory
    };
    const Case cases[] = {
        {"every key set", std::string(kCustomSettings),
         {"7", "0", "1", "0", "0", "2", "0", "1", "/opt/sounds/start.wav", "/opt/words/big list.dat",
          "Ctrl+Alt+Shift+S"}},
        {"no file", std::nullopt,
         {"3", "1", "0", "1", "1", "6", "1", "0", "<dir>/Glyphmoor.wav", "<dir>/dictionary.dat", "Ctrl+Alt+Shift+S"}},
        {"one key", std::string("[SPEED]\nPlaySpeed:=9\n"),
         {"9", "1", "0", "1", "1", "6", "1", "0", "<dir>/Glyphmoor.wav", "<dir>/dictionary.dat", "Ctrl+Alt+Shift+S"}},
        // The chord keeps the file's spelling, and an empty one stays off.
        {"stop key spelt otherwise", std::string("[AUTO-PLAY]\nStopKey:=shift+alt+ctrl+s\n"),
         {"3", "1", "0", "1", "1", "6", "1", "0", "<dir>/Glyphmoor.wav", "<dir>/dictionary.dat", "shift+alt+ctrl+s"}},
        {"no stop key", std::string("[AUTO-PLAY]\nStopKey:=\n"),
         {"3", "1", "0", "1", "1", "6", "1", "0", "<dir>/Glyphmoor.wav", "<dir>/dictionary.dat", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OptionsFixture f(c.file);
        const AppSettings before = f.settings;
        CProgramOptions& dialog = f.Open();
        f.Click(kOk);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(f.settings, before);
        std::vector<std::string> expected = c.expected;
        for (std::string& value : expected)
            if (value.rfind("<dir>", 0) == 0) value = f.dir.Path() + value.substr(5);
        EXPECT_EQ(AllKeys(f.dir.File("Glyphmoor.ini")), expected);
    }
}

TEST(Options, OkTakesEveryControl) {
    OptionsFixture f{std::string(kCustomSettings)};
    CProgramOptions& dialog = f.Open();
    for (int id : {kAlwaysOnTop, kAlwaysHint, kMinimizeToTray, kAlwaysPlayAgain, kNewGameStuck, kPlaySoundOnStart})
        QTest::mouseClick(dialog.Check(id), Qt::LeftButton);
    dialog.Edit(kSoundFile)->setText(QStringLiteral("/tmp/other.wav"));
    dialog.Edit(kDictionaryFile)->setText(QStringLiteral("relative/words.dat"));
    dialog.PlayTimeList()->setCurrentIndex(0);
    dialog.SpeedSlider()->setValue(5);
    f.Click(kOk);
    EXPECT_EQ(AllKeys(f.dir.File("Glyphmoor.ini")),
              (std::vector<std::string>{"5", "1", "0", "1", "1", "0", "1", "0", "/tmp/other.wav", "relative/words.dat",
                                        "Ctrl+Alt+Shift+S"}));
    EXPECT_EQ(f.settings.PlaySpeed, 5);
    EXPECT_EQ(f.settings.DictFile, "relative/words.dat");
}

TEST(Options, DefaultThenCancelChangesNothing) {
    OptionsFixture f{std::string(kCustomSettings)};
    const AppSettings before = f.settings;
    CProgramOptions& dialog = f.Open();
    f.Click(kDefault);
    // The controls show the defaults.
    for (int id : {kAlwaysOnTop, kAlwaysHint, kAlwaysPlayAgain, kNewGameStuck}) EXPECT_TRUE(f.Ticked(id)) << id;
    for (int id : {kMinimizeToTray, kPlaySoundOnStart}) EXPECT_FALSE(f.Ticked(id)) << id;
    EXPECT_EQ(dialog.SpeedSlider()->value(), 3);
    EXPECT_EQ(dialog.PlayTimeList()->currentIndex(), 6);
    EXPECT_EQ(f.Text(kDictionaryFile), f.dir.File("dictionary.dat"));
    EXPECT_EQ(f.Text(kSoundFile), f.dir.File("Glyphmoor.wav"));
    // Until OK, the settings the program uses stay as they were.
    EXPECT_EQ(f.settings, before);

    f.Click(kCancel);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(f.settings, before);
    EXPECT_EQ(f.dir.Read("Glyphmoor.ini"), kCustomSettings);

    // The dialog opened again shows and saves the kept values, not the defaults.
    CProgramOptions& again = f.Open();
    EXPECT_EQ(again.SpeedSlider()->value(), 7);
    EXPECT_EQ(again.PlayTimeList()->currentIndex(), 2);
    f.Click(kOk);
    EXPECT_EQ(f.settings, before);
    EXPECT_EQ(CConfig(f.dir.File("Glyphmoor.ini")).ReadInt("SPEED", "PlaySpeed:", 0), 7);
    EXPECT_EQ(CConfig(f.dir.File("Glyphmoor.ini")).ReadInt("AUTO-PLAY", "PlayTime:", 0), 2);
}

TEST(Options, CancelDropsTheControls) {
    OptionsFixture f{std::string(kCustomSettings)};
    const AppSettings before = f.settings;
    CProgramOptions& dialog = f.Open();
    QTest::mouseClick(dialog.Check(kAlwaysOnTop), Qt::LeftButton);
    dialog.SpeedSlider()->setValue(1);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(f.settings, before);
    EXPECT_EQ(f.dir.Read("Glyphmoor.ini"), kCustomSettings);
}

TEST(Options, TheSliderEndsAreFastestAndSlowest) {
    struct Case {
        Qt::Key key;
        int speed;
    };
    for (const Case c : {Case{Qt::Key_Home, 1}, Case{Qt::Key_End, 10}}) {
        SCOPED_TRACE(c.speed);
        OptionsFixture f{std::string(kCustomSettings)};
        CProgramOptions& dialog = f.Open();
        QTest::keyClick(dialog.SpeedSlider(), c.key);
        EXPECT_EQ(dialog.SpeedSlider()->value(), c.speed);
        f.Click(kOk);
        EXPECT_EQ(f.settings.PlaySpeed, c.speed);
        EXPECT_EQ(CConfig(f.dir.File("Glyphmoor.ini")).ReadInt("SPEED", "PlaySpeed:", 0), c.speed);
    }
}

TEST(Options, OutOfRangeValuesShowAtTheEndsOrUnselected) {
    struct Case {
        const char* file;
        int slider, choice;      // shown
        int speed, playTime;     // stored by OK
    };
    const Case cases[] = {
        {"[SPEED]\nPlaySpeed:=15\n", 10, 6, 10, 6},
        {"[SPEED]\nPlaySpeed:=0\n", 1, 6, 1, 6},
        {"[AUTO-PLAY]\nPlayTime:=9\n", 3, -1, 3, -1},
        {"[AUTO-PLAY]\nPlayTime:=-1\n", 3, -1, 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        OptionsFixture f{std::string(c.file)};
        CProgramOptions& dialog = f.Open();
        EXPECT_EQ(dialog.SpeedSlider()->value(), c.slider);
        EXPECT_EQ(dialog.PlayTimeList()->currentIndex(), c.choice);
        f.Click(kOk);
        EXPECT_EQ(f.settings.PlaySpeed, c.speed);
        EXPECT_EQ(f.settings.PlayTime, c.playTime);
    }
}

TEST(Options, TheSoundTestPlaysThePathInTheEditConfirmedOrNot) {
    OptionsFixture f{std::string(kCustomSettings)};
    CProgramOptions& dialog = f.Open();
    f.Click(kSoundTest);
    dialog.Edit(kSoundFile)->setText(QStringLiteral("/tmp/typed but not saved.wav"));
    f.Click(kSoundTest);
    EXPECT_EQ(f.sounds, (std::vector<std::string>{"/opt/sounds/start.wav", "/tmp/typed but not saved.wav"}));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(f.settings.SoundFile, "/opt/sounds/start.wav");
}

TEST(Options, BrowseButtonsAskForTheirKindOfFile) {
    struct Case {
        int button, edit;
        QStringList filters;
        const char* suffix;
        std::optional<QString> chosen;
        const char* shown;
    };
    const QStringList wav{QStringLiteral("wav files(*.wav)")};
    const QStringList wordLists{QStringLiteral("Word lists (*.txt *.dat *.dic)"), QStringLiteral("All files (*)")};
    const Case cases[] = {
        {kBrowseSound, kSoundFile, wav, "wav", QStringLiteral("/snd/ding.wav"), "/snd/ding.wav"},
        {kBrowseSound, kSoundFile, wav, "wav", std::nullopt, "/opt/sounds/start.wav"},
        {kBrowseDictionary, kDictionaryFile, wordLists, "dat", QStringLiteral("/w/new.txt"), "/w/new.txt"},
        {kBrowseDictionary, kDictionaryFile, wordLists, "dat", std::nullopt, "/opt/words/big list.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filters.join(QStringLiteral(";;")).toStdString());
        OptionsFixture f{std::string(kCustomSettings)};
        const std::string before = f.dir.Read("Glyphmoor.ini");
        f.Open();
        const std::string current = f.Text(c.edit);
        f.chosen = c.chosen;
        f.Click(c.button);
        ASSERT_EQ(f.requests.size(), 1u);
        EXPECT_EQ(f.requests[0].filters, c.filters);
        EXPECT_EQ(f.requests[0].defaultSuffix, c.suffix);
        EXPECT_EQ(f.requests[0].current.toStdString(), current);
        EXPECT_EQ(f.Text(c.edit), c.shown);
        EXPECT_EQ(f.dir.Read("Glyphmoor.ini"), before);  // nothing is saved before OK
    }
}

// The toolkit's file dialog offers the requested file types, the first one
// chosen, so the word lists show first and any file can still be picked.
TEST(Options, TheFileDialogOffersTheWordListTypesThenAllFiles) {
    QWidget owner;
    QStringList offered;
    QString selected;
    ASSERT_TRUE(test::RunModal<QDialog>(
        owner, [&] { ChooseExistingFile(&owner, {WordListFilters(), QStringLiteral("dat"), QString()}); },
        [&](QDialog& shown) {
            auto* dialog = qobject_cast<QFileDialog*>(&shown);
            ASSERT_NE(dialog, nullptr);
            offered = dialog->nameFilters();
            selected = dialog->selectedNameFilter();
        }));
    EXPECT_EQ(offered,
              (QStringList{QStringLiteral("Word lists (*.txt *.dat *.dic)"), QStringLiteral("All files (*)")}));
    EXPECT_EQ(selected, QStringLiteral("Word lists (*.txt *.dat *.dic)"));
}

// Tab walks the controls row by row in the dialog's own order, and
// Shift+Tab walks back.
TEST(Options, TabFollowsTheDialogsControlOrder) {
    OptionsFixture f(std::nullopt);
    CProgramOptions& dialog = f.Open();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const std::vector<int> order = {kAlwaysOnTop,      kAlwaysHint,   kMinimizeToTray, kAlwaysPlayAgain,
                                    kPlayTime,         kNewGameStuck, kPlaySoundOnStart, kSoundFile,
                                    kSoundTest,        kBrowseSound,  kDictionaryFile, kBrowseDictionary,
                                    kPlaySpeed,        kStopKey,      kOk,             kCancel,
                                    kDefault};
    dialog.Control(order.front())->setFocus(Qt::TabFocusReason);
    std::vector<int> visited;
    for (std::size_t i = 0; i < order.size(); ++i) {
        visited.push_back(QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toInt() : -1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(visited, order);
    EXPECT_EQ(QApplication::focusWidget(), dialog.Control(order.front()));  // round again
    std::vector<int> back;
    for (std::size_t i = 0; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        back.push_back(QApplication::focusWidget()->objectName().toInt());
    }
    EXPECT_EQ(back, std::vector<int>(order.rbegin(), order.rend()));
}

// An image button with the keyboard's focus shows it.
TEST(Options, ImageButtonsShowTheKeyboardFocus) {
    OptionsFixture f(std::nullopt);
    CProgramOptions& dialog = f.Open();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    for (int id : {kSoundTest, kBrowseSound, kBrowseDictionary}) {
        SCOPED_TRACE(id);
        auto* button = static_cast<CImageButton*>(dialog.Control(id));
        dialog.Edit(kSoundFile)->setFocus(Qt::TabFocusReason);
        const QImage unfocused = button->grab().toImage();
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus());
        const QImage focused = button->grab().toImage();
        EXPECT_NE(focused, unfocused);
        // The mark lies inside the picture; its outer edge stays as drawn.
        const QImage face = button->Frame(kImageFrameNormal).toImage().convertToFormat(focused.format());
        for (int x = 0; x < face.width(); ++x) EXPECT_EQ(focused.pixel(x, 0), face.pixel(x, 0)) << x;
    }
}

// A settings file the user made read-only stays as it is, whoever runs the
// program (root passes every kernel check): OK keeps the values for this run,
// writes nothing, and a message box names the file and the reason.
TEST(Options, OkOverAReadOnlySettingsFileSaysSoAndKeepsItsBytes) {
    using std::filesystem::perms;
    struct Case {
        const char* name;
        perms mode;
        bool asTestUser;
    };
    const Case cases[] = {
        {"0444, the test user", perms::owner_read | perms::group_read | perms::others_read, true},
        {"0444, the test's own user", perms::owner_read | perms::group_read | perms::others_read, false},
        {"0400, the test's own user", perms::owner_read, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OptionsFixture f{std::string(kCustomSettings)};
        const std::string path = f.dir.File("Glyphmoor.ini");
        test::GiveToTestUser(f.dir.Path());
        test::GiveToTestUser(path);
        std::filesystem::permissions(path, c.mode);
        CProgramOptions& dialog = f.Open();
        dialog.SpeedSlider()->setValue(9);
        QString shown;
        const auto clickOk = [&] {
            EXPECT_TRUE(test::RunModal<QMessageBox>(
                dialog, [&] { f.Click(kOk); },
                [&](QMessageBox& box) {
                    EXPECT_EQ(box.objectName().toStdString(), kSaveFailureBoxName);
                    shown = box.text();
                    box.accept();
                }));
        };
        if (c.asTestUser) {
            test::AsUnprivilegedUser user;
            clickOk();
        } else {
            clickOk();
        }
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Settings NOT saved"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromStdString("Cannot write " + path + ": Permission denied")))
            << shown.toStdString();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(f.settings.PlaySpeed, 9);
        EXPECT_EQ(f.dir.Read("Glyphmoor.ini"), kCustomSettings);
    }
}

// A save that works shows no box.
TEST(Options, OkOverAWritableSettingsFileShowsNoBox) {
    OptionsFixture f{std::string(kCustomSettings)};
    CProgramOptions& dialog = f.Open();
    dialog.SpeedSlider()->setValue(9);
    EXPECT_FALSE(test::RunModal<QMessageBox>(dialog, [&] { f.Click(kOk); }, [](QMessageBox& box) { box.accept(); }));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(CConfig(f.dir.File("Glyphmoor.ini")).ReadInt("SPEED", "PlaySpeed:", 0), 9);
}

// The stop key's field: what it shows, what OK stores and saves, what
// Cancel keeps and what Default puts there.
TEST(Options, TheStopKeyFieldShowsSavesAndKeeps) {
    using Edit = std::function<void(CProgramOptions&)>;
    const auto type = [](std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> chords) -> Edit {
        return [chords](CProgramOptions& dialog) {
            dialog.StopKeyEdit()->setFocus(Qt::TabFocusReason);
            for (const auto& [key, modifiers] : chords) QTest::keyClick(dialog.StopKeyEdit(), key, modifiers);
        };
    };
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    struct Case {
        const char* name;
        std::optional<std::string> file;
        const char* shown;  // the field's portable text on opening
        Edit edit;
        int button;
        const char* stored;  // StopKey afterwards
        const char* saved;   // the file's StopKey afterwards
    };
    const std::string custom = "[AUTO-PLAY]\nStopKey:=Ctrl+Alt+K\n";
    const Case cases[] = {
        {"no file: the default, and OK saves it", std::nullopt, "Ctrl+Alt+Shift+S", {}, kOk, "Ctrl+Alt+Shift+S",
         "Ctrl+Alt+Shift+S"},
        {"a typed chord, OK", custom, "Ctrl+Alt+K", type({{Qt::Key_F9, ctrlAlt}}), kOk, "Ctrl+Alt+F9", "Ctrl+Alt+F9"},
        {"a typed chord, Cancel", custom, "Ctrl+Alt+K", type({{Qt::Key_F9, ctrlAlt}}), kCancel, "Ctrl+Alt+K",
         "Ctrl+Alt+K"},
        {"two chords typed: the first is the key", custom, "Ctrl+Alt+K",
         type({{Qt::Key_F9, ctrlAlt}, {Qt::Key_F10, ctrlAlt}}), kOk, "Ctrl+Alt+F9", "Ctrl+Alt+F9"},
        {"cleared: OK switches the key off", custom, "Ctrl+Alt+K",
         [](CProgramOptions& dialog) { dialog.StopKeyEdit()->clear(); }, kOk, "", ""},
        {"Default puts the default chord back", custom, "Ctrl+Alt+K",
         [](CProgramOptions& dialog) { QTest::mouseClick(dialog.Control(kDefault), Qt::LeftButton); }, kOk,
         "Ctrl+Alt+Shift+S", "Ctrl+Alt+Shift+S"},
        {"off in the file shows empty", std::string("[AUTO-PLAY]\nStopKey:=\n"), "", {}, kOk, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OptionsFixture f(c.file);
        CProgramOptions& dialog = f.Open();
        EXPECT_EQ(dialog.StopKeyEdit()->keySequence().toString(QKeySequence::PortableText).toStdString(), c.shown);
        if (c.edit) c.edit(dialog);
        f.Click(c.button);
        EXPECT_EQ(dialog.result(), c.button == kOk ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(f.settings.StopKey, c.stored);
        EXPECT_EQ(CConfig(f.dir.File("Glyphmoor.ini")).ReadString("AUTO-PLAY", "StopKey:", "(missing)"), c.saved);
    }
}

// The stop key's row sits between the speed and the buttons: labelled,
// named for screen readers, clear of every other control and inside the
// dialog.
TEST(Options, TheStopKeyRowIsLabelledAndFitsTheDialog) {
    OptionsFixture f(std::nullopt);
    CProgramOptions& dialog = f.Open();
    QKeySequenceEdit* edit = dialog.StopKeyEdit();
    QLabel* label = nullptr;
    for (QLabel* candidate : dialog.findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (candidate->text() == "Stop auto-play key") label = candidate;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->buddy(), edit);
    EXPECT_EQ(edit->accessibleName(), "Stop auto-play key");
    EXPECT_GE(label->width(), label->sizeHint().width());
    for (QWidget* mine : {static_cast<QWidget*>(label), static_cast<QWidget*>(edit)}) {
        EXPECT_TRUE(dialog.rect().contains(mine->geometry())) << mine->metaObject()->className();
        for (QWidget* other : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other == label || other == edit || !other->isVisible()) continue;
            EXPECT_FALSE(other->geometry().intersects(mine->geometry()))
                << mine->metaObject()->className() << " meets " << other->metaObject()->className() << " "
                << other->objectName().toStdString();
        }
    }
    EXPECT_LT(edit->geometry().bottom(), dialog.Control(kOk)->geometry().top());
}

}  // namespace
}  // namespace quillrush
