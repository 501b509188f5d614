// The word engine on Debian's big word list, beside the straightforward
// engine of word_baseline.cpp measured in the same run, so that every run
// prints the ratios.
//   word_bench [--benchmark_filter=...]   (QUILLRUSH_BENCH_DICT overrides the list)
//
// Most benchmarks run once and report medians as counters: *_us / *_ms the
// engine, baseline_* the straightforward engine, ratio the first over the second.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "word_baseline.h"
#include "words/dictionary_file.h"
#include "words/word_finder.h"

namespace {

using namespace quillrush;
using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

std::string DictionaryPath() {
    const char* path = std::getenv("QUILLRUSH_BENCH_DICT");
    return path != nullptr ? path : "/usr/share/dict/american-english-insane";
}

bool HaveDictionary(benchmark::State& state) {
    struct stat st{};
    if (::stat(DictionaryPath().c_str(), &st) == 0) return true;
    state.SkipWithError("word list missing (apt-get install wamerican-insane)");
    return false;
}

// Files the benchmarks make, removed when the program ends.
struct TempFiles {
    std::string dir;
    std::vector<std::string> files;
    TempFiles() {
        char pattern[] = "/tmp/word_bench.XXXXXX";
        if (::mkdtemp(pattern) != nullptr) dir = pattern;
    }
    ~TempFiles() {
        for (const auto& f : files) std::remove(f.c_str());
        if (!dir.empty()) ::rmdir(dir.c_str());
    }
    std::string Add(const std::string& name) {
        files.push_back(dir + "/" + name);
        return files.back();
    }
};
TempFiles& Temp() {
    static TempFiles temp;
    return temp;
}

// The list cut to its lines of lower-case letters only (about 430,000 words).
const std::string& LowerCasePath() {
    static const std::string path = [] {
        const std::string out = Temp().Add("lower.txt");
        std::ifstream in(DictionaryPath());
        std::ofstream o(out);
        std::string line;
        while (std::getline(in, line))
            if (!line.empty() && std::all_of(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
                o << line << '\n';
        return out;
    }();
    return path;
}

// The list twelve times over: 83 MB.
const std::string& BigPath() {
    static const std::string path = [] {
        const std::string out = Temp().Add("twelve.txt");
        std::ifstream in(DictionaryPath(), std::ios::binary);
        std::stringstream whole;
        whole << in.rdbuf();
        std::ofstream o(out, std::ios::binary);
        for (int i = 0; i < 12; ++i) o << whole.str();
        return out;
    }();
    return path;
}

const WordStore& Store(const std::string& path) {
    static std::vector<std::pair<std::string, std::unique_ptr<DictionaryReadResult>>> loaded;
    for (const auto& [p, read] : loaded)
        if (p == path) return read->store;
    loaded.emplace_back(path, std::make_unique<DictionaryReadResult>(ReadDictionaryFile(path, WordClass::LettersAndDigits)));
    return loaded.back().second->store;
}

const std::vector<std::string>& BaselineWords(const std::string& path) {
    static std::vector<std::pair<std::string, std::vector<std::string>>> loaded;
    for (const auto& [p, words] : loaded)
        if (p == path) return words;
    loaded.emplace_back(path, baseline::LoadAndSort(path));
    return loaded.back().second;
}

TileLetters Tiles(const std::string& ten) {
    TileLetters tiles;
    for (std::size_t i = 0; i < tiles.size(); ++i) tiles[i] = ten[i] == '"' ? "\"" : std::string(1, ten[i]);
    return tiles;
}

// Game-like boards: letters drawn with their frequency in English text.
std::vector<TileLetters> RandomBoards(std::size_t count, bool bonus) {
    static constexpr double kFrequency[26] = {8.2, 1.5, 2.8, 4.3, 12.7, 2.2, 2.0, 6.1, 7.0, 0.15, 0.77, 4.0, 2.4,
                                              6.7, 7.5, 1.9, 0.095, 6.0, 6.3, 9.1, 2.8, 0.98, 2.4, 0.15, 2.0, 0.074};
    std::mt19937 random(bonus ? 2 : 1);
    std::discrete_distribution<int> letter(std::begin(kFrequency), std::end(kFrequency));
    std::uniform_int_distribution<int> lettered(5, 10);
    std::vector<TileLetters> boards(count);
    for (auto& board : boards) {
        const int used = bonus ? lettered(random) : kTileCount;
        for (int t = 0; t < kTileCount; ++t)
            board[static_cast<std::size_t>(t)] = t < used ? std::string(1, static_cast<char>('A' + letter(random))) : "\"";
    }
    return boards;
}

template <typename F>
double MedianMicros(int runs, F&& f) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        f();
        times.push_back(Micros(Clock::now() - start));
    }
    return Median(times);
}

void Report(benchmark::State& state, const char* unit, double fast, double base) {
    const double scale = std::string(unit) == "ms" ? 1e-3 : 1;
    state.counters[std::string("median_") + unit] = fast * scale;
    state.counters[std::string("baseline_") + unit] = base * scale;
    state.counters["ratio"] = base > 0 ? fast / base : 0;
}

// Read, split, sort and every index the searches use, against the
// straightforward read, split and sort.
void BM_Load(benchmark::State& state, const std::string& (*path)()) {
    if (!HaveDictionary(state)) return;
    struct stat st{};
    ::stat(path().c_str(), &st);
    std::size_t words = 0;
    std::size_t bytes = 0;
    double fast = 0;
    double base = 0;
    for (auto _ : state) {
        // Taken in turns, so that a busy spell of the machine hits both alike.
        std::vector<double> fastTimes;
        std::vector<double> baseTimes;
        for (int round = 0; round < 5; ++round) {
            baseTimes.push_back(MedianMicros(1, [&] { benchmark::DoNotOptimize(baseline::LoadAndSort(path()).size()); }));
            for (int again = 0; again < 2; ++again)
                fastTimes.push_back(MedianMicros(1, [&] {
                    const DictionaryReadResult read = ReadDictionaryFile(path(), WordClass::LettersAndDigits);
                    words = read.store.Count();
                    bytes = read.store.MemoryBytes();
                }));
        }
        fast = Median(fastTimes);
        base = Median(baseTimes);
    }
    Report(state, "ms", fast, base);
    state.counters["words"] = static_cast<double>(words);
    state.counters["store_bytes_per_file_byte"] = static_cast<double>(bytes) / static_cast<double>(st.st_size);
}
const std::string& InsanePath() {
    static const std::string path = DictionaryPath();
    return path;
}
BENCHMARK_CAPTURE(BM_Load, insane, &InsanePath)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, lower430k, &LowerCasePath)->Iterations(1)->Unit(benchmark::kMillisecond);

