#include "settings/app_settings.h"

#include "settings/config.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <ostream>

namespace quillrush {

// Readable failure messages for whole-record comparisons.
void PrintTo(const AppSettings& s, std::ostream* os) {
    *os << "{PlaySpeed " << s.PlaySpeed << ", AlwaysHint " << s.AlwaysHint << ", MinimizeToTray "
        << s.MinimizeToTray << ", AlwaysOnTop " << s.AlwaysOnTop << ", AlwaysPlayAgain " << s.AlwaysPlayAgain
        << ", PlayTime " << s.PlayTime << ", NewGameStuck " << s.NewGameStuck << ", PlaySoundOnStart2 "
        << s.PlaySoundOnStart2 << ", SoundFile \"" << s.SoundFile << "\", DictFile \"" << s.DictFile
        << "\", StopKey \"" << s.StopKey << "\"}";
}

namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// The values a missing settings file gives, spelled out rather than taken
// from the struct's initialisers, which this also checks.
const AppSettings kDefaults{
    .PlaySpeed = 3,
    .AlwaysHint = true,
    .MinimizeToTray = false,
    .AlwaysOnTop = true,
    .AlwaysPlayAgain = true,
    .PlayTime = 6,
    .NewGameStuck = true,
    .PlaySoundOnStart2 = false,
    .SoundFile = "/opt/quill rush/Glyphmoor.wav",
    .DictFile = "/opt/quill rush/dictionary.dat",
    .StopKey = "Ctrl+Alt+Shift+S",
};
const std::string kProgramDirectory = "/opt/quill rush";

// Every field differs from its default, so loading has to set each one.
const AppSettings kOthers{
    .PlaySpeed = 7,
    .AlwaysHint = false,
    .MinimizeToTray = true,
    .AlwaysOnTop = false,
    .AlwaysPlayAgain = false,
    .PlayTime = 2,
    .NewGameStuck = false,
    .PlaySoundOnStart2 = true,
    .SoundFile = "/home/a user/My Sounds/ding.wav",
    .DictFile = " /lead and trail/words.dat ",
    .StopKey = "Meta+F9",
};

AppSettings WithDefaultPaths(AppSettings settings) {
    SetDefaultPaths(settings, kProgramDirectory);
    return settings;
}

TEST(AppSettingsTest, NoFileGivesDefaultsAndCreatesNoFile) {
    EXPECT_EQ(WithDefaultPaths(AppSettings{}), kDefaults);

    TempDir dir;
    const CConfig config(dir.File("Glyphmoor.ini"));
    AppSettings loaded = WithDefaultPaths(kOthers);
    LoadSettings(loaded, config);
    EXPECT_EQ(loaded, kDefaults);
    EXPECT_FALSE(std::filesystem::exists(config.Path()));
}

// Each case: a settings file and how the loaded record differs from the
// defaults.
TEST(AppSettingsTest, LoadReadsEachKeyFromItsSection) {
    struct Case {
        const char* name;
        std::string file;
        void (*change)(AppSettings&);
    };
    const Case cases[] = {
        {"flag stored as 2 reads on", "[GENERAL]\r\nMinimizeToTray:=2\r\n",
         [](AppSettings& s) { s.MinimizeToTray = true; }},
        {"flag not starting with digits reads off", "[GENERAL]\r\nAlwaysHint:=yes\r\n",
         [](AppSettings& s) { s.AlwaysHint = false; }},
        {"keys without their colon are ignored",
         "[SPEED]\r\nPlaySpeed=9\r\n[AUTO-PLAY]\r\nPlayTime=1\r\nNewGameStuck=0\r\n", [](AppSettings&) {}},
        {"a key in the wrong section is ignored", "[GENERAL]\r\nPlaySpeed:=9\r\n", [](AppSettings&) {}},
        {"integers are taken as read", "[SPEED]\r\nPlaySpeed:=42\r\n[AUTO-PLAY]\r\nPlayTime:=-3\r\n",
         [](AppSettings& s) {
             s.PlaySpeed = 42;
             s.PlayTime = -3;
         }},
        {"names match in any case", "[sound]\r\nplaysoundonstart2:=1\r\nSOUNDFILE:=/x y/z.wav\r\n",
         [](AppSettings& s) {
             s.PlaySoundOnStart2 = true;
             s.SoundFile = "/x y/z.wav";
         }},
        {"an empty path is a value", "[DICTIONARY]\nDictFile:=\n", [](AppSettings& s) { s.DictFile = ""; }},
        {"an empty stop key switches it off", "[AUTO-PLAY]\nStopKey:=\n", [](AppSettings& s) { s.StopKey = ""; }},
        {"the stop key is kept as text", "[AUTO-PLAY]\nStopKey:=Ctrl+Shift+F12\n",
         [](AppSettings& s) { s.StopKey = "Ctrl+Shift+F12"; }},
        {"every key",
         "[SPEED]\nPlaySpeed:=1\n[GENERAL]\nAlwaysHint:=0\nMinimizeToTray:=1\nAlwaysOnTop:=0\n"
         "[AUTO-PLAY]\nAlwaysPlayAgain:=0\nPlayTime:=0\nNewGameStuck:=0\nStopKey:=Alt+Meta+X\n"
         "[SOUND]\nPlaySoundOnStart2:=1\nSoundFile:=a.wav\n[DICTIONARY]\nDictFile:=b.dat\n",
         [](AppSettings& s) {
             s = AppSettings{1, false, true, false, false, 0, false, true, "a.wav", "b.dat", "Alt+Meta+X"};
         }},
    };
    TempDir dir;
    const CConfig config(dir.File("Glyphmoor.ini"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(config.Path(), c.file);
        AppSettings expected = kDefaults;
        c.change(expected);
        AppSettings loaded = WithDefaultPaths(kOthers);
        LoadSettings(loaded, config);
        EXPECT_EQ(loaded, expected);
    }
}

TEST(AppSettingsTest, FreshSaveWritesSectionsAndKeysInOrder) {
    TempDir dir;
    const CConfig config(dir.File("Glyphmoor.ini"));
    ASSERT_TRUE(SaveSettings(kOthers, config));
    EXPECT_EQ(ReadBytes(config.Path()),
              "[SPEED]\r\nPlaySpeed:=7\r\n"
              "[GENERAL]\r\nAlwaysHint:=0\r\nMinimizeToTray:=1\r\nAlwaysOnTop:=0\r\n"
              "[AUTO-PLAY]\r\nAlwaysPlayAgain:=0\r\nPlayTime:=2\r\nNewGameStuck:=0\r\nStopKey:=Meta+F9\r\n"
              "[SOUND]\r\nPlaySoundOnStart2:=1\r\nSoundFile:=/home/a user/My Sounds/ding.wav\r\n"
              "[DICTIONARY]\r\nDictFile:=\" /lead and trail/words.dat \"\r\n");
}

TEST(AppSettingsTest, SavedValuesLoadBackUnchanged) {
    TempDir dir;
    const CConfig config(dir.File("Glyphmoor.ini"));
    ASSERT_TRUE(SaveSettings(kOthers, config));
    AppSettings loaded = kDefaults;
    LoadSettings(loaded, config);
    EXPECT_EQ(loaded, kOthers);
}

// Existing sections and keys keep their places and spelling; comments, blank
// lines and foreign sections stay; missing ones are added; a flag stored as
// "2" goes back as "1".
TEST(AppSettingsTest, SaveIntoExistingFileKeepsEverythingElse) {
    TempDir dir;
    const CConfig config(dir.File("Glyphmoor.ini"));
    WriteBytes(config.Path(),
               "; Quillrush settings\r\n\r\n[sound]\r\nsoundfile: = /old/path.wav\r\n\r\n"
               "[Custom]\r\nmine=1\r\n[GENERAL]\r\nAlwaysOnTop:=0\r\nAlwaysHint:=2\r\n; end\r\n");
    AppSettings settings = WithDefaultPaths(AppSettings{});
    LoadSettings(settings, config);
    EXPECT_TRUE(settings.AlwaysHint);
    EXPECT_FALSE(settings.AlwaysOnTop);
    EXPECT_EQ(settings.SoundFile, "/old/path.wav");

    settings.PlaySpeed = 5;
    settings.SoundFile = "/new dir/s.wav";
    ASSERT_TRUE(SaveSettings(settings, config));
    EXPECT_EQ(ReadBytes(config.Path()),
              "; Quillrush settings\r\n\r\n[sound]\r\nsoundfile: = /new dir/s.wav\r\nPlaySoundOnStart2:=0\r\n\r\n"
              "[Custom]\r\nmine=1\r\n[GENERAL]\r\nAlwaysOnTop:=0\r\nAlwaysHint:=1\r\nMinimizeToTray:=0\r\n; end\r\n"
              "[SPEED]\r\nPlaySpeed:=5\r\n"
              "[AUTO-PLAY]\r\nAlwaysPlayAgain:=1\r\nPlayTime:=6\r\nNewGameStuck:=1\r\n"
              "StopKey:=Ctrl+Alt+Shift+S\r\n"
              "[DICTIONARY]\r\nDictFile:=/opt/quill rush/dictionary.dat\r\n");
}

// A save that cannot be made says which file and why, and leaves the file's
// bytes; a read-only file is refused to root as to its owner, in the same words.
TEST(AppSettingsTest, FailedSaveIsReportedWithTheFileAndTheReason) {
    constexpr const char* kOld = "[SPEED]\r\nPlaySpeed:=3\r\n";
    struct Case {
        const char* name;
        // Makes the settings file (or its absence) and returns its path.
        std::function<std::string(const TempDir&)> setup;
        const char* error;  // with "PATH" standing for the returned path
    };
    const Case cases[] = {
        {"a read-only file",
         [&](const TempDir& d) {
             const std::string path = d.Write("Glyphmoor.ini", kOld);
             test::GiveToTestUser(path);
             ::chmod(path.c_str(), 0444);
             return path;
         },
         "cannot write PATH: Permission denied"},
        {"a file nobody may touch",
         [&](const TempDir& d) {
             const std::string path = d.Write("Glyphmoor.ini", kOld);
             test::GiveToTestUser(path);
             ::chmod(path.c_str(), 0);
             return path;
         },
         nullptr},  // the test user cannot even read it; root can, and may not write it
        {"a missing folder", [](const TempDir& d) { return d.File("missing/Glyphmoor.ini"); },
         nullptr},
        {"a folder in the file's place",
         [](const TempDir& d) {
             std::filesystem::create_directory(d.File("Glyphmoor.ini"));
             return d.File("Glyphmoor.ini");
         },
         "PATH is not a regular file"},
    };
    for (const bool asTestUser : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (asTestUser ? ", as the test user" : ", as the test's own user"));
            TempDir dir;
            test::GiveToTestUser(dir.Path());
            const std::string path = c.setup(dir);
            const auto bytes = [&] {
                return std::filesystem::is_regular_file(path) ? ReadBytes(path) : std::nullopt;
            };
            const auto before = bytes();
            std::string error;
            bool saved = true;
            if (asTestUser) {
                test::AsUnprivilegedUser user;
                saved = SaveSettings(kOthers, CConfig(path), &error);
            } else {
                saved = SaveSettings(kOthers, CConfig(path), &error);
            }
            EXPECT_FALSE(saved);
            EXPECT_NE(error.find(path), std::string::npos) << error;
            if (c.error) {
                std::string expected = c.error;
                expected.replace(expected.find("PATH"), 4, path);
                EXPECT_EQ(error, expected);
            } else {
                EXPECT_NE(error.find(": "), std::string::npos) << error;  // a reason follows the file
            }
            EXPECT_EQ(bytes(), before);
        }
}

}  // namespace
}  // namespace quillrush
