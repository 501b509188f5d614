#include "common/atomic_file.h"

#include "support/temp_dir.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace quillrush {
namespace {

using test::AsUnprivilegedUser;
using test::GiveToTestUser;
using test::ReadBytes;
using test::TempDir;

namespace fs = std::filesystem;

constexpr const char* kOld = "[Options]\nPlaySpeed=3\n";
constexpr const char* kNew = "[Options]\nPlaySpeed=9\n";

struct Stat {
    mode_t mode;
    uid_t uid;
    gid_t gid;
};

Stat StatOf(const std::string& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) throw std::runtime_error("cannot stat " + path);
    return {st.st_mode & 07777, st.st_uid, st.st_gid};
}

bool IsLink(const std::string& path) {
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(path, ec));
}

// Writes the old contents as a file of the test user with `mode`.
std::string UserFile(const TempDir& dir, const std::string& name, mode_t mode) {
    const std::string path = dir.Write(name, kOld);
    GiveToTestUser(path);
    ::chmod(path.c_str(), mode);
    return path;
}

std::string Link(const TempDir& dir, const std::string& name, const std::string& to) {
    fs::create_symlink(to, dir.File(name));
    GiveToTestUser(dir.File(name));
    return dir.File(name);
}

TEST(WriteFileAtomically, RespectsTheUsersFile) {
    struct Case {
        const char* name;
        // Builds the files and returns the path handed to the save.
        std::function<std::string(const TempDir&)> setup;
        bool written;
        // The file whose bytes tell whether the save happened, and its mode
        // afterwards.
        const char* finalFile;
        mode_t finalMode;
        std::function<void(const TempDir&)> extra;
    };
    const Case cases[] = {
        {"a 0644 file keeps its bits", [](const TempDir& d) { return UserFile(d, "a.ini", 0644); }, true, "a.ini", 0644, {}},
        {"a 0600 file keeps its bits", [](const TempDir& d) { return UserFile(d, "a.ini", 0600); }, true, "a.ini", 0600, {}},
        {"a 0664 file keeps its bits", [](const TempDir& d) { return UserFile(d, "a.ini", 0664); }, true, "a.ini", 0664, {}},
        {"a read-only file is refused", [](const TempDir& d) { return UserFile(d, "a.ini", 0444); }, false, "a.ini", 0444, {}},
        {"a file without any permission is refused", [](const TempDir& d) { return UserFile(d, "a.ini", 0); }, false, "a.ini", 0, {}},
        {"a 0400 file is refused", [](const TempDir& d) { return UserFile(d, "a.ini", 0400); }, false, "a.ini", 0400, {}},
        {"a file only its group may write is refused",
         [](const TempDir& d) { return UserFile(d, "a.ini", 0464); }, false, "a.ini", 0464, {}},
        {"a write-only file keeps its bits", [](const TempDir& d) { return UserFile(d, "a.ini", 0200); }, true, "a.ini", 0200, {}},
        {"a chain of links replaces the final file",
         [](const TempDir& d) {
             UserFile(d, "real.ini", 0640);
             Link(d, "l2", "real.ini");
             return Link(d, "Glyphmoor.ini", "l2");
         },
         true, "real.ini", 0640,
         [](const TempDir& d) {
             EXPECT_TRUE(IsLink(d.File("Glyphmoor.ini")));
             EXPECT_TRUE(IsLink(d.File("l2")));
             EXPECT_EQ(fs::read_symlink(d.File("l2")), "real.ini");
         }},
        {"links across folders, relative and absolute",
         [](const TempDir& d) {
             fs::create_directories(d.File("x/y"));
             GiveToTestUser(d.File("x"));
             GiveToTestUser(d.File("x/y"));
             UserFile(d, "x/y/real.ini", 0644);
             Link(d, "x/l3", "y/real.ini");
             Link(d, "l2", d.File("x/l3"));
             return Link(d, "Glyphmoor.ini", "l2");
         },
         true, "x/y/real.ini", 0644,
         [](const TempDir& d) { EXPECT_TRUE(IsLink(d.File("x/l3"))); }},
        {"a chain ending at a read-only file is refused",
         [](const TempDir& d) {
             UserFile(d, "real.ini", 0444);
             Link(d, "l2", "real.ini");
             return Link(d, "Glyphmoor.ini", "l2");
         },
         false, "real.ini", 0444,
         [](const TempDir& d) { EXPECT_TRUE(IsLink(d.File("l2"))); }},
        {"a link loop is refused",
         [](const TempDir& d) {
             Link(d, "l1", "l2");
             Link(d, "l2", "l1");
             return d.File("l1");
         },
         false, nullptr, 0,
         [](const TempDir& d) {
             EXPECT_TRUE(IsLink(d.File("l1")));
             EXPECT_TRUE(IsLink(d.File("l2")));
         }},
        {"a dangling link creates its target",
         [](const TempDir& d) { return Link(d, "Glyphmoor.ini", "made.ini"); }, true, "made.ini", 0644,
         [](const TempDir& d) { EXPECT_TRUE(IsLink(d.File("Glyphmoor.ini"))); }},
        {"a missing file is created", [](const TempDir& d) { return d.File("new.ini"); }, true, "new.ini", 0644, {}},
    };
    // The file's own bits decide, whoever saves: the test user that owns
    // the files, and the test's own user (root passes every kernel check).
    for (const bool asTestUser : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (asTestUser ? ", as the test user" : ", as the test's own user"));
            TempDir dir;
            GiveToTestUser(dir.Path());
            const std::string path = c.setup(dir);
            const mode_t savedMask = ::umask(022);
            std::string error;
            bool written = false;
            if (asTestUser) {
                AsUnprivilegedUser user;
                written = WriteFileAtomically(path, kNew, error);
            } else {
                written = WriteFileAtomically(path, kNew, error);
            }
            ::umask(savedMask);
            EXPECT_EQ(written, c.written) << error;
            EXPECT_EQ(error.empty(), c.written) << error;
            if (c.finalFile) {
                const std::string finalPath = dir.File(c.finalFile);
                EXPECT_FALSE(IsLink(finalPath));
                // Read back as the owner would; root may read any mode.
                EXPECT_EQ(ReadBytes(finalPath), std::string(c.written ? kNew : kOld));
                EXPECT_EQ(StatOf(finalPath).mode, c.finalMode);
                // A refused file gets the same words for every user.
                if (!c.written) {
                    EXPECT_EQ(error, "cannot write " + finalPath + ": Permission denied");
                }
            }
            if (c.extra) c.extra(dir);
            // No temporary file is left anywhere.
            for (const auto& entry : fs::recursive_directory_iterator(dir.Path()))
                EXPECT_EQ(entry.path().filename().string().rfind(".quillrush-", 0), std::string::npos) << entry.path();
        }
}

