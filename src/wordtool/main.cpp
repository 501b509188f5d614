// quillrush-words: the word engine in a terminal.
//
//   quillrush-words --dict FILE [--bonus] [--repeat N] LETTERS
//   quillrush-words --help | --version
//
// LETTERS are the ten tiles, tile 0 first; '.' is a tile without a letter and
// '"' an empty place of the single-row bonus layout. Prints the four word
// columns. With --repeat N the board is solved N times after one load, and the
// load time and the median solve time go to stderr.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "words/dictionary_file.h"
#include "words/word_finder.h"
#include "words/word_order.h"

namespace {

using namespace quillrush;
using Clock = std::chrono::steady_clock;

int Fail(const std::string& message) {
    std::fprintf(stderr, "quillrush-words: %s\n", message.c_str());
    return 2;
}

constexpr const char* kUsage = "usage: quillrush-words --dict FILE [--bonus] [--repeat N] LETTERS";

constexpr const char* kHelp =
    "usage: quillrush-words --dict FILE [--bonus] [--repeat N] LETTERS\n"
    "       quillrush-words --help | --version\n"
    "\n"
    "Lists every word of the dictionary FILE that can be traced on the board\n"
    "LETTERS, in four lines 1: to 4: (up to three letters, four, five, six or more).\n"
    "\n"
    "  LETTERS        ten characters, tile 0 first, in rows of 3, 4 and 3 tiles;\n"
    "                 '.' is a tile without a letter, '\"' an empty place of the\n"
    "                 bonus round's row\n"
    "  --dict FILE    the dictionary: plain text, a word is a run of letters and digits\n"
    "  --bonus        the bonus-round search: words that use every lettered tile once\n"
    "  --repeat N     solve N times after one load; load and median solve time on stderr\n"
    "  -h, --help     show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Exit status: 0 on success, 2 for a dictionary that cannot be used or bad arguments.\n";

enum class Action { Solve, Help, Version };

struct Options {
    std::string dict;
    std::string letters;
    bool bonus = false;
    long repeat = 0;
};

// Help and version win over everything else on the line, as in most tools.
Action RequestedAction(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") return Action::Help;
        if (arg == "--version") return Action::Version;
        // The value of --dict or --repeat is not an option.
        if (arg == "--dict" || arg == "--repeat") ++i;
    }
    return Action::Solve;
}

bool ParseArgs(int argc, char** argv, Options& options, std::string& error) {
    bool haveLetters = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--dict" || arg == "--repeat") {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            const char* value = argv[++i];
            if (arg == "--dict") {
                options.dict = value;
            } else {
                char* end = nullptr;
                options.repeat = std::strtol(value, &end, 10);
                if (*value == '\0' || *end != '\0' || options.repeat < 1 || options.repeat > 1000000) {
                    error = "--repeat needs a count from 1 to 1000000";
                    return false;
                }
            }
        } else if (arg == "--bonus") {
            options.bonus = true;
        } else if (!haveLetters && (arg.empty() || arg[0] != '-' || arg.size() == 10)) {
            options.letters = arg;
            haveLetters = true;
        } else {
            error = "unexpected argument: " + std::string(arg);
            return false;
        }
    }
    if (options.dict.empty()) {
        error = "no dictionary given (--dict FILE)";
        return false;
    }
    if (!haveLetters) {
        error = "no letters given";
        return false;
    }
    return true;
}

TileLetters ToTiles(std::string_view letters) {
    TileLetters tiles;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const char c = letters[i];
        tiles[i] = c == '.' ? " " : std::string(1, AsciiUpper(c));
    }
    return tiles;
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
    switch (RequestedAction(argc, argv)) {
    case Action::Help:
        std::fputs(kHelp, stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case Action::Version:
        std::printf("quillrush-words %s\n", QUILLRUSH_VERSION);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case Action::Solve:
        break;
    }
    Options options;
    std::string error;
    if (!ParseArgs(argc, argv, options, error)) return Fail(error + " (" + kUsage + ")");
    if (options.letters.size() != 10) return Fail("LETTERS must be exactly ten characters, tile 0 first");

    const auto loadStart = Clock::now();
    DictionaryReadResult read = ReadDictionaryFile(options.dict, WordClass::LettersAndDigits);
    const auto loadTime = Clock::now() - loadStart;
    if (read.status != DictionaryReadStatus::Read) return Fail(DictionaryProblemDetail(options.dict, read));

    const TileLetters tiles = ToTiles(options.letters);
    WordColumns columns;
    WordSearch search;
    std::atomic<int> abortRequested{0};
    const long runs = std::max(1L, options.repeat);
    std::vector<double> solveMicros;
    solveMicros.reserve(static_cast<std::size_t>(runs));
    for (long run = 0; run < runs; ++run) {
        TileLetters board = tiles;
        const auto start = Clock::now();
        if (options.bonus)
            FindBonusWords(board, columns, read.store);
        else
            RunWordSearch(search, board, columns, read.store, abortRequested);
        solveMicros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }

    std::string out;
    for (int column = 1; column <= WordColumns::kColumns; ++column) {
        out += std::to_string(column) + ":";
        for (std::size_t i = 0; i < columns.Size(column); ++i) {
            out += ' ';
            out += columns.Word(column, i);
        }
        out += '\n';
    }
    std::fwrite(out.data(), 1, out.size(), stdout);

    if (options.repeat > 0) {
        std::nth_element(solveMicros.begin(), solveMicros.begin() + static_cast<long>(solveMicros.size() / 2),
                         solveMicros.end());
        std::fprintf(stderr, "load_ms=%.3f solve_us=%.3f\n", Milliseconds(loadTime),
                     solveMicros[solveMicros.size() / 2]);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
