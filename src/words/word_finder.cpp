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

void WordSearch::Begin(const TileLetters& letters, WordColumns& columns, const WordStore& store) {
    columns.Clear();
    board_ = BoardMatcher::From(letters);
    columns_ = &columns;
    store_ = &store;
    wordCount_ = store.Count();
    nextWord_ = 0;
    lastTested_ = static_cast<std::size_t>(-1);
    lastFound_ = false;
    nextRepeat_ = 0;
}

std::size_t WordSearch::Steps(std::size_t maxWords) {
    if (store_ == nullptr || nextWord_ >= wordCount_) return 0;
    const std::size_t end = nextWord_ + std::min(maxWords, wordCount_ - nextWord_);
    const std::size_t tested = end - nextWord_;
    // A word needing a character that no tile shows cannot be traced: skip it
    // without looking at its text. This filter is what keeps a solve fast.
    const std::uint32_t reject = ~board_.mask & word_mask::kCharacters;
    const std::uint32_t* masks = store_->Masks();
    const auto& repeats = store_->LongRepeats();
    std::size_t i = nextWord_;
    while (i < end) {
        while (nextRepeat_ < repeats.size() && repeats[nextRepeat_].first + repeats[nextRepeat_].count <= i)
            ++nextRepeat_;
        std::size_t plainEnd = end;
        if (nextRepeat_ < repeats.size()) {
            const auto& repeat = repeats[nextRepeat_];
            if (repeat.first <= i) {
                // Inside a stretch of identical words: test the first, file the rest at once.
                const std::size_t stretchEnd = std::min<std::size_t>(repeat.first + repeat.count, end);
                if ((masks[i] & reject) == 0) {
                    TestWord(i, masks[i]);
                    if (lastFound_)
                        columns_->RepeatLast(WordColumns::ColumnForLength(word_mask::Length(masks[i])),
                                             stretchEnd - i - 1);
                    lastTested_ = stretchEnd - 1;
                }
                i = stretchEnd;
                continue;
            }
            plainEnd = std::min<std::size_t>(plainEnd, repeat.first);
        }
        for (; i < plainEnd; ++i)
            if ((masks[i] & reject) == 0) TestWord(i, masks[i]);
    }
    nextWord_ = end;
    return tested;
}

void WordSearch::TestWord(std::size_t i, std::uint32_t mask) {
    const std::size_t length = word_mask::Length(mask);
    // Case variants and duplicates sit next to each other in the store and
    // trace alike; a big list holds the possessive "s" a hundred thousand
    // times, scattered through the file, so not even their text is read.
    const std::uint8_t run = store_->Run(i);
    if (run != 0 && i > 0 && lastTested_ == i - 1) {
        lastTested_ = i;
        if (!lastFound_) return;
        const int column = WordColumns::ColumnForLength(length);
        if (run & WordStore::kSameBytesAsPrevious)
            columns_->RepeatLast(column);
        else
            columns_->Append(column, std::string_view(store_->CStr(i), length));
        return;
    }
    const std::string_view word(store_->CStr(i), length);
    lastTested_ = i;
    lastFound_ = TraceWord(board_, word).has_value();
    if (lastFound_) columns_->Append(WordColumns::ColumnForLength(length), word);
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
    std::uint32_t poolMask = 0;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        pool[i] = letters[i].empty() ? '\0' : letters[i][0];
        if (!letters[i].empty() && letters[i][0] != '"') ++lettered;
        if (word_mask::ForChar(pool[i]) != word_mask::kNever) poolMask |= word_mask::ForChar(pool[i]);
    }

    const int column = WordColumns::ColumnForLength(lettered);
    const std::uint32_t reject = ~poolMask & word_mask::kCharacters;
    const std::uint32_t* masks = store.Masks();
    for (std::size_t i = 0; i < store.Count(); ++i) {
        if ((masks[i] & reject) != 0 || word_mask::Length(masks[i]) != lettered) continue;
        const std::string_view word(store.CStr(i), lettered);
        std::uint16_t taken = 0;
        bool placed = true;
        std::string lower(word);
        for (auto& c : lower) {
            c = AsciiLower(c);
            int place = 0;
            while (place < kTileCount && (pool[static_cast<std::size_t>(place)] != c || (taken >> place) & 1u)) ++place;
            if (place == kTileCount) {
                placed = false;
                break;
            }
            taken = static_cast<std::uint16_t>(taken | (1u << place));
        }
        if (placed) columns.Append(column, lower);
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
