#include "screen/board_geometry.h"

#include <gtest/gtest.h>

namespace quillrush {
namespace {

using platform::Point;
using platform::Rect;

GameArea At(Point anchor, bool easy, bool row, int rowPosition = 1) {
    GameArea area;
    area.anchor = anchor;
    area.easyLabel = easy;
    area.rowLabel = row;
    area.rowPosition = rowPosition;
    return area;
}

struct TileCase {
    const char* name;
    GameArea area;
    int tile;
    Rect rect;
};

void PrintTo(const TileCase& c, std::ostream* os) { *os << c.name; }

class Tiles : public ::testing::TestWithParam<TileCase> {};

TEST_P(Tiles, FollowTheAnchor) {
    GameArea area = GetParam().area;
    ComputeBoardGeometry(area);
    EXPECT_EQ(area.tileRects[static_cast<std::size_t>(GetParam().tile)], GetParam().rect);
}

const TileCase kTileCases[] = {
    {"RegularTile0", At({600, 100}, false, false), 0, {121, 217, 166, 257}},
    {"RegularTile3", At({600, 100}, false, false), 3, {86, 300, 131, 340}},
    {"RegularTile9", At({600, 100}, false, false), 9, {263, 380, 308, 420}},
    {"EasyTile0", At({600, 100}, true, false), 0, {159, 217, 204, 257}},
    {"EasyTile6", At({600, 100}, true, false), 6, {334, 300, 379, 340}},
    {"EasyTile7", At({600, 100}, true, false), 7, {161, 380, 206, 420}},
    {"RowLabelWinsOverEasy", At({600, 100}, true, true, 1), 0, {137, 109, 178, 146}},
    {"RowPosition1Tile9", At({600, 100}, false, true, 1), 9, {542, 109, 583, 146}},
    {"RowPosition2Tile0", At({600, 100}, false, true, 2), 0, {1, 243, 42, 280}},
    {"RowPosition2Tile9", At({600, 100}, false, true, 2), 9, {406, 243, 447, 280}},
    {"RowPosition3Tile0", At({600, 100}, false, true, 3), 0, {147, 383, 188, 420}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Tiles, ::testing::ValuesIn(kTileCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct SubmitCase {
    const char* name;
    GameArea area;
    Point submit;
};

void PrintTo(const SubmitCase& c, std::ostream* os) { *os << c.name; }

class Submit : public ::testing::TestWithParam<SubmitCase> {};

TEST_P(Submit, PointFollowsLayoutAndRowPositionButNotTheRowShift) {
    GameArea area = GetParam().area;
    ComputeBoardGeometry(area);
    EXPECT_EQ(area.submitPoint, GetParam().submit);
}

INSTANTIATE_TEST_SUITE_P(Cases, Submit,
                         ::testing::Values(SubmitCase{"Regular", At({600, 100}, false, false), {224, 473}},
                                           SubmitCase{"Easy", At({600, 100}, true, false), {224, 473}},
                                           SubmitCase{"Row1", At({600, 100}, false, true, 1), {248, 218}},
                                           SubmitCase{"Row2", At({600, 100}, false, true, 2), {248, 354}},
                                           SubmitCase{"Row3", At({600, 100}, false, true, 3), {248, 500}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BoardGeometry, TileSizesAndSpacing) {
    GameArea three = At({795, 110}, false, false);
    ComputeBoardGeometry(three);
    GameArea row = At({795, 110}, false, true, 3);
    ComputeBoardGeometry(row);
    for (int i = 0; i < kTileCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        EXPECT_EQ(three.tileRects[k].width(), 45);
        EXPECT_EQ(three.tileRects[k].height(), 40);
        EXPECT_EQ(row.tileRects[k].width(), 41);
        EXPECT_EQ(row.tileRects[k].height(), 37);
        if (i > 0) {
            EXPECT_EQ(row.tileRects[k].left - row.tileRects[k - 1].left, 45);
        }
    }
    for (int i : {1, 2, 4, 5, 6, 8, 9}) {
        const auto k = static_cast<std::size_t>(i);
        EXPECT_EQ(three.tileRects[k].left - three.tileRects[k - 1].left, 70);
    }
}

TEST(BoardGeometry, CentreOfRegularTile0) {
    GameArea area = At({600, 100}, false, false);
    ComputeBoardGeometry(area);
    EXPECT_EQ(TileCentre(area.tileRects[0]), (Point{143, 237}));
    EXPECT_EQ(TileCentre({0, 0, 41, 37}), (Point{20, 18}));
}

TEST(BoardGeometry, AnchorWithXZeroChangesNothing) {
    GameArea area = At({0, 100}, false, false);
    area.tileRects[4] = {1, 2, 3, 4};
    area.submitPoint = {5, 6};
    ComputeBoardGeometry(area);
    EXPECT_EQ(area.tileRects[4], (Rect{1, 2, 3, 4}));
    EXPECT_EQ(area.tileRects[0], Rect{});
    EXPECT_EQ(area.submitPoint, (Point{5, 6}));
}

TEST(BoardGeometry, LayoutFromTheLabels) {
    EXPECT_EQ(LayoutOf(At({1, 1}, false, false)), BoardLayout::Regular);
    EXPECT_EQ(LayoutOf(At({1, 1}, true, false)), BoardLayout::Easy);
    EXPECT_EQ(LayoutOf(At({1, 1}, true, true)), BoardLayout::Row);
    EXPECT_EQ(LayoutOf(At({1, 1}, false, true)), BoardLayout::Row);
}

}  // namespace
}  // namespace quillrush
