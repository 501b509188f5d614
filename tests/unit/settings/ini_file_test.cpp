#include "settings/ini_file.h"

#include "support/temp_dir.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillrush {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

using namespace std::string_literals;  // "..."s keeps embedded NUL bytes

TEST(IniFileTest, MissingFileSectionOrKeyGivesDefaultAndCreatesNothing) {
    TempDir dir;
    const IniFile missing(dir.File("absent.ini"));
    EXPECT_EQ(missing.ReadInt("S", "k", 42), 42);
    EXPECT_EQ(missing.ReadString("S", "k", "fallback"), "fallback");
    EXPECT_FALSE(std::filesystem::exists(missing.Path()));

    const std::string path = dir.File("present.ini");
    WriteBytes(path, "[S]\r\nk=1\r\n");
    const IniFile ini(path);
    EXPECT_EQ(ini.ReadInt("Other", "k", -8), -8);
    EXPECT_EQ(ini.ReadInt("S", "other", -9), -9);
    EXPECT_EQ(ini.ReadString("Other", "k", "d1"), "d1");
    EXPECT_EQ(ini.ReadString("S", "other", "d2"), "d2");
}

TEST(IniFileTest, ReadIntParsesLeadingDecimalInteger) {
    struct Case {
        std::string stored;
        int expected;
    };
    const Case cases[] = {
        {"12abc", 12},
        {"-5", -5},
        {"+7", 7},
        {"abc", 0},
        {"", 0},
        {"   42   ", 42},
        {"007", 7},
        {"1.9", 1},
        {"- 5", 0},
        {"+", 0},
        {"--3", 0},
        {"\"15\"", 15},  // quotes go before the number is read
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"-99999999999999999999999", INT_MIN},
    };
    TempDir dir;
    const IniFile ini(dir.File("t.ini"));
    for (const Case& c : cases) {
        SCOPED_TRACE("stored \"" + c.stored + "\"");
        WriteBytes(ini.Path(), "[S]\r\nk=" + c.stored + "\r\n");
        EXPECT_EQ(ini.ReadInt("S", "k", 99), c.expected);
    }
}

// Each case: a file, what to look up, and the value found (or nothing: the
// default).
TEST(IniFileTest, ReadStringFindsTheRightLine) {
    struct Case {
        const char* name;
        std::string file;
        std::string section;
        std::string key;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"plain", "[S]\nk=v\n", "S", "k", "v"},
        {"whitespace around key and value", "[S]\n \t k \t=  a b  \n", "S", "k", "a b"},
        {"double quotes removed", "[S]\nk=\"  x  \"\n", "S", "k", "  x  "},
        {"single quotes removed", "[S]\nk='y'\n", "S", "k", "y"},
        {"unmatched quotes kept", "[S]\nk=\"z'\n", "S", "k", "\"z'"},
        {"lone quote kept", "[S]\nk=\"\n", "S", "k", "\""},
        {"empty value is a value", "[S]\nk=\n", "S", "k", ""},
        {"value keeps further equals signs", "[S]\nk=a=b\n", "S", "k", "a=b"},
        {"section case ignored", "[sPeEd]\nk=1\n", "SPEED", "k", "1"},
        {"key case ignored", "[S]\nPLAYSPEED:=4\n", "S", "PlaySpeed:", "4"},
        {"colon is part of the key", "[S]\nPlaySpeed=4\n", "S", "PlaySpeed:", std::nullopt},
        {"key with colon is not the bare key", "[S]\nPlaySpeed:=4\n", "S", "PlaySpeed", std::nullopt},
        {"spaces inside brackets", "[ S ]\nk=1\n", "S", "k", "1"},
        {"text after the header", "[S] ; note\nk=1\n", "S", "k", "1"},
        {"key in another section", "[A]\nk=1\n[S]\nj=2\n", "S", "k", std::nullopt},
        {"key before any section", "k=1\n[S]\n", "S", "k", std::nullopt},
        {"first of duplicate keys", "[S]\nk=1\nK=2\n", "S", "k", "1"},
        {"only the first duplicate section", "[S]\nj=1\n[s]\nk=2\n", "S", "k", std::nullopt},
        {"first duplicate section wins", "[S]\nk=1\n[S]\nk=2\n", "S", "k", "1"},
        {"semicolon comment", "[S]\n;k=1\nk=2\n", "S", "k", "2"},
        {"hash comment", "[S]\n  #k=1\nk=2\n", "S", "k", "2"},
        {"garbage lines skipped", "\x01\x02 junk\n[S\nno equals here\n[S]\n=nameless\nk=3\n", "S", "k", "3"},
        {"unclosed bracket is no header", "[S]\n[T\nk=1\n", "S", "k", "1"},
        {"BOM skipped", "\xEF\xBB\xBF[S]\r\nk=1\r\n", "S", "k", "1"},
        {"CR LF", "[S]\r\nk=1\r\nj=2\r\n", "S", "j", "2"},
        {"lone CR ends a line", "[S]\rk=1\rj=2", "S", "j", "2"},
        {"unterminated last line", "[S]\nk=last", "S", "k", "last"},
        {"NUL inside a value", "[S]\nk=a\0b\n"s, "S", "k", "a\0b"s},
        {"queried names are trimmed", "[S]\nk=1\n", " S ", " k ", "1"},
    };
    TempDir dir;
    const IniFile ini(dir.File("t.ini"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(ini.Path(), c.file);
        EXPECT_EQ(ini.ReadString(c.section, c.key, "<default>"), c.expected.value_or("<default>"));
    }
}