// Median regular solve over 1,000 random game-like boards on the lower-case
// list; the baseline solves the first 15 of them.
void BM_SolveRandomBoards(benchmark::State& state) {
    if (!HaveDictionary(state)) return;
    const WordStore& store = Store(LowerCasePath());
    const auto& words = BaselineWords(LowerCasePath());
    const std::vector<TileLetters> boards = RandomBoards(1000, false);
    WordColumns columns;
    WordSearch search;
    std::atomic<int> abortRequested{0};
    std::vector<double> fast;
    std::vector<double> base;
    std::size_t found = 0;
    for (auto _ : state) {
        for (const auto& tiles : boards) {
            const auto start = Clock::now();
            RunWordSearch(search, tiles, columns, store, abortRequested);
            fast.push_back(Micros(Clock::now() - start));
            found += columns.TotalCount();
        }
        for (std::size_t b = 0; b < 15; ++b)
            base.push_back(MedianMicros(1, [&] { baseline::Solve(words, boards[b], columns); }));
    }
    Report(state, "us", Median(fast), Median(base));
    state.counters["words_per_board"] = static_cast<double>(found) / static_cast<double>(boards.size());
}
BENCHMARK(BM_SolveRandomBoards)->Iterations(1)->Unit(benchmark::kMillisecond);

