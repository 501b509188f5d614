#include "settings/config.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace quillrush {
namespace {

using test::ReadBytes;
using test::TempDir;

TEST(ConfigTest, ProgramDirectoryIsTheExecutablesDirectoryWhateverTheCurrentDirectory) {
    const std::string expected = std::filesystem::canonical(SETTINGS_TESTS_BINARY_DIR).string();
    EXPECT_EQ(ProgramDirectory(), expected);

    const std::filesystem::path saved = std::filesystem::current_path();
    TempDir elsewhere;
    ASSERT_EQ(::chdir(elsewhere.Path().c_str()), 0);
    const std::string afterChdir = ProgramDirectory();
    const CConfig config;
    std::filesystem::current_path(saved);

    EXPECT_EQ(afterChdir, expected);
    EXPECT_EQ(config.Path(), expected + "/Glyphmoor.ini");
}

TEST(ConfigTest, OperationsGoToTheGivenFile) {
    TempDir dir;
    const CConfig config(dir.File("settings.ini"));
    EXPECT_EQ(config.Path(), dir.File("settings.ini"));
    EXPECT_EQ(config.ReadInt("S", "n", 5), 5);
    EXPECT_EQ(config.ReadString("S", "t", "none"), "none");

    ASSERT_TRUE(config.WriteInt("S", "n", -12));
    ASSERT_TRUE(config.WriteString("S", "t", "a b"));
    EXPECT_EQ(ReadBytes(config.Path()), "[S]\r\nn=-12\r\nt=a b\r\n");
    EXPECT_EQ(config.ReadInt("s", "N", 5), -12);
    EXPECT_EQ(config.ReadString("s", "T", "none"), "a b");

    const CConfig unwritable(dir.File("missing/settings.ini"));
    EXPECT_FALSE(unwritable.WriteInt("S", "n", 1));
    EXPECT_FALSE(unwritable.WriteString("S", "t", "x"));
}

}  // namespace
}  // namespace quillrush
