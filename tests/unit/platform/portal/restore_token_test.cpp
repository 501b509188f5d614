#include "platform/wayland/portal/restore_token.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/temp_dir.h"

namespace platform::wayland {
namespace {

using quillrush::test::TempDir;

TEST(RestoreToken, LivesBesideTheSettings) {
    EXPECT_EQ(RestoreTokenPathFor("/home/p/.config/Glyphmoor Labs/Glyphmoor.ini"),
              "/home/p/.config/Glyphmoor Labs/portal-restore-token");
    EXPECT_EQ(RestoreTokenPathFor("Glyphmoor.ini"), "./portal-restore-token");
    EXPECT_EQ(RestoreTokenPathFor("/Glyphmoor.ini"), "/portal-restore-token");
}

TEST(RestoreToken, SavedOwnerOnlyAndReadBack) {
    TempDir dir;
    const std::string path = dir.File("portal-restore-token");
    std::string error;
    ASSERT_TRUE(SaveRestoreToken(path, "0b5e1f2c-8a7d-4c3b-9e6f-1a2b3c4d5e6f", error)) << error;
    EXPECT_EQ(LoadRestoreToken(path), "0b5e1f2c-8a7d-4c3b-9e6f-1a2b3c4d5e6f");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A new grant replaces the old one.
    ASSERT_TRUE(SaveRestoreToken(path, "second", error)) << error;
    EXPECT_EQ(LoadRestoreToken(path), "second");
    EXPECT_TRUE(ForgetRestoreToken(path));
    EXPECT_FALSE(LoadRestoreToken(path));
    EXPECT_TRUE(ForgetRestoreToken(path));  // none left is fine
}

TEST(RestoreToken, AnExistingFileReadableByOthersBecomesOwnerOnly) {
    TempDir dir;
    const std::string path = dir.Write("portal-restore-token", "old\n");
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    std::string error;
    ASSERT_TRUE(SaveRestoreToken(path, "new", error)) << error;
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);
}

TEST(RestoreToken, WhatIsNoTokenIsNeitherSavedNorSent) {
    TempDir dir;
    std::string error;
    for (const std::string& bad : {std::string(), std::string("two words"), std::string("line\nbreak"),
                                  std::string(257, 'a'), std::string("caf\xc3\xa9")}) {
        EXPECT_FALSE(PlausibleRestoreToken(bad)) << bad;
        EXPECT_FALSE(SaveRestoreToken(dir.File("t"), bad, error)) << bad;
        dir.Write("file", bad);
        EXPECT_FALSE(LoadRestoreToken(dir.File("file"))) << bad;
    }
    EXPECT_TRUE(PlausibleRestoreToken(std::string(256, 'a')));
    // A big file is no token, even when it starts like one.
    dir.Write("big", std::string(4000, 'a'));
    EXPECT_FALSE(LoadRestoreToken(dir.File("big")));
    EXPECT_FALSE(LoadRestoreToken(dir.File("missing")));
}

}  // namespace
}  // namespace platform::wayland
