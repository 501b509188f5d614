// The word tool as a player runs it: arguments in, four columns or one error line out.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/bad_dictionaries.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace quillrush {
namespace {

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the tool with `args` (already shell-quoted); stderr goes to a file.
// In a stretch run as the test user the child becomes that user wholly:
// a shell whose effective user differs from its real one takes back the
// real one, and a sanitizer cannot look at such a process.
ToolRun RunTool(const test::TempDir& dir, const std::string& args) {
    const std::string errFile = dir.File("stderr.txt");
    const std::string command = std::string("'") + QUILLRUSH_WORDS_TOOL + "' " + args + " 2>'" + errFile + "'";
    ToolRun run;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return run;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        const gid_t group = ::getegid();
        const uid_t user = ::geteuid();
        if ((group != ::getgid() && ::setregid(group, group) != 0) ||
            (user != ::getuid() && ::setreuid(user, user) != 0))
            ::_exit(126);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    std::array<char, 4096> buffer{};
    ssize_t n;
    while ((n = ::read(out[0], buffer.data(), buffer.size())) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) run.out.append(buffer.data(), static_cast<std::size_t>(n));
    ::close(out[0]);
    int raw = 0;
    if (child < 0 || ::waitpid(child, &raw, 0) != child) return run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.err = dir.Read("stderr.txt");
    return run;
}

TEST(WordTool, PrintsTheFourColumns) {
    test::TempDir dir;
    const auto dict = dir.Write("d.dat", "cat\r\nact\nstar tars rats Star\nsta\nstare\nzebra\n");
    // Tiles:  S T . / R A . . / E . .   ("." shows no letter)
    const ToolRun regular = RunTool(dir, "--dict '" + dict + "' ST.RA..E..");
    EXPECT_EQ(regular.status, 0) << regular.err;
    EXPECT_EQ(regular.out, "1: sta\n2: rats star Star tars\n3: stare\n4:\n");

    const ToolRun bonus = RunTool(dir, "--dict '" + dict + "' --bonus 'RATS\"\"\"\"\"\"'");
    EXPECT_EQ(bonus.status, 0) << bonus.err;
    EXPECT_EQ(bonus.out, "1:\n2: rats star star tars\n3:\n4:\n");
}

TEST(WordTool, RepeatReportsTimesOnStderr) {
    test::TempDir dir;
    const ToolRun run = RunTool(dir, "--dict '" + dir.Write("d.dat", "") + "' --repeat 3 ABCDEFGHIJ");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "1:\n2:\n3:\n4:\n");  // an empty dictionary is no error
    EXPECT_NE(run.err.find("load_ms="), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(" solve_us="), std::string::npos) << run.err;
}

TEST(WordTool, BadInputGivesOneLineAndStatusTwo) {
    test::TempDir dir;
    const auto dict = dir.Write("d.dat", "cat\n");
    const std::string cases[] = {
        "--dict '" + dict + "' ABC",
        "--dict '" + dict + "' ABCDEFGHIJK",
        "--dict '" + dict + "'",
        "ABCDEFGHIJ",
        "--dict '" + dict + "' --repeat zero ABCDEFGHIJ",
    };
    for (const auto& args : cases) {
        const ToolRun run = RunTool(dir, args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_TRUE(run.out.empty()) << args;
        ASSERT_FALSE(run.err.empty()) << args;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << args << ": " << run.err;
    }
}

// Each dictionary that cannot be used: one line on stderr with the path and
// the system's reason, nothing on stdout, status 2, and no wait on a FIFO.
TEST(WordTool, EachBadDictionarySaysWhy) {
    for (const test::BadDictionary& c : test::BadDictionaries()) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        test::GiveToTestUser(dir.Path());
        const std::string path = c.make(dir);
        const std::string args = "--dict '" + path + "' ABCDEFGHIJ";
        ToolRun run;
        if (c.asTestUser) {
            test::AsUnprivilegedUser user;  // the tool starts as that user too
            run = RunTool(dir, args);
        } else {
            run = RunTool(dir, args);
        }
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.empty()) << run.out;
        const std::string expected = "quillrush-words: " + test::WithPath(c.detail, path);
        EXPECT_EQ(run.err.rfind(expected, 0), 0u) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
}

TEST(WordTool, HelpAndVersionGoToStdoutWithStatusZero) {
    test::TempDir dir;
    struct Case {
        const char* args;
        const char* firstLine;
    };
    const std::string usage = "usage: quillrush-words --dict FILE [--bonus] [--repeat N] LETTERS";
    const std::string version = std::string("quillrush-words ") + QUILLRUSH_VERSION;
    const Case cases[] = {
        {"--help", usage.c_str()},
        {"-h", usage.c_str()},
        {"--dict missing.dat -h ABC", usage.c_str()},  // help wins over what else is wrong
        {"--version", version.c_str()},
        {"ABCDEFGHIJ --version", version.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const ToolRun run = RunTool(dir, c.args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.substr(0, run.out.find('\n')), c.firstLine) << run.out;
    }
    const ToolRun help = RunTool(dir, "--help");
    for (const char* option : {"--dict FILE", "--bonus", "--repeat N", "--help", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    // "--help" as the value of --dict is a file name, not a request for help.
    const ToolRun named = RunTool(dir, "--dict --help ABCDEFGHIJ");
    EXPECT_EQ(named.status, 2);
    EXPECT_EQ(named.err.rfind("quillrush-words: cannot open dictionary --help: No such file or directory", 0), 0u)
        << named.err;
}

}  // namespace
}  // namespace quillrush
