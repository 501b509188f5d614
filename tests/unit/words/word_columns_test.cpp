#include "words/word_columns.h"

#include <gtest/gtest.h>

namespace quillrush {
namespace {

TEST(WordColumns, ColumnForLength) {
    const std::pair<std::size_t, int> cases[] = {{1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 4}, {40, 4}};
    for (const auto& [length, column] : cases) EXPECT_EQ(WordColumns::ColumnForLength(length), column) << length;
}

TEST(WordColumns, AddKeepsCaselessOrderAndTheSelection) {
    WordColumns columns;
    for (const char* w : {"dog", "Cat", "ant", "cat", "Bee"}) columns.Add(1, w);
    EXPECT_EQ(columns.Words(1), (std::vector<std::string>{"ant", "Bee", "Cat", "cat", "dog"}));

    columns.Select(1, 2);  // Cat
    columns.Add(1, "aardvark");
    EXPECT_EQ(columns.Selected(1), 3);
    EXPECT_EQ(columns.Words(1)[3], "Cat");
    EXPECT_EQ(columns.TotalCount(), 6u);
}

TEST(WordColumns, SelectionOutsideTheListClears) {
    WordColumns columns;
    columns.Add(2, "word");
    columns.Select(2, 0);
    EXPECT_EQ(columns.Selected(2), 0);
    columns.Select(2, 1);
    EXPECT_EQ(columns.Selected(2), -1);
    columns.Select(2, 0);
    columns.Clear();
    EXPECT_EQ(columns.Selected(2), -1);
    EXPECT_EQ(columns.TotalCount(), 0u);
}

TEST(WordColumns, ListenerHearsClearsAndSelections) {
    WordColumns columns;
    std::vector<int> heard;
    columns.SetListener([&](int column) { heard.push_back(column); });
    columns.Add(3, "words");  // additions are announced by the search, once
    columns.NotifyChanged();
    columns.Select(3, 0);
    columns.Clear();
    EXPECT_EQ(heard, (std::vector<int>{0, 3, 0}));
}

}  // namespace
}  // namespace quillrush
