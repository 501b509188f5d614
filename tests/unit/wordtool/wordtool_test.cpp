// The word tool as a player runs it: arguments in, four columns or one error line out.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>

#include "support/temp_dir.h"

namespace quillrush {
namespace {

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the tool with `args` (already shell-quoted); stderr goes to a file.
ToolRun RunTool(const test::TempDir& dir, const std::string& args) {
    const std::string errFile = dir.File("stderr.txt");
    const std::string command = std::string("'") + QUILLRUSH_WORDS_TOOL + "' " + args + " 2>'" + errFile + "'";
    ToolRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer{};
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
    const int raw = ::pclose(pipe);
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
        "--dict '" + dir.File("missing.dat") + "' ABCDEFGHIJ",
        "--dict '" + dir.Path() + "' ABCDEFGHIJ",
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

}  // namespace
}  // namespace quillrush
