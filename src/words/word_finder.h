#pragma once
// Finds every store word that can be spelled on the board: on the regular
// boards along a chain of touching tiles, each tile used once; in the bonus
// round by using every lettered tile exactly once, in any order.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "words/board.h"
#include "words/word_columns.h"
#include "words/word_store.h"

namespace quillrush {

// The tiles of one board, prepared for matching: the letter each tile can
// match (case folded), or 0 for a tile that matches nothing.
struct BoardMatcher {
    std::array<char, kTileCount> tiles{};
    std::uint32_t mask = 0;  // word_mask bits of all matching tiles

    static BoardMatcher From(const TileLetters& letters);
    bool Matches(int tile, char c) const { return tiles[static_cast<std::size_t>(tile)] != 0 &&
                                                  tiles[static_cast<std::size_t>(tile)] == AsciiLowerChar(c); }

private:
    static char AsciiLowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
};

// A traced word: the tiles in the order they spell it.
struct TilePath {
    std::array<std::int8_t, kTileCount> tiles{};
    int length = 0;
};

// The first path that spells `word`, trying start tiles 0 to 9 and then the
// neighbours in TileAdjacency order, backtracking on dead ends. Empty when the
// word cannot be traced (including words longer than ten characters).
std::optional<TilePath> TraceWord(const BoardMatcher& board, std::string_view word);

// A regular search that can be stopped between words. One per process; a new
// Begin discards the previous state.
//
// With the store's prefix tree, Begin walks the board and the tree together
// (a few microseconds) and Steps then files the words found, in store order,
// as the count of words tested passes them. Without the tree every word is
// traced in turn.
class WordSearch {
public:
    // Empties the columns and prepares to test every word the store holds now.
    void Begin(const TileLetters& letters, WordColumns& columns, const WordStore& store);
    // Tests one word; false when every word has been tested.
    bool Step() { return Steps(1) > 0; }
    // Tests up to `maxWords` words; returns how many were tested (0 when done).
    std::size_t Steps(std::size_t maxWords);
    bool Finished() const { return nextWord_ >= wordCount_; }

private:
    void Walk(PrefixIndex::Node node, std::size_t depth, const std::uint16_t* paths, std::size_t count);
    void FileFound(std::size_t end);
    void TestWord(std::size_t index);

    BoardMatcher board_;
    WordColumns* columns_ = nullptr;
    const WordStore* store_ = nullptr;
    std::size_t wordCount_ = 0;
    std::size_t nextWord_ = 0;
    bool useTree_ = false;
    // With the tree: which tiles show each character, the characters shown,
    // the first store index of every traceable spelling in store order, and
    // room for the paths being extended (bit 0-9 tiles used, 10-13 last tile).
    std::array<std::uint16_t, PrefixIndex::kSlots> tilesOfSlot_{};
    std::uint64_t slotsShown_ = 0;
    std::vector<std::uint32_t> found_;
    std::size_t nextFound_ = 0;
    std::vector<std::uint16_t> paths_;
    // Word by word: the last word traced or reused, and whether it was found.
    std::size_t lastTested_ = static_cast<std::size_t>(-1);
    bool lastFound_ = false;
};

// Words tested between two looks at the stop flag.
constexpr std::size_t kWordsPerStopCheck = 256;

// The regular search with its stop handling: clears `abortRequested` before and
// after, stops early when it is raised, then shows "Searching Completed".
void RunWordSearch(WordSearch& search, const TileLetters& letters, WordColumns& columns,
                   const WordStore& store, std::atomic<int>& abortRequested);

// The bonus-round search, in one piece: words of exactly as many characters as
// there are lettered tiles, using each tile once, filed in lower case. The
// tile texts end up in upper case.
void FindBonusWords(TileLetters& letters, WordColumns& columns, const WordStore& store);

// Searches the current tiles (the bonus search when `rowLabel`), shows
// "%d word(s) found" and returns the number of words found.
std::size_t SolveCurrentLetters(WordSearch& search, TileLetters& letters, bool rowLabel, WordColumns& columns,
                                const WordStore& store, std::atomic<int>& abortRequested);

}  // namespace quillrush