// Median bonus solve over 1,000 random rows of 5 to 10 letters on the lower-case list.
void BM_SolveRandomBonus(benchmark::State& state) {
    if (!HaveDictionary(state)) return;
    const WordStore& store = Store(LowerCasePath());
    const auto& words = BaselineWords(LowerCasePath());
    const std::vector<TileLetters> boards = RandomBoards(1000, true);
    WordColumns columns;
    std::vector<double> fast;
    std::vector<double> base;
    for (auto _ : state) {
        for (const auto& start : boards) {
            TileLetters tiles = start;
            const auto begin = Clock::now();
            FindBonusWords(tiles, columns, store);
            fast.push_back(Micros(Clock::now() - begin));
        }
        for (std::size_t b = 0; b < 15; ++b)
            base.push_back(MedianMicros(1, [&] { baseline::SolveBonus(words, boards[b], columns); }));
    }
    Report(state, "us", Median(fast), Median(base));
}
BENCHMARK(BM_SolveRandomBonus)->Iterations(1)->Unit(benchmark::kMillisecond);

// Named boards, from sparse to letter-rich; on the big list STARELINTO and
// AEIOUSTRNL list 147,000 entries of "s" among their words.
const char* const kBoards[] = {"GLYPHMOOR!", "QUIZEXPRTS", "STARELINTO", "AEIOUSTRNL"};

void BM_SolveBoard(benchmark::State& state, const std::string& (*path)()) {
    if (!HaveDictionary(state)) return;
    const WordStore& store = Store(path());
    const auto& words = BaselineWords(path());
    const TileLetters tiles = Tiles(kBoards[state.range(0)]);
    WordColumns columns;
    WordSearch search;
    std::atomic<int> abortRequested{0};
    double fast = 0;
    double base = 0;
    for (auto _ : state) {
        fast = MedianMicros(201, [&] { RunWordSearch(search, tiles, columns, store, abortRequested); });
        base = MedianMicros(3, [&] { baseline::Solve(words, tiles, columns); });
    }
    RunWordSearch(search, tiles, columns, store, abortRequested);
    Report(state, "us", fast, base);
    state.counters["found"] = static_cast<double>(columns.TotalCount());
    state.SetLabel(kBoards[state.range(0)]);
}
BENCHMARK_CAPTURE(BM_SolveBoard, insane, &InsanePath)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolveBoard, lower430k, &LowerCasePath)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

// How long an 83 MB load takes to end once the stop request is raised, at
// points spread over the load (reading, splitting, sorting, indexing).
void BM_StopDuringLoad(benchmark::State& state) {
    if (!HaveDictionary(state)) return;
    const std::string& path = BigPath();
    double whole = 0;
    double worst = 0;
    int stopped = 0;
    for (auto _ : state) {
        whole = MedianMicros(1, [&] { benchmark::DoNotOptimize(ReadDictionaryFile(path, WordClass::LettersAndDigits).store.Count()); });
        for (int step = 1; step <= 9; ++step) {
            std::atomic<int> stop{0};
            Clock::time_point raised;
            std::thread stopper([&] {
                std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(whole * step / 10)));
                raised = Clock::now();
                stop = 1;
            });
            const DictionaryReadResult read = ReadDictionaryFile(path, WordClass::LettersAndDigits, &stop);
            const auto ended = Clock::now();
            stopper.join();
            if (read.stopped) {
                ++stopped;
                worst = std::max(worst, Micros(ended - raised));
            }
        }
    }
    state.counters["full_load_ms"] = whole / 1000;
    state.counters["worst_stop_ms"] = worst / 1000;
    state.counters["stopped_of_9"] = stopped;
}
BENCHMARK(BM_StopDuringLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
