#pragma once
// Which tiles to click, in which order, to enter the selected word, and which
// tiles to mark green as its hint.

#include <array>
#include <cstdint>
#include <string_view>

#include "words/board.h"

namespace quillrush {

struct ClickPlan {
    std::array<std::int32_t, kTileCount> planTiles{};  // click order; entries past the plan are 0
    std::int32_t planLength = 0;                        // always the selected word's length
};

// One mark per tile: 1 for a tile of the plan, 0 otherwise. A plan entry is
// clicked only when its tile is marked.
using TileMarks = std::array<int, kTileCount>;

struct PlannedWord {
    ClickPlan plan;
    TileMarks marks{};
};

// Regular boards: the first chain of touching tiles that spells `word`, in the
// word finder's search order. A word that cannot be traced gets no marks (so
// nothing is clicked) but keeps its length.
PlannedWord BuildClickPlan(const TileLetters& letters, std::string_view word);

// Bonus round: each letter goes onto the first free matching place among the
// row's lettered places, left to right, each place used once. A letter
// without a place leaves its entry at 0 (tile 0, clicked only if tile 0 is
// marked), and the engine plays no word whose letters are not all marked.
PlannedWord BuildBonusClickPlan(const TileLetters& letters, std::string_view word);

}  // namespace quillrush
