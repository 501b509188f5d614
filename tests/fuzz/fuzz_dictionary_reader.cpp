// Feeds arbitrary bytes to the dictionary reader, in both word classes, and
// checks what every load must give: words made only of word bytes, in
// case-insensitive order, each one findable on a board of its own letters;
// or, for mostly non-text bytes, a refusal without words.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "words/dictionary_file.h"
#include "words/word_finder.h"
#include "words/word_order.h"

namespace {

const std::string& ScratchFile() {
    static const std::string path = [] {
        char pattern[] = "/tmp/quillrush-fuzz-dict-XXXXXX";
        const int fd = ::mkstemp(pattern);
        if (fd >= 0) ::close(fd);
        return std::string(pattern);
    }();
    return path;
}

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillrush;
    const std::string& path = ScratchFile();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    for (const WordClass wordClass : {WordClass::LettersAndDigits, WordClass::LettersOnly}) {
        const DictionaryReadResult read = ReadDictionaryFile(path, wordClass);
        // A regular file reads, unless too much of its first megabyte is no text.
        const double share =
            NonTextShare(reinterpret_cast<const char*>(data), size < kTextSampleBytes ? size : kTextSampleBytes);
        if (read.status == DictionaryReadStatus::NotText) {
            Check(share > kMostNonTextShare, "only a file of non-text bytes is refused");
            Check(read.store.Empty(), "a refused file gives no word");
            continue;
        }
        Check(read.status == DictionaryReadStatus::Read, "a regular file reads");
        Check(share <= kMostNonTextShare, "a file of non-text bytes is refused");
        const WordStore& store = read.store;
        std::size_t bytes = 0;
        for (std::size_t i = 0; i < store.Count(); ++i) {
            const std::string_view word = store.At(i);
            Check(!word.empty(), "no empty word");
            Check(word.find('\0') == std::string_view::npos, "no NUL inside a word");
            bytes += word.size();
            if (i > 0) Check(!LessCaseless(word, store.At(i - 1)), "caseless order");
            if (wordClass == WordClass::LettersOnly)
                for (char c : word) Check(!(c >= '0' && c <= '9'), "editor words hold no digits");
        }
        Check(bytes <= size, "words come from the file's bytes");

        // Every short ASCII word is found on a board that spells it along a chain.
        static constexpr int kChain[10] = {0, 1, 2, 6, 5, 4, 3, 7, 8, 9};
        for (std::size_t i = 0; i < store.Count() && i < 50; ++i) {
            const std::string_view word = store.At(i);
            if (word.size() > 10 || (store.Mask(i) & word_mask::kNever) != 0) continue;
            TileLetters tiles;
            tiles.fill("#");
            for (std::size_t k = 0; k < word.size(); ++k) tiles[kChain[k]] = std::string(1, AsciiUpper(word[k]));
            Check(TraceWord(BoardMatcher::From(tiles), word).has_value(), "a chained word traces");
        }
    }
    return 0;
}
