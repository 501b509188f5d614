#include "words/word_finder.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/status.h"
#include "words/word_order.h"

namespace quillrush {
namespace {

bool TraceFrom(const BoardMatcher& board, const char* word, int length, int position, int tile,
               std::uint16_t& used, TilePath& path) {
    if (position == length) return true;
    const char c = AsciiLower(word[position]);
    const auto& neighbours = TileAdjacency[static_cast<std::size_t>(tile)];
    for (int k = 0; k < neighbours.count; ++k) {
        const int next = neighbours.tiles[static_cast<std::size_t>(k)];
        const auto bit = static_cast<std::uint16_t>(1u << next);
        if ((used & bit) != 0 || board.tiles[static_cast<std::size_t>(next)] != c) continue;
        used |= bit;
        path.tiles[static_cast<std::size_t>(position)] = static_cast<std::int8_t>(next);
        if (TraceFrom(board, word, length, position + 1, next, used, path)) return true;
        used &= static_cast<std::uint16_t>(~bit);
    }
    return false;
}

}  // namespace

BoardMatcher BoardMatcher::From(const TileLetters& letters) {
    BoardMatcher board;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const std::string& text = letters[i];
        char c = 0;
        // Only a single letter or digit can ever equal a character of a word.
        if (text.size() == 1 && word_mask::ForChar(text[0]) != word_mask::kNever) c = AsciiLower(text[0]);
        board.tiles[i] = c;
        if (c != 0) board.mask |= word_mask::ForChar(c);
    }
    return board;
}

std::optional<TilePath> TraceWord(const BoardMatcher& board, std::string_view word) {
    if (word.empty() || word.size() > static_cast<std::size_t>(kTileCount)) return std::nullopt;
    const int length = static_cast<int>(word.size());
    const char first = AsciiLower(word[0]);
    TilePath path;
    path.length = length;
    for (int start = 0; start < kTileCount; ++start) {
        if (board.tiles[static_cast<std::size_t>(start)] != first) continue;
        auto used = static_cast<std::uint16_t>(1u << start);
        path.tiles[0] = static_cast<std::int8_t>(start);
        if (TraceFrom(board, word.data(), length, 1, start, used, path)) return path;
    }
    return std::nullopt;
}

namespace {

// Neighbours of each tile as a bit set; entry 10 is the place before the
// first tile, next to every tile.
constexpr std::array<std::uint16_t, kTileCount + 1> kNeighbourBits = [] {
    std::array<std::uint16_t, kTileCount + 1> bits{};
    for (std::size_t t = 0; t < static_cast<std::size_t>(kTileCount); ++t)
        for (int k = 0; k < TileAdjacency[t].count; ++k)
            bits[t] = static_cast<std::uint16_t>(bits[t] | (1u << TileAdjacency[t].tiles[static_cast<std::size_t>(k)]));
    bits[kTileCount] = (1u << kTileCount) - 1;
    return bits;
}();
constexpr std::uint16_t kStartPath = kTileCount << 10;
constexpr std::uint16_t kUsedBits = (1u << kTileCount) - 1;

// Simple paths of each length on the board: the most paths one prefix can
// have, and so the room each depth of the walk needs.
constexpr std::size_t CountPaths(int tile, std::uint16_t used, std::size_t length,
                                 std::array<std::size_t, kTileCount + 1>& counts) {
    ++counts[length];
    std::size_t calls = 1;
    const auto& n = TileAdjacency[static_cast<std::size_t>(tile)];
    for (int k = 0; k < n.count; ++k) {
        const int next = n.tiles[static_cast<std::size_t>(k)];
        if ((used >> next) & 1u) continue;
        calls += CountPaths(next, static_cast<std::uint16_t>(used | (1u << next)), length + 1, counts);
    }
    return calls;
}
constexpr std::array<std::size_t, kTileCount + 2> kPathRoomStart = [] {
    std::array<std::size_t, kTileCount + 1> counts{};
    for (int t = 0; t < kTileCount; ++t) CountPaths(t, static_cast<std::uint16_t>(1u << t), 1, counts);
    counts[0] = 1;  // the start
    std::array<std::size_t, kTileCount + 2> start{};
    for (std::size_t d = 0; d <= static_cast<std::size_t>(kTileCount); ++d) start[d + 1] = start[d] + counts[d];
    return start;
}();

// First index at or after `from` (before `end`) of a word whose run lacks `flag`.
std::size_t RunEnd(const std::uint8_t* runs, std::size_t from, std::size_t end, std::uint8_t flag) {
    std::uint64_t all = 0;
    std::memset(&all, flag, sizeof all);
    std::size_t i = from;
    while (i + 8 <= end) {
        std::uint64_t eight;
        std::memcpy(&eight, runs + i, sizeof eight);
        if ((eight & all) != all) break;
        i += 8;
    }
    while (i < end && (runs[i] & flag) != 0) ++i;
    return i;
}

char SlotChar(int slot) { return static_cast<char>(slot < 10 ? '0' + slot : 'a' + (slot - 10)); }

// The bonus search over the prefix tree: spellings of exactly `length`
// characters that use up tiles, each tile once. Children in character order
// keep the words in store order.
struct BonusWalk {
    const WordStore& store;
    WordColumns& columns;
    int column;
    std::size_t length;
    std::array<std::uint8_t, PrefixIndex::kSlots> left{};  // tiles not yet used, per character
    std::array<char, PrefixIndex::kMaxDepth> spelling{};

