#include "automation/click_plan.h"

#include <gtest/gtest.h>

namespace quillrush {
namespace {

TileLetters Tiles(std::string_view ten) {
    TileLetters tiles;
    for (std::size_t i = 0; i < tiles.size(); ++i) tiles[i] = std::string(1, ten[i]);
    return tiles;
}

std::vector<int> Plan(const PlannedWord& planned) {
    return std::vector<int>(planned.plan.planTiles.begin(),
                            planned.plan.planTiles.begin() + std::min(planned.plan.planLength, kTileCount));
}

std::vector<int> Marked(const PlannedWord& planned) {
    std::vector<int> tiles;
    for (int i = 0; i < kTileCount; ++i)
        if (planned.marks[static_cast<std::size_t>(i)] == 1) tiles.push_back(i);
    return tiles;
}

struct PlanCase {
    const char* name;
    const char* tiles;
    const char* word;
    std::vector<int> plan;
    std::vector<int> marked;
};

class RegularPlan : public ::testing::TestWithParam<PlanCase> {};

TEST_P(RegularPlan, FollowsTheFinderOrder) {
    const auto planned = BuildClickPlan(Tiles(GetParam().tiles), GetParam().word);
    EXPECT_EQ(planned.plan.planLength, static_cast<int>(std::string_view(GetParam().word).size()));
    EXPECT_EQ(Plan(planned), GetParam().plan);
    EXPECT_EQ(Marked(planned), GetParam().marked);
}

// Tiles:   0 1 2  /  3 4 5 6  /  7 8 9
INSTANTIATE_TEST_SUITE_P(
    Cases, RegularPlan,
    ::testing::Values(
        PlanCase{"LowestStartTileWins", "DOxxDGxxxx", "dog", {0, 1, 5}, {0, 1, 5}},
        PlanCase{"TileFourTriesOneBeforeZero", "BBCCAxxxxx", "abc", {4, 1, 2}, {1, 2, 4}},
        PlanCase{"RepeatedLetterTwoTiles", "NOxxONxxxx", "noon", {0, 1, 4, 5}, {0, 1, 4, 5}},
        // The tiles changed since the search: nothing marked, nothing clicked, length kept.
        PlanCase{"UntraceableWordMarksNothing", "CxTxxxxxxA", "cat", {0, 0, 0}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

class BonusPlan : public ::testing::TestWithParam<PlanCase> {};

TEST_P(BonusPlan, UsesEveryLetteredPlaceOnce) {
    const auto planned = BuildBonusClickPlan(Tiles(GetParam().tiles), GetParam().word);
    EXPECT_EQ(planned.plan.planLength, static_cast<int>(std::string_view(GetParam().word).size()));
    EXPECT_EQ(Plan(planned), GetParam().plan);
    EXPECT_EQ(Marked(planned), GetParam().marked);
}

// '"' is a place without a letter.
INSTANTIATE_TEST_SUITE_P(
    Rows, BonusPlan,
    ::testing::Values(
        PlanCase{"SixLetters", "\"\"LETTER\"\"", "letter", {2, 3, 4, 5, 6, 7}, {2, 3, 4, 5, 6, 7}},
        PlanCase{"SevenLettersLastBeyondSix", "\"LETTERS\"\"", "letters", {1, 2, 3, 4, 5, 6, 7},
                 {1, 2, 3, 4, 5, 6, 7}},
        PlanCase{"EightLettersRepeatsInAnyOrder", "\"ESSENTIA\"", "tisanes", {6, 7, 2, 8, 5, 1, 3},
                 {1, 2, 3, 5, 6, 7, 8}},
        PlanCase{"NineLetters", "\"ABCDEFGHI", "ihgfedcba", {9, 8, 7, 6, 5, 4, 3, 2, 1},
                 {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        PlanCase{"TenLettersReversed", "ABCDEFGHIJ", "jihgfedcba", {9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
                 {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        PlanCase{"TenLettersAllTheSame", "EEEEEEEEEE", "eeeeeeeeee", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
                 {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        // A third T where the row has two: that entry stays 0 and marks nothing.
        PlanCase{"MoreRepeatsThanTheRowHolds", "\"\"LETTER\"\"", "ttt", {4, 5, 0}, {4, 5}},
        // The empty places never take a letter, even where a word has a quote.
        PlanCase{"EmptyPlacesTakeNothing", "\"AB\"\"\"\"\"\"\"", "ab\"", {1, 2, 0}, {1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BonusPlan, AllEmptyPlacesStartAtZero) {
    TileLetters tiles;
    tiles.fill("\"");
    const auto planned = BuildBonusClickPlan(tiles, "ab");
    EXPECT_EQ(planned.plan.planLength, 2);
    EXPECT_EQ(Marked(planned), std::vector<int>{});
}

}  // namespace
}  // namespace quillrush