TEST(IniFileTest, ReadStringReturnsAtMost32767Characters) {
    TempDir dir;
    const IniFile ini(dir.File("t.ini"));
    const std::string longValue = std::string(IniFile::kMaxValueLength, 'a') + "bcdef";
    WriteBytes(ini.Path(), "[S]\nk=" + longValue + "\n");
    EXPECT_EQ(ini.ReadString("S", "k", ""), longValue.substr(0, IniFile::kMaxValueLength));
    EXPECT_EQ(ini.ReadString("S", "missing", longValue), longValue.substr(0, IniFile::kMaxValueLength));
}

// Each case: the file before (or none), one write, and the exact bytes after.
TEST(IniFileTest, WriteChangesOnlyWhatItMust) {
    struct Case {
        const char* name;
        std::optional<std::string> before;
        std::string section;
        std::string key;
        std::string value;
        std::string after;
    };
    const Case cases[] = {
        {"new file uses CR LF", std::nullopt, "S", "k", "v", "[S]\r\nk=v\r\n"},
        {"empty file uses CR LF", "", "S", "k", "v", "[S]\r\nk=v\r\n"},
        {"replace keeps key text, spacing and the rest",
         "; top\n\n[s]\n  Key : = old  \n# c\n\n[t]\nx=1\n", "S", "key :", "new",
         "; top\n\n[s]\n  Key : = new\n# c\n\n[t]\nx=1\n"},
        {"replace the first of duplicate keys", "[a]\nk=1\nK=2\n", "a", "k", "5", "[a]\nk=5\nK=2\n"},
        {"replace in the first duplicate section", "[a]\nk=1\n[A]\nk=2\n", "a", "k", "7",
         "[a]\nk=7\n[A]\nk=2\n"},
        {"insert after the last key, before comments", "[a]\nx=1\n; note\n\n[b]\ny=2\n", "a", "z", "3",
         "[a]\nx=1\nz=3\n; note\n\n[b]\ny=2\n"},
        {"insert right after a header without keys", "[a]\n; c\n[b]\n", "a", "k", "v",
         "[a]\nk=v\n; c\n[b]\n"},
        {"insert into the first duplicate section", "[a]\nk=1\n[A]\nk=2\nj=3\n", "a", "j", "9",
         "[a]\nk=1\nj=9\n[A]\nk=2\nj=3\n"},
        {"colon makes a different key", "[SPEED]\nPlaySpeed=1\n", "SPEED", "PlaySpeed:", "3",
         "[SPEED]\nPlaySpeed=1\nPlaySpeed:=3\n"},
        {"keys before any section are not the section's", "k=1\n[a]\n", "a", "k", "2",
         "k=1\n[a]\nk=2\n"},
        {"append a section", "x\n[a]\nk=1\n", "b", "k", "2", "x\n[a]\nk=1\n[b]\nk=2\n"},
        {"append after an unterminated line", "[a]\nk=1", "b", "j", "2", "[a]\nk=1\n[b]\nj=2\n"},
        {"insert after an unterminated line", "[a]\nk=1", "a", "j", "2", "[a]\nk=1\nj=2\n"},
        {"insert after an unterminated header", "[a]", "a", "j", "2", "[a]\r\nj=2\r\n"},
        {"replace on an unterminated line", "[a]\nk=1", "a", "k", "2", "[a]\nk=2"},
        {"CR LF file gets CR LF", "[a]\r\nk=1\r\n", "b", "j", "2", "[a]\r\nk=1\r\n[b]\r\nj=2\r\n"},
        {"first line ending decides", "[a]\nk=1\r\n", "a", "j", "2", "[a]\nk=1\r\nj=2\n"},
        {"lone CR first gets LF, which cannot merge with the next line", "[a]\rx=1\r\n\n; c\r", "a", "k",
         "1", "[a]\rx=1\r\nk=1\n\n; c\r"},
        {"BOM kept", "\xEF\xBB\xBF[a]\r\nk=1\r\n", "a", "k", "2", "\xEF\xBB\xBF[a]\r\nk=2\r\n"},
        {"BOM-only file", "\xEF\xBB\xBF", "a", "k", "2", "\xEF\xBB\xBF[a]\r\nk=2\r\n"},
        {"garbage kept", "\x01\xFFjunk\n[a\n[a]\nnoequals\n", "a", "k", "1",
         "\x01\xFFjunk\n[a\n[a]\nk=1\nnoequals\n"},
        {"surrounding spaces kept by quoting", "[a]\nk=1\n", "a", "k", " padded ", "[a]\nk=\" padded \"\n"},
        {"enclosing quotes kept by quoting", "[a]\nk=1\n", "a", "k", "'q'", "[a]\nk=\"'q'\"\n"},
        {"names are trimmed", std::nullopt, " S ", " k ", "v", "[S]\r\nk=v\r\n"},
    };
    TempDir dir;
    const IniFile ini(dir.File("t.ini"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(ini.Path());
        if (c.before) WriteBytes(ini.Path(), *c.before);
        ASSERT_TRUE(ini.WriteString(c.section, c.key, c.value));
        EXPECT_EQ(ReadBytes(ini.Path()), c.after);
    }
}

TEST(IniFileTest, WrittenValuesReadBackUnchanged) {
    const std::string values[] = {
        "",    "plain",          "with spaces inside", " leading", "trailing\t", "'single'", "\"double\"",
        "\"",  "'mixed\"",       "a=b",                ";not a comment", "[not a section]", "ü ß",
        "\"\"", std::string(IniFile::kMaxValueLength, 'x'),
    };
    TempDir dir;
    const IniFile ini(dir.File("t.ini"));
    for (const std::string& value : values) {
        SCOPED_TRACE("value \"" + value.substr(0, 40) + "\"");
        ASSERT_TRUE(ini.WriteString("Sec", "Key:", value));
        EXPECT_EQ(ini.ReadString("sec", "key:", "<default>"), value);
    }
    ASSERT_TRUE(ini.WriteInt("Sec", "Int:", INT_MIN));
    EXPECT_EQ(ini.ReadInt("Sec", "Int:", 0), INT_MIN);
    EXPECT_EQ(ini.ReadString("Sec", "Int:", ""), "-2147483648");
}

// Anything that would read back as something else, or add lines, is refused
// and leaves the file (or its absence) as it was.
TEST(IniFileTest, WritesThatWouldInjectLinesAreRefused) {
    struct Case {
        const char* name;
        std::string section;
        std::string key;
        std::string value;
    };
    const Case cases[] = {
        {"LF in value", "S", "k", "a\n[Evil]\nk=1"},
        {"CR in value", "S", "k", "a\rb"},
        {"NUL in value", "S", "k", "a\0b"s},
        {"LF in key", "S", "k\nj", "v"},
        {"CR in key", "S", "k\r", "v"},
        {"NUL in key", "S", "k\0"s, "v"},
        {"equals in key", "S", "k=j", "v"},
        {"empty key", "S", "", "v"},
        {"blank key", "S", "  ", "v"},
        {"key looks like a header", "S", "[k", "v"},
        {"key looks like a comment", "S", ";k", "v"},
        {"key looks like a hash comment", "S", "#k", "v"},
        {"bracket in section", "S]x", "k", "v"},
        {"LF in section", "S\nT", "k", "v"},
        {"CR in section", "S\r", "k", "v"},
        {"NUL in section", "S\0"s, "k", "v"},
    };
    TempDir dir;
    const std::string original = "; keep\r\n[S]\r\nk=old\r\n";
    const IniFile existing(dir.File("existing.ini"));
    WriteBytes(existing.Path(), original);
    const IniFile absent(dir.File("absent.ini"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(existing.WriteString(c.section, c.key, c.value));
        EXPECT_EQ(ReadBytes(existing.Path()), original);
        EXPECT_FALSE(absent.WriteString(c.section, c.key, c.value));
        EXPECT_FALSE(std::filesystem::exists(absent.Path()));
    }
}

TEST(IniFileTest, WriteIntoMissingDirectoryFails) {
    TempDir dir;
    const IniFile ini(dir.File("no-such-dir/t.ini"));
    EXPECT_FALSE(ini.WriteString("S", "k", "v"));
    EXPECT_FALSE(ini.WriteInt("S", "k", 1));
    EXPECT_FALSE(std::filesystem::exists(dir.File("no-such-dir")));
}

TEST(IniFileTest, UnreadableExistingFileIsNotReplaced) {
    TempDir dir;
    // A directory in place of the file: it exists but cannot be read as one,
    // whatever the user's permissions.
    const IniFile ini(dir.File("t.ini"));
    std::filesystem::create_directory(ini.Path());
    EXPECT_EQ(ini.ReadString("S", "k", "d"), "d");
    EXPECT_FALSE(ini.WriteString("S", "k", "v"));
    EXPECT_TRUE(std::filesystem::is_directory(ini.Path()));
}

// A file size limit makes the write of the new contents fail halfway, even
// for root; the old file must come through byte for byte and no temporary
// file may remain.
TEST(IniFileTest, FailedWriteLeavesOldFileUntouched) {
    TempDir dir;
    const IniFile ini(dir.File("t.ini"));
    const std::string original = "[S]\r\nk=old\r\n; comment\r\n";
    WriteBytes(ini.Path(), original);

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool written = ini.WriteString("S", "k", std::string(4096, 'v'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(ini.Path()), original);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

// A settings file the user may not write is not written: the write says
// so and the file keeps every byte, for files reached through links too, and
// for root as for the file's owner.
TEST(IniFileTest, AFileTheUserMayNotWriteIsNotReplaced) {
    const std::string original = "[S]\r\nk=old\r\n";
    struct Case {
        const char* name;
        bool throughLinks;
        bool asTestUser;
    };
    for (const Case c : {Case{"the file itself", false, true}, Case{"through two links", true, true},
                         Case{"the file itself, the test's own user", false, false},
                         Case{"through two links, the test's own user", true, false}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        test::GiveToTestUser(dir.Path());
        const std::string real = dir.Write("real.ini", original);
        test::GiveToTestUser(real);
        ::chmod(real.c_str(), 0444);
        std::string path = real;
        if (c.throughLinks) {
            std::filesystem::create_symlink("real.ini", dir.File("l2"));
            std::filesystem::create_symlink("l2", dir.File("Glyphmoor.ini"));
            path = dir.File("Glyphmoor.ini");
        }
        const IniFile ini(path);
        bool written = true;
        std::string error;
        if (c.asTestUser) {
            test::AsUnprivilegedUser user;
            written = ini.WriteString("S", "k", "new", &error);
        } else {
            written = ini.WriteString("S", "k", "new", &error);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(error, "cannot write " + real + ": Permission denied");
        EXPECT_EQ(ReadBytes(real), original);
        EXPECT_EQ(ini.ReadString("S", "k", ""), "old");
    }
}

// The file is replaced, not rewritten in place: a second hard link keeps
// the old contents, so a reader never sees a half-written file.
TEST(IniFileTest, WriteReplacesTheFileAsAWhole) {
    TempDir dir;
    const IniFile ini(dir.File("t.ini"));
    const std::string original = "[S]\nk=1\n";
    WriteBytes(ini.Path(), original);
    std::filesystem::create_hard_link(ini.Path(), dir.File("snapshot"));
    ASSERT_TRUE(ini.WriteInt("S", "k", 2));
    EXPECT_EQ(ReadBytes(ini.Path()), "[S]\nk=2\n");
    EXPECT_EQ(ReadBytes(dir.File("snapshot")), original);
}

// Megabytes of binary junk (with stray line breaks, NULs and a megabyte-long
// line): reads and writes find their way past it and leave it intact. The
// junk holds no '[' so that it cannot open the section by chance.
TEST(IniFileTest, HugeBinaryFileIsHandled) {
    std::mt19937 random(7);
    std::string junk(4 << 20, '\0');
    for (char& c : junk) {
        c = static_cast<char>(random() & 0xFF);
        if (c == '[') c = ']';
    }
    junk += std::string(1 << 20, '[') + std::string(1 << 20, '=');
    const std::string file = junk + "\n[S]\nk=found\n";

    TempDir dir;
    const IniFile ini(dir.File("t.ini"));
    WriteBytes(ini.Path(), file);
    EXPECT_EQ(ini.ReadString("S", "k", "d"), "found");
    EXPECT_EQ(ini.ReadInt("S", "missing", -1), -1);
    ASSERT_TRUE(ini.WriteString("S", "k", "new"));
    ASSERT_TRUE(ini.WriteString("T", "j", "1"));
    EXPECT_EQ(ReadBytes(ini.Path()), junk + "\n[S]\nk=new\n[T]\nj=1\n");
}

}  // namespace
}  // namespace quillrush