TEST(WriteFileAtomically, KeepsOwnerAndGroupWherePermitted) {
    TempDir dir;
    const std::string path = dir.Write("words.dat", kOld);
    // Root may give the new file any owner: it keeps the old one's. An
    // ordinary user can only keep their own, which the file already has.
    GiveToTestUser(path);
    ::chmod(path.c_str(), 0640);
    const Stat before = StatOf(path);
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, kNew, error)) << error;
    const Stat after = StatOf(path);
    EXPECT_EQ(ReadBytes(path), std::string(kNew));
    EXPECT_EQ(after.uid, before.uid);
    EXPECT_EQ(after.gid, before.gid);
    EXPECT_EQ(after.mode, 0640u);
    if (::geteuid() == 0) {
        EXPECT_EQ(after.uid, test::kTestUser);
    }
}

TEST(WriteFileAtomically, AFolderTheUserMayNotWriteKeepsTheOldFile) {
    TempDir dir;
    fs::create_directory(dir.File("sub"));
    const std::string path = dir.Write("sub/a.ini", kOld);
    GiveToTestUser(dir.Path());
    GiveToTestUser(dir.File("sub"));
    GiveToTestUser(path);
    ::chmod(dir.File("sub").c_str(), 0555);
    std::string error;
    bool written = true;
    {
        AsUnprivilegedUser user;
        written = WriteFileAtomically(path, kNew, error);
    }
    ::chmod(dir.File("sub").c_str(), 0755);
    EXPECT_FALSE(written);
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(path), std::string(kOld));
}

}  // namespace
}  // namespace quillrush
