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

TEST(BonusPlan, MapsLettersOntoTheSixPlacesFromTheFirstLetter) {
    const TileLetters tiles{"\"", "\"", "L", "E", "T", "T", "E", "R", "X", "\""};
    const auto letter = BuildBonusClickPlan(tiles, "letter");
    EXPECT_EQ(Plan(letter), (std::vector<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Marked(letter), (std::vector<int>{2, 3, 4, 5, 6, 7}));

    // X stands on place 8, beyond the six: its entry stays 0 and nothing marks it.
    const auto lex = BuildBonusClickPlan(tiles, "lex");
    EXPECT_EQ(Plan(lex), (std::vector<int>{2, 3, 0}));
    EXPECT_EQ(Marked(lex), (std::vector<int>{2, 3}));
}

TEST(BonusPlan, AllEmptyPlacesStartAtZero) {
    TileLetters tiles;
    tiles.fill("\"");
    const auto planned = BuildBonusClickPlan(tiles, "ab");
    EXPECT_EQ(planned.plan.planLength, 2);
    EXPECT_EQ(Marked(planned), std::vector<int>{});
}

}  // namespace
}  // namespace quillrush
