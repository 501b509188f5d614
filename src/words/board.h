#pragma once
// The game board: ten tiles in rows of 3, 4 and 3, the middle row shifted by
// half a tile, so that a tile touches up to six others.
//
//    0   1   2
//  3   4   5   6
//    7   8   9

#include <array>
#include <cstdint>
#include <string>

namespace quillrush {

constexpr int kTileCount = 10;

// One text per tile: normally one capital letter; " " for a tile whose letter
// could not be read; "\"" for an empty place of the single-row bonus layout.
using TileLetters = std::array<std::string, kTileCount>;

// Touching tiles in the order the path search tries them (tile 4 tries 1
// before 0). This order decides which path is found, and so which tiles get clicked.
struct TileNeighbours {
    std::uint8_t count;
    std::array<std::int8_t, 6> tiles;
};

inline constexpr std::array<TileNeighbours, kTileCount> TileAdjacency = {{
    {3, {1, 3, 4, -1, -1, -1}},
    {4, {0, 2, 4, 5, -1, -1}},
    {3, {1, 5, 6, -1, -1, -1}},
    {3, {0, 4, 7, -1, -1, -1}},
    {6, {1, 0, 3, 5, 7, 8}},
    {6, {1, 2, 4, 6, 8, 9}},
    {3, {2, 5, 9, -1, -1, -1}},
    {3, {3, 4, 8, -1, -1, -1}},
    {4, {4, 5, 7, 9, -1, -1}},
    {3, {5, 6, 8, -1, -1, -1}},
}};

inline bool TilesTouch(int a, int b) {
    const auto& n = TileAdjacency[static_cast<std::size_t>(a)];
    for (int i = 0; i < n.count; ++i)
        if (n.tiles[static_cast<std::size_t>(i)] == b) return true;
    return false;
}

}  // namespace quillrush
