#include "settings/settings_location.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>

namespace quillrush {
namespace {

using test::ReadBytes;
using test::TempDir;

EnvironmentLookup Environment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](std::string_view name) -> std::optional<std::string> {
        const auto found = values.find(std::string(name));
        if (found == values.end()) return std::nullopt;
        return found->second;
    };
}

struct LocationCase {
    const char* what;
    std::string programDirectory;
    ProgramFolderFacts facts;
    std::map<std::string, std::string> environment;
    bool portable;
    std::string settingsPath;
    std::string dataDirectory;
};

TEST(SettingsLocationTest, ChoosesBesideTheProgramOrTheUsersFolders) {
    const std::map<std::string, std::string> home = {{"HOME", "/home/ada"}};
    const std::map<std::string, std::string> xdg = {
        {"HOME", "/home/ada"}, {"XDG_CONFIG_HOME", "/cfg"}, {"XDG_DATA_HOME", "/data/"}};
    const LocationCase cases[] = {
        {"writable build tree", "/work/build/src/app", {false, true}, home, true,
         "/work/build/src/app/Glyphmoor.ini", "/work/build/src/app"},
        {"settings file beside an unwritable program", "/opt/q/bin", {true, false}, home, true,
         "/opt/q/bin/Glyphmoor.ini", "/opt/q/bin"},
        {"settings file beside a system program", "/usr/bin", {true, true}, home, true, "/usr/bin/Glyphmoor.ini",
         "/usr/bin"},
        {"installed, defaults under HOME", "/usr/bin", {false, false}, home, false,
         "/home/ada/.config/Glyphmoor Labs/Glyphmoor.ini", "/home/ada/.local/share/Glyphmoor Labs"},
        {"root may write /usr/local/bin but it stays clean", "/usr/local/bin", {false, true}, {{"HOME", "/root/"}},
         false, "/root/.config/Glyphmoor Labs/Glyphmoor.ini", "/root/.local/share/Glyphmoor Labs"},
        {"XDG variables win", "/usr/bin", {false, false}, xdg, false, "/cfg/Glyphmoor Labs/Glyphmoor.ini",
         "/data//Glyphmoor Labs"},
        {"relative and empty XDG values are ignored", "/usr/bin", {false, false},
         {{"HOME", "/home/ada"}, {"XDG_CONFIG_HOME", "cfg"}, {"XDG_DATA_HOME", ""}}, false,
         "/home/ada/.config/Glyphmoor Labs/Glyphmoor.ini", "/home/ada/.local/share/Glyphmoor Labs"},
        {"no home at all: beside the program", "/usr/bin", {false, false}, {}, true, "/usr/bin/Glyphmoor.ini",
         "/usr/bin"},
        {"relative HOME is no home", "/usr/bin", {false, false}, {{"HOME", "ada"}}, true, "/usr/bin/Glyphmoor.ini",
         "/usr/bin"},
    };
    for (const LocationCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SettingsLocation location = ChooseSettingsLocation(c.programDirectory, c.facts, Environment(c.environment));
        EXPECT_EQ(location.portable, c.portable);
        EXPECT_EQ(location.settingsPath, c.settingsPath);
        EXPECT_EQ(location.dataDirectory, c.dataDirectory);
    }
}

TEST(SettingsLocationTest, WritableProgramFolderKeepsSettingsBesideTheProgram) {
    TempDir dir;
    const SettingsLocation location = FindSettingsLocation(dir.Path(), Environment({{"HOME", "/nonexistent"}}));
    EXPECT_TRUE(location.portable);
    EXPECT_EQ(location.settingsPath, dir.File("Glyphmoor.ini"));
    EXPECT_EQ(location.dataDirectory, dir.Path());
    std::string error;
    EXPECT_TRUE(PrepareSettingsLocation(location, error)) << error;
    EXPECT_FALSE(std::filesystem::exists("/nonexistent"));
}

TEST(SettingsLocationTest, PrepareCreatesTheUsersFoldersOwnerOnly) {
    TempDir home;
    const SettingsLocation location =
        ChooseSettingsLocation("/usr/bin", {}, Environment({{"HOME", home.Path()}}));
    ASSERT_FALSE(location.portable);
    std::string error;
    ASSERT_TRUE(PrepareSettingsLocation(location, error)) << error;
    for (const std::string& folder : {home.File(".config/Glyphmoor Labs"), home.File(".local/share/Glyphmoor Labs"),
                                     home.File(".local")}) {
        struct stat info {};
        ASSERT_EQ(::stat(folder.c_str(), &info), 0) << folder;
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
    }
    // Again, with everything there: nothing to do, no error.
    EXPECT_TRUE(PrepareSettingsLocation(location, error)) << error;
}

TEST(SettingsLocationTest, PrepareReportsAFileInTheWay) {
    TempDir home;
    home.Write(".config", "not a folder");
    const SettingsLocation location =
        ChooseSettingsLocation("/usr/bin", {}, Environment({{"HOME", home.Path()}}));
    std::string error;
    EXPECT_FALSE(PrepareSettingsLocation(location, error));
    EXPECT_NE(error.find(home.File(".config")), std::string::npos) << error;
}

TEST(SettingsLocationTest, DictionaryIsCopiedOnlyWhenMissing) {
    TempDir dir;
    const std::string source = dir.Write("game-words.txt", "cat\ndog\n");
    const std::string target = dir.File("dictionary.dat");
    std::string error;

    EXPECT_EQ(CopyDictionaryIfMissing(target, source, error), DictionaryCopy::Copied);
    EXPECT_EQ(ReadBytes(target), "cat\ndog\n");

    // The player's edits are never replaced.
    dir.Write("dictionary.dat", "zebra\r\n");
    EXPECT_EQ(CopyDictionaryIfMissing(target, source, error), DictionaryCopy::AlreadyThere);
    EXPECT_EQ(ReadBytes(target), "zebra\r\n");
}

TEST(SettingsLocationTest, DictionaryCopyWithoutSourceOrFolderFails) {
    TempDir dir;
    std::string error;
    EXPECT_EQ(CopyDictionaryIfMissing(dir.File("a.dat"), dir.File("missing.txt"), error), DictionaryCopy::NoSource);
    EXPECT_EQ(CopyDictionaryIfMissing(dir.File("b.dat"), dir.Path(), error), DictionaryCopy::NoSource);
    EXPECT_FALSE(std::filesystem::exists(dir.File("a.dat")));

    const std::string source = dir.Write("words.txt", "cat\n");
    EXPECT_EQ(CopyDictionaryIfMissing(dir.File("no/such/folder/dictionary.dat"), source, error),
              DictionaryCopy::Failed);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace quillrush