    void Visit(PrefixIndex::Node node, std::size_t depth) {
        const PrefixIndex& tree = store.Prefixes();
        if (depth == length) {
            std::uint32_t first = 0;
            if (!tree.Terminal(depth, node, first)) return;
            // Every word of the spelling is filed in lower case: the spelling itself.
            const std::size_t end =
                RunEnd(store.Runs(), first + 1, store.Count(), WordStore::kSameAsPreviousIgnoringCase);
            columns.Append(column, std::string_view(spelling.data(), length));
            columns.RepeatLast(column, end - first - 1);
            return;
        }
        std::uint64_t shown = 0;
        for (int slot = 0; slot < PrefixIndex::kSlots; ++slot)
            if (left[static_cast<std::size_t>(slot)] != 0) shown |= std::uint64_t{1} << slot;
        for (std::uint64_t slots = tree.Children(depth, node) & shown; slots != 0; slots &= slots - 1) {
            const int slot = __builtin_ctzll(slots);
            --left[static_cast<std::size_t>(slot)];
            spelling[depth] = SlotChar(slot);
            Visit(tree.Child(depth, node, slot), depth + 1);
            ++left[static_cast<std::size_t>(slot)];
        }
    }
};

}  // namespace

void WordSearch::Begin(const TileLetters& letters, WordColumns& columns, const WordStore& store) {
    columns.Clear();
    board_ = BoardMatcher::From(letters);
    columns_ = &columns;
    store_ = &store;
    wordCount_ = store.Count();
    nextWord_ = 0;
    lastTested_ = static_cast<std::size_t>(-1);
    lastFound_ = false;
    found_.clear();
    nextFound_ = 0;
    useTree_ = !store.Prefixes().Empty();
    if (!useTree_ || wordCount_ == 0) return;

    tilesOfSlot_.fill(0);
    slotsShown_ = 0;
    for (std::size_t t = 0; t < board_.tiles.size(); ++t) {
        const int slot = PrefixIndex::Slot(static_cast<unsigned char>(board_.tiles[t]));
        if (slot < 0) continue;
        tilesOfSlot_[static_cast<std::size_t>(slot)] |= static_cast<std::uint16_t>(1u << t);
        slotsShown_ |= std::uint64_t{1} << slot;
    }
    if (paths_.empty()) paths_.resize(kPathRoomStart.back());
    paths_[0] = kStartPath;
    Walk(PrefixIndex::kRoot, 0, paths_.data(), 1);
}

void WordSearch::Walk(PrefixIndex::Node node, std::size_t depth, const std::uint16_t* paths, std::size_t count) {
    const PrefixIndex& tree = store_->Prefixes();
    std::uint32_t first = 0;
    if (depth > 0 && tree.Terminal(depth, node, first)) found_.push_back(first);
    if (depth == PrefixIndex::kMaxDepth) return;
    std::uint16_t* next = paths_.data() + kPathRoomStart[depth + 1];
    // Children in character order keep the words found in store order.
    for (std::uint64_t slots = tree.Children(depth, node) & slotsShown_; slots != 0; slots &= slots - 1) {
        const int slot = __builtin_ctzll(slots);
        const std::uint16_t tiles = tilesOfSlot_[static_cast<std::size_t>(slot)];
        std::size_t n = 0;
        for (std::size_t k = 0; k < count; ++k) {
            const std::uint16_t used = paths[k] & kUsedBits;
            for (unsigned free = kNeighbourBits[paths[k] >> 10] & tiles & ~used & kUsedBits; free != 0; free &= free - 1) {
                const unsigned tile = static_cast<unsigned>(__builtin_ctz(free));
                next[n++] = static_cast<std::uint16_t>((tile << 10) | used | (1u << tile));
            }
        }
        if (n > 0) Walk(tree.Child(depth, node, slot), depth + 1, next, n);
    }
}

std::size_t WordSearch::Steps(std::size_t maxWords) {
    if (store_ == nullptr || nextWord_ >= wordCount_) return 0;
    const std::size_t end = nextWord_ + std::min(maxWords, wordCount_ - nextWord_);
    const std::size_t tested = end - nextWord_;
    if (useTree_) {
        FileFound(end);
    } else {
        for (std::size_t i = nextWord_; i < end; ++i) TestWord(i);
    }
    nextWord_ = end;
    return tested;
}

