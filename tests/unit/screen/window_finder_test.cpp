#include "screen/window_finder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_desktop.h"

namespace quillrush {
namespace {

using platform::WindowId;
using platform::fake::FakeDesktop;
using platform::fake::FakeWindow;

struct Shown {
    std::string title;
    bool visible = true;
    bool minimized = false;
};

struct FinderCase {
    const char* name;
    std::vector<Shown> windows;  // bottom first: the last one ends up topmost
    TitleQuery query;
    int expected;  // index into `windows`, -1: none
    int foreground = -1;
};

void PrintTo(const FinderCase& c, std::ostream* os) { *os << c.name; }

TitleQuery Query(std::vector<std::string> must, bool caseSensitive = false, bool skipMinimized = true,
                 bool foregroundOnly = false, std::vector<std::string> mustNot = {}) {
    TitleQuery q;
    q.mustContain = std::move(must);
    q.mustNotContain = std::move(mustNot);
    q.caseSensitive = caseSensitive;
    q.skipMinimized = skipMinimized;
    q.foregroundOnly = foregroundOnly;
    return q;
}

class Finder : public ::testing::TestWithParam<FinderCase> {};

TEST_P(Finder, TakesTheFirstQualifyingWindowTopmostFirst) {
    FakeDesktop fake;
    std::vector<WindowId> ids;
    for (const Shown& s : GetParam().windows) {
        FakeWindow w;
        w.title = s.title;
        w.visible = s.visible;
        w.minimized = s.minimized;
        ids.push_back(fake.AddWindow(std::move(w)));
    }
    if (GetParam().foreground >= 0) fake.SetForeground(ids[static_cast<std::size_t>(GetParam().foreground)]);
    const WindowId expected =
        GetParam().expected < 0 ? platform::kNoWindow : ids[static_cast<std::size_t>(GetParam().expected)];
    EXPECT_EQ(FindWindowByTitle(fake, GetParam().query), expected);
}

const FinderCase kFinderCases[] = {
    {"BothFragmentsNeeded", {{"Runeblitz - Chromium"}, {"in letter lark"}}, Query({"in letter lark", "Runeblitz"}), -1},
    {"TwoMatchesTheTopmostWins",
     {{"Runeblitz in letter lark 1"}, {"Runeblitz in letter lark 2"}},
     Query({"in letter lark", "Runeblitz"}),
     1},
    {"CapitalsMatchWithoutCase", {{"RUNEBLITZ IN LETTER LARK"}}, Query({"in letter lark", "Runeblitz"}), 0},
    {"CapitalsDoNotMatchWithCase", {{"RUNEBLITZ IN LETTER LARK"}}, Query({"in letter lark"}, true), -1},
    {"MinimizedIsSkipped", {{"x #game"}, {"y #game", true, true}}, Query({"#game"}), 0},
    {"MinimizedCountsWithoutSkipping", {{"x #game"}, {"y #game", true, true}}, Query({"#game"}, false, false), 1},
    {"InvisibleIsSkipped", {{"x #game"}, {"y #game", false}}, Query({"#game"}, false, false), 0},
    {"EmptyTitleIsSkippedEvenForAnEmptyQuery", {{"a"}, {""}}, Query({}), 0},
    {"MustNotContainExcludes", {{"#game old"}, {"#game new"}}, Query({"#game"}, false, true, false, {"NEW"}), 0},
    {"ForegroundOnly", {{"#game a"}, {"#game b"}}, Query({"#game"}, false, true, true), 0, 0},
    {"ForegroundOnlyWithoutForeground", {{"#game a"}}, Query({"#game"}, false, true, true), -1},
    {"FragmentAnywhere", {{"www.lumogames.example/games/runeblitz"}}, Query({".lumogames.example"}), 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, Finder, ::testing::ValuesIn(kFinderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ContainsText, FoldsAsciiLettersOnly) {
    EXPECT_TRUE(ContainsText("Runeblitz", "RUNE", false));
    EXPECT_FALSE(ContainsText("Runeblitz", "RUNE", true));
    EXPECT_TRUE(ContainsText("a[b", "A[B", false));
    EXPECT_FALSE(ContainsText("a{b", "A[B", false));  // '{' and '[' differ by the case bit but are not letters
    EXPECT_FALSE(ContainsText("\xC3\xA9", "\xC3\x89", false));  // non-ASCII bytes compare as they are
    EXPECT_TRUE(ContainsText("abc", "", false));
    EXPECT_FALSE(ContainsText("ab", "abc", false));
}

}  // namespace
}  // namespace quillrush
