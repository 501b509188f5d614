// Dictionary load and board solve on the big Debian word list.
//   word_bench [--benchmark_filter=...]   (QUILLRUSH_BENCH_DICT overrides the list)

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sys/stat.h>

#include "words/dictionary_file.h"
#include "words/word_finder.h"

namespace {

using namespace quillrush;

std::string DictionaryPath() {
    const char* path = std::getenv("QUILLRUSH_BENCH_DICT");
    return path != nullptr ? path : "/usr/share/dict/american-english-insane";
}

const WordStore& BigStore() {
    static const DictionaryReadResult read = ReadDictionaryFile(DictionaryPath(), WordClass::LettersAndDigits);
    return read.store;
}

void BM_LoadDictionary(benchmark::State& state) {
    struct stat st{};
    if (::stat(DictionaryPath().c_str(), &st) != 0) {
        state.SkipWithError("word list missing (apt-get install wamerican-insane)");
        return;
    }
    std::size_t words = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        DictionaryReadResult read = ReadDictionaryFile(DictionaryPath(), WordClass::LettersAndDigits);
        words = read.store.Count();
        bytes = read.store.MemoryBytes();
        benchmark::DoNotOptimize(words);
    }
    state.counters["words"] = static_cast<double>(words);
    state.counters["store_bytes_per_file_byte"] = static_cast<double>(bytes) / static_cast<double>(st.st_size);
}
BENCHMARK(BM_LoadDictionary)->Unit(benchmark::kMillisecond)->MinTime(2.0);

TileLetters Tiles(const char* ten) {
    TileLetters tiles;
    for (std::size_t i = 0; i < tiles.size(); ++i) tiles[i] = std::string(1, ten[i]);
    return tiles;
}

// Boards from sparse to letter-rich: the filter passes more words on the latter.
const char* const kBoards[] = {"GLYPHMOOR!", "STARELINTO", "AEIOUSTRNL", "QZXJKVWYBF"};

void BM_SolveRegular(benchmark::State& state) {
    const WordStore& store = BigStore();
    const TileLetters tiles = Tiles(kBoards[state.range(0)]);
    WordColumns columns;
    WordSearch search;
    std::atomic<int> abortRequested{0};
    for (auto _ : state) {
        RunWordSearch(search, tiles, columns, store, abortRequested);
        benchmark::DoNotOptimize(columns.TotalCount());
    }
    state.counters["found"] = static_cast<double>(columns.TotalCount());
    state.SetLabel(kBoards[state.range(0)]);
}
BENCHMARK(BM_SolveRegular)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_SolveBonus(benchmark::State& state) {
    const WordStore& store = BigStore();
    const TileLetters start{"S", "T", "A", "R", "E", "\"", "\"", "\"", "\"", "\""};
    WordColumns columns;
    for (auto _ : state) {
        TileLetters tiles = start;
        FindBonusWords(tiles, columns, store);
        benchmark::DoNotOptimize(columns.TotalCount());
    }
    state.counters["found"] = static_cast<double>(columns.TotalCount());
}
BENCHMARK(BM_SolveBonus)->Unit(benchmark::kMicrosecond);

}  // namespace
