#include "automation/click_plan.h"

#include "words/word_finder.h"

namespace quillrush {

PlannedWord BuildClickPlan(const TileLetters& letters, std::string_view word) {
    PlannedWord result;
    result.plan.planLength = static_cast<std::int32_t>(word.size());
    // Same search, same order as the word finder: the path it found is the one clicked.
    const auto path = TraceWord(BoardMatcher::From(letters), word);
    if (!path) return result;
    for (int p = 0; p < path->length; ++p) {
        const int tile = path->tiles[static_cast<std::size_t>(p)];
        result.plan.planTiles[static_cast<std::size_t>(p)] = tile;
        result.marks[static_cast<std::size_t>(tile)] = 1;
    }
    return result;
}

PlannedWord BuildBonusClickPlan(const TileLetters& letters, std::string_view word) {
    PlannedWord result;
    result.plan.planLength = static_cast<std::int32_t>(word.size());
    const BoardMatcher board = BoardMatcher::From(letters);

    // Every lettered place of the row, each at most once: bonus rows hold up
    // to ten letters, and a word must use them all.
    std::array<bool, kTileCount> taken{};
    for (std::size_t p = 0; p < word.size(); ++p) {
        for (int place = 0; place < kTileCount; ++place) {
            const auto j = static_cast<std::size_t>(place);
            if (taken[j] || letters[j] == "\"" || !board.Matches(place, word[p])) continue;
            taken[j] = true;
            result.marks[j] = 1;
            if (p < result.plan.planTiles.size()) result.plan.planTiles[p] = place;
            break;
        }
    }
    return result;
}

}  // namespace quillrush
