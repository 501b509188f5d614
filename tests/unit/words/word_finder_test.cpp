#include "words/word_finder.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cctype>
#include <random>

#include "common/status.h"

namespace quillrush {
namespace {

TileLetters Board(std::string_view ten) {
    TileLetters tiles;
    for (std::size_t i = 0; i < tiles.size(); ++i) tiles[i] = ten[i] == '.' ? " " : std::string(1, ten[i]);
    return tiles;
}

std::vector<std::vector<std::string>> Solve(std::string_view board, const std::vector<std::string>& words) {
    const WordStore store = WordStore::FromWords(words);
    TileLetters tiles = Board(board);
    WordColumns columns;
    WordSearch search;
    std::atomic<int> abortRequested{0};
    RunWordSearch(search, tiles, columns, store, abortRequested);
    return {columns.Words(1), columns.Words(2), columns.Words(3), columns.Words(4)};
}

using Columns = std::vector<std::vector<std::string>>;

struct SearchCase {
    const char* name;
    const char* board;  // tiles 0 to 9
    std::vector<std::string> store;
    Columns expected;
};

class RegularSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(RegularSearch, ListsTraceableWords) {
    EXPECT_EQ(Solve(GetParam().board, GetParam().store), GetParam().expected);
}

// Tiles:   0 1 2  /  3 4 5 6  /  7 8 9
INSTANTIATE_TEST_SUITE_P(
    Cases, RegularSearch,
    ::testing::Values(
        SearchCase{"TouchingChain", "CATxxxxxxx", {"cat"}, {{"cat"}, {}, {}, {}}},
        SearchCase{"LettersApartAreNoChain", "CxTxxxxxxA", {"cat"}, {{}, {}, {}, {}}},
        SearchCase{"RepeatedLetterNeedsTwoTiles", "NOxxOxxxxx", {"noon", "no", "on", "non"},
                   {{"no", "on"}, {}, {}, {}}},
        SearchCase{"RepeatedLetterWithTwoTiles", "NOxxONxxxx", {"noon", "non"}, {{"non"}, {"noon"}, {}, {}}},
        SearchCase{"CaseAsStored", "CATxxxxxxx", {"CAT", "Cat", "cAt"}, {{"CAT", "Cat", "cAt"}, {}, {}, {}}},
        SearchCase{"ShortAndLongWords", "ABCDEFGHIJ", {"a", "ab", "abfgjih", "abc"},
                   {{"a", "ab", "abc"}, {}, {}, {"abfgjih"}}},
        SearchCase{"DuplicatesListedTwice", "CATxxxxxxx", {"cat", "cat"}, {{"cat", "cat"}, {}, {}, {}}},
        SearchCase{"BlankTileNeverOnAPath", "C.TxTxxxxx", {"c", "ct", "cat"}, {{"c", "ct"}, {}, {}, {}}},
        SearchCase{"ColumnsByLength", "STxRAxxExx", {"star", "stare", "tar", "tares"},
                   {{"tar"}, {"star"}, {"stare"}, {}}},
        SearchCase{"DigitsMatchDigitTiles", "A1xxxxxxxx", {"a1", "A1", "a2"}, {{"a1", "A1"}, {}, {}, {}}},
        SearchCase{"ElevenLettersNeverFit", "ABCDEFGHIJ", {"abcdefghija"}, {{}, {}, {}, {}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TraceWord, TriesNeighboursInTableOrder) {
    // Tile 4 lists tile 1 before tile 0; both show B.
    const auto board = BoardMatcher::From(Board("BBxxAxxxxx"));
    const auto path = TraceWord(board, "ab");
    ASSERT_TRUE(path);
    EXPECT_EQ(path->length, 2);
    EXPECT_EQ(path->tiles[0], 4);
    EXPECT_EQ(path->tiles[1], 1);
}

TEST(TraceWord, BacktracksOutOfDeadEnds) {
    // From C on 0, A on 1 leads nowhere; A on 3 reaches T on 7.
    const auto path = TraceWord(BoardMatcher::From(Board("CAxAxxxTxx")), "cat");
    ASSERT_TRUE(path);
    EXPECT_EQ((std::vector<int>{path->tiles[0], path->tiles[1], path->tiles[2]}), (std::vector<int>{0, 3, 7}));
}

// The search exactly as first written: one word at a time, string compare per
// tile, collecting candidates before trying them. The fast search must list
// the same words.
bool TileMatches(const std::string& tile, char c) {
    return tile.size() == 1 && std::tolower(static_cast<unsigned char>(tile[0])) ==
                                   std::tolower(static_cast<unsigned char>(c));
}
bool ReferenceTrace(const TileLetters& t, const std::string& w, std::size_t p, int a, std::array<int, 10>& used) {
    if (p == w.size()) return true;
    std::vector<int> candidates;
    const auto& n = TileAdjacency[static_cast<std::size_t>(a)];
    for (int k = 0; k < n.count; ++k) {
        const int tile = n.tiles[static_cast<std::size_t>(k)];
        if (TileMatches(t[static_cast<std::size_t>(tile)], w[p]) && !used[static_cast<std::size_t>(tile)])
            candidates.push_back(tile);
    }
    for (int tile : candidates) {
        used[static_cast<std::size_t>(tile)] = 1;
        if (ReferenceTrace(t, w, p + 1, tile, used)) return true;
        used[static_cast<std::size_t>(tile)] = 0;
    }
    return false;
}
Columns ReferenceSolve(const TileLetters& t, const WordStore& store) {
    Columns columns(4);
    for (std::size_t i = 0; i < store.Count(); ++i) {
        const std::string w(store.At(i));
        for (int start = 0; start < 10; ++start) {
            std::array<int, 10> used{};
            if (!TileMatches(t[static_cast<std::size_t>(start)], w[0])) continue;
            used[static_cast<std::size_t>(start)] = 1;
            if (ReferenceTrace(t, w, 1, start, used)) {
                columns[static_cast<std::size_t>(WordColumns::ColumnForLength(w.size()) - 1)].push_back(w);
                break;
            }
        }
    }
    return columns;
}

// Random words over few characters, so that boards hold many of them: case
// variants, duplicates, digits, words too long for any board and accented
// words no tile shows.
std::vector<std::string> RandomWords(std::mt19937& random, std::size_t count) {
    const std::string letters = "aeioustrnlAEST1";
    std::vector<std::string> words;
    for (std::size_t i = 0; i < count; ++i) {
        std::string w(1 + random() % 11, 'x');
        for (auto& c : w) c = letters[random() % letters.size()];
        if (random() % 50 == 0) w += "\xC3\xA9";
        words.push_back(w);
        if (random() % 20 == 0) words.push_back(w);
    }
    return words;
}

Columns AllColumns(const WordColumns& columns) {
    return {columns.Words(1), columns.Words(2), columns.Words(3), columns.Words(4)};
}

TEST(RegularSearchProperty, SameWordsAsTheWordByWordSearch) {
    std::mt19937 random(7);
    const std::vector<std::string> words = RandomWords(random, 20000);
    const WordStore store = WordStore::FromWords(words);
    const WordStore plain = WordStore::FromWords(words, false);
    ASSERT_FALSE(store.Prefixes().Empty());
    ASSERT_TRUE(plain.Prefixes().Empty());
    WordSearch search;
    for (int round = 0; round < 300; ++round) {
        TileLetters tiles;
        for (auto& tile : tiles) tile = std::string(1, "AEIOUSTRNl1 ."[random() % 13]);
        const Columns expected = ReferenceSolve(tiles, store);
        WordColumns columns;
        std::atomic<int> abortRequested{0};
        RunWordSearch(search, tiles, columns, store, abortRequested);
        EXPECT_EQ(AllColumns(columns), expected) << "round " << round;
        // Word by word, without the prefix tree: the same words.
        WordColumns plainColumns;
        RunWordSearch(search, tiles, plainColumns, plain, abortRequested);
        EXPECT_EQ(AllColumns(plainColumns), expected) << "round " << round;
        // Stopping every few words files the same words too.
        WordColumns stepped;
        search.Begin(tiles, stepped, store);
        const std::size_t stride = 1 + random() % 500;
        while (search.Steps(stride) > 0) {
        }
        EXPECT_EQ(AllColumns(stepped), expected) << "round " << round;
    }
}

// The bonus round word by word: every lettered tile used once, in any order.
Columns ReferenceBonus(const TileLetters& tiles, const WordStore& store) {
    std::string pool;
    std::size_t lettered = 0;
    for (const auto& tile : tiles) {
        if (tile.empty() || tile[0] == '"') continue;
        ++lettered;
        pool += static_cast<char>(std::tolower(static_cast<unsigned char>(tile[0])));
    }
    std::sort(pool.begin(), pool.end());
    Columns columns(4);
    for (std::size_t i = 0; i < store.Count(); ++i) {
        std::string w(store.At(i));
        if (w.size() != lettered) continue;
        for (auto& c : w) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string sorted = w;
        std::sort(sorted.begin(), sorted.end());
        if (sorted == pool) columns[static_cast<std::size_t>(WordColumns::ColumnForLength(lettered) - 1)].push_back(w);
    }
    return columns;
}

TEST(BonusSearchProperty, SameWordsAsTheWordByWordSearch) {
    std::mt19937 random(3);
    std::vector<std::string> words = RandomWords(random, 20000);
    const WordStore store = WordStore::FromWords(words);
    const WordStore plain = WordStore::FromWords(words, false);
    for (int round = 0; round < 300; ++round) {
        TileLetters tiles;
        const std::size_t lettered = 1 + random() % 10;
        for (std::size_t t = 0; t < tiles.size(); ++t)
            tiles[t] = t < lettered ? std::string(1, "AEIOUSTRNl1 "[random() % 12]) : "\"";
        const Columns expected = ReferenceBonus(tiles, store);
        for (const WordStore* s : {&store, &plain}) {
            TileLetters copy = tiles;
            WordColumns columns;
            FindBonusWords(copy, columns, *s);
            EXPECT_EQ(AllColumns(columns), expected) << "round " << round;
        }
    }
}

TEST(WordSearch, StepsTestOneWordEachAndStopAnywhere) {
    const WordStore store = WordStore::FromWords({"at", "cat", "tac", "zzz"});
    WordColumns columns;
    WordSearch search;
    search.Begin(Board("CATxxxxxxx"), columns, store);
    EXPECT_TRUE(search.Step());
    EXPECT_TRUE(search.Step());
    EXPECT_EQ(columns.Words(1), (std::vector<std::string>{"at", "cat"}));  // stopped here, words so far stay
    EXPECT_EQ(search.Steps(100), 2u);
    EXPECT_FALSE(search.Step());
    EXPECT_EQ(columns.Words(1), (std::vector<std::string>{"at", "cat", "tac"}));
}

struct StatusLog {
    std::vector<std::string> texts;
    StatusLog() {
        SetStatusHandler([this](std::string_view text) { texts.emplace_back(text); });
    }
    ~StatusLog() { SetStatusHandler(nullptr); }
};

TEST(SolveCurrentLetters, EmptyStoreReportsZero) {
    StatusLog log;
    WordStore store;
    WordColumns columns;
    WordSearch search;
    std::atomic<int> abortRequested{1};
    TileLetters tiles = Board("CATxxxxxxx");
    EXPECT_EQ(SolveCurrentLetters(search, tiles, false, columns, store, abortRequested), 0u);
    EXPECT_EQ(log.texts, (std::vector<std::string>{"Searching Completed", "0 word(s) found"}));
    EXPECT_EQ(abortRequested, 0);
}

TEST(BonusSearch, UsesEveryLetteredTileOnce) {
    StatusLog log;
    const WordStore store = WordStore::FromWords({"rats", "Star", "TARS", "rat", "tsar", "rata", "stars", "arts"});
    TileLetters tiles{"R", "A", "T", "S", "\"", "\"", "\"", "\"", "\"", "\""};
    WordColumns columns;
    WordSearch search;
    std::atomic<int> abortRequested{0};
    EXPECT_EQ(SolveCurrentLetters(search, tiles, true, columns, store, abortRequested), 5u);
    EXPECT_EQ(columns.Words(2), (std::vector<std::string>{"arts", "rats", "star", "tars", "tsar"}));
    EXPECT_TRUE(columns.Words(1).empty());
    EXPECT_TRUE(columns.Words(3).empty());
    EXPECT_EQ(log.texts, (std::vector<std::string>{"5 word(s) found"}));
}

TEST(BonusSearch, LeavesTilesUpperCaseAndFilesOddCountsByLength) {
    const WordStore store = WordStore::FromWords({"abcdefg", "gfedcba", "abcdefh"});
    TileLetters tiles{"a", "b", "c", "d", "e", "f", "g", "\"", "\"", "\""};
    WordColumns columns;
    FindBonusWords(tiles, columns, store);
    EXPECT_EQ(columns.Words(4), (std::vector<std::string>{"abcdefg", "gfedcba"}));
    EXPECT_EQ(tiles[0], "A");
    EXPECT_EQ(tiles[6], "G");
    EXPECT_EQ(tiles[7], "\"");
}

}  // namespace
}  // namespace quillrush

namespace quillrush {
namespace {

TEST(WordSearch, LongStretchesOfOneWordCountAsManyWords) {
    std::vector<std::string> words(150, "s");
    words.insert(words.end(), 70, "S");
    words.insert(words.end(), {"sat", "as", "zzz"});
    words.insert(words.end(), 100, "z");
    const WordStore store = WordStore::FromWords(words);
    const TileLetters tiles = Board("SATxxxxxxx");

    WordColumns whole;
    WordSearch search;
    std::atomic<int> abortRequested{0};
    RunWordSearch(search, tiles, whole, store, abortRequested);
    ASSERT_EQ(whole.Size(1), 222u);  // as, 150 s, 70 S, sat

    // Stopping every few words, also inside a stretch, files the same words.
    WordColumns stepped;
    search.Begin(tiles, stepped, store);
    std::size_t tested = 0;
    while (std::size_t n = search.Steps(7)) tested += n;
    EXPECT_EQ(tested, store.Count());
    EXPECT_EQ(stepped.Words(1), whole.Words(1));
}

}  // namespace
}  // namespace quillrush