void WordSearch::FileFound(std::size_t end) {
    const std::uint8_t* runs = store_->Runs();
    std::size_t i = nextWord_;
    while (nextFound_ < found_.size()) {
        // The spelling's words: the first, then the case variants and
        // duplicates that follow it (a big list holds "s" a hundred thousand times).
        const std::size_t first = found_[nextFound_];
        if (first >= end) break;
        if (i < first) i = first;
        const std::size_t length = std::strlen(store_->CStr(first));
        const int column = WordColumns::ColumnForLength(length);
        bool spellingDone = false;
        while (i < end) {
            if (i > first && (runs[i] & WordStore::kSameAsPreviousIgnoringCase) == 0) {
                spellingDone = true;
                break;
            }
            if (i > first && (runs[i] & WordStore::kSameBytesAsPrevious) != 0) {
                const std::size_t same = RunEnd(runs, i, end, WordStore::kSameBytesAsPrevious);
                columns_->RepeatLast(column, same - i);
                i = same;
            } else {
                columns_->Append(column, std::string_view(store_->CStr(i), length));
                ++i;
            }
        }
        if (i >= wordCount_) spellingDone = true;
        if (!spellingDone) break;  // it may go on past `end`
        ++nextFound_;
    }
}

void WordSearch::TestWord(std::size_t i) {
    // Case variants and duplicates sit next to each other in the store and
    // trace alike.
    const std::uint8_t run = store_->Run(i);
    if (run != 0 && i > 0 && lastTested_ == i - 1) {
        lastTested_ = i;
        if (!lastFound_) return;
        const std::string_view word = store_->At(i);
        const int column = WordColumns::ColumnForLength(word.size());
        if (run & WordStore::kSameBytesAsPrevious)
            columns_->RepeatLast(column);
        else
            columns_->Append(column, word);
        return;
    }
    const std::string_view word = store_->At(i);
    lastTested_ = i;
    lastFound_ = TraceWord(board_, word).has_value();
    if (lastFound_) columns_->Append(WordColumns::ColumnForLength(word.size()), word);
}

void RunWordSearch(WordSearch& search, const TileLetters& letters, WordColumns& columns, const WordStore& store,
                   std::atomic<int>& abortRequested) {
    search.Begin(letters, columns, store);
    abortRequested = 0;
    while (search.Steps(kWordsPerStopCheck) > 0 && abortRequested == 0) {
    }
    abortRequested = 0;
    columns.NotifyChanged();
    ShowStatus("Searching Completed");
}

void FindBonusWords(TileLetters& letters, WordColumns& columns, const WordStore& store) {
    columns.Clear();
    for (auto& text : letters)
        for (auto& c : text) c = AsciiLower(c);

    std::array<char, kTileCount> pool{};
    std::size_t lettered = 0;
    std::uint32_t poolMask = 0;  // for the word-by-word search
    for (std::size_t i = 0; i < letters.size(); ++i) {
        pool[i] = letters[i].empty() ? '\0' : letters[i][0];
        if (!letters[i].empty() && letters[i][0] != '"') ++lettered;
        if (word_mask::ForChar(pool[i]) != word_mask::kNever) poolMask |= word_mask::ForChar(pool[i]);
    }

    const int column = WordColumns::ColumnForLength(lettered);
    if (!store.Prefixes().Empty()) {
        BonusWalk walk{store, columns, column, lettered};
        for (std::size_t i = 0; i < pool.size(); ++i) {
            const int slot = word_mask::ForChar(pool[i]) == word_mask::kNever
                                 ? -1
                                 : PrefixIndex::Slot(static_cast<unsigned char>(pool[i]));
            if (slot >= 0) ++walk.left[static_cast<std::size_t>(slot)];
        }
        if (lettered > 0) walk.Visit(PrefixIndex::kRoot, 0);
    } else {
        const std::uint32_t reject = ~poolMask & word_mask::kCharacters;
        for (std::size_t i = 0; i < store.Count(); ++i) {
            const std::uint32_t mask = store.Mask(i);
            if ((mask & reject) != 0 || word_mask::Length(mask) != lettered) continue;
            const std::string_view word(store.CStr(i), lettered);
            std::uint16_t taken = 0;
            bool placed = true;
            std::string lower(word);
            for (auto& c : lower) {
                c = AsciiLower(c);
                int place = 0;
                while (place < kTileCount && (pool[static_cast<std::size_t>(place)] != c || (taken >> place) & 1u))
                    ++place;
                if (place == kTileCount) {
                    placed = false;
                    break;
                }
                taken = static_cast<std::uint16_t>(taken | (1u << place));
            }
            if (placed) columns.Append(column, lower);
        }
    }

    for (auto& text : letters)
        for (auto& c : text) c = AsciiUpper(c);
    columns.NotifyChanged();
}

std::size_t SolveCurrentLetters(WordSearch& search, TileLetters& letters, bool rowLabel, WordColumns& columns,
                                const WordStore& store, std::atomic<int>& abortRequested) {
    if (rowLabel)
        FindBonusWords(letters, columns, store);
    else
        RunWordSearch(search, letters, columns, store, abortRequested);
    const std::size_t total = columns.TotalCount();
    ShowStatus(std::to_string(total) + " word(s) found");
    return total;
}

}  // namespace quillrush
