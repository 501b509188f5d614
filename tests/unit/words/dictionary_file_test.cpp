#include "words/dictionary_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

#include "support/bad_dictionaries.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"
#include "words/word_order.h"

namespace quillrush {
namespace {

std::vector<std::string> Words(const WordStore& store) {
    std::vector<std::string> words;
    for (std::size_t i = 0; i < store.Count(); ++i) words.emplace_back(store.At(i));
    return words;
}

struct ReadCase {
    const char* name;
    std::string contents;
    WordClass wordClass;
    std::vector<std::string> expected;
};

class ReadDictionary : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadDictionary, GivesWordsInCaselessOrder) {
    const ReadCase& c = GetParam();
    test::TempDir dir;
    const auto result = ReadDictionaryFile(dir.Write("dict.dat", c.contents), c.wordClass);
    ASSERT_EQ(result.status, DictionaryReadStatus::Read);
    EXPECT_EQ(Words(result.store), c.expected);
}

using namespace std::string_literals;
constexpr auto kStore = WordClass::LettersAndDigits;
constexpr auto kEditor = WordClass::LettersOnly;

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadDictionary,
    ::testing::Values(
        ReadCase{"CaseVariantsSitTogether", "cat\ndog\nCat", kStore, {"cat", "Cat", "dog"}},
        ReadCase{"EqualWordsKeepFileOrder", "b a B A", kStore, {"a", "A", "b", "B"}},
        ReadCase{"ApostropheSplits", "don't", kStore, {"don", "t"}},
        ReadCase{"DigitsBelongToStoreWords", "abc123", kStore, {"abc123"}},
        ReadCase{"DigitsSplitEditorWords", "abc123", kEditor, {"abc"}},
        ReadCase{"LastWordWithoutLineEnd", "dog\r\nx", kStore, {"dog", "x"}},
        ReadCase{"SingleCharacterFile", "q", kStore, {"q"}},
        ReadCase{"SpacesSeparateLikeLines", "one two\tthree", kStore, {"one", "three", "two"}},
        ReadCase{"EmptyFile", "", kStore, {}},
        ReadCase{"SeparatorsOnly", "\r\n ,.;-\t\r\n", kStore, {}},
        ReadCase{"NulBytesSeparate", "ab\0cd\0\0"s, kStore, {"ab", "cd"}},
        ReadCase{"DuplicatesKept", "tea\nTea\ntea\n", kStore, {"tea", "Tea", "tea"}},
        ReadCase{"Utf8LettersStayWhole", "caf\xC3\xA9 \xC3\x85ngstr\xC3\xB6m zebra", kStore,
                 {"caf\xC3\xA9", "zebra", "\xC3\x85ngstr\xC3\xB6m"}},
        ReadCase{"Latin1CapitalsFoldLikeAscii", "\xC3\xA5ngstr\xC3\xB6m \xC3\x85ngstr\xC3\xB6m", kStore,
                 {"\xC3\xA5ngstr\xC3\xB6m", "\xC3\x85ngstr\xC3\xB6m"}},
        ReadCase{"MalformedUtf8Separates", "ab\xFF" "cd\xC3", kStore, {"ab", "cd"}},
        ReadCase{"ByteOrderMarkIsASeparator", "\xEF\xBB\xBFword", kStore, {"word"}},
        ReadCase{"NonLetterSymbolsSeparate", "a\xE2\x82\xAC" "b", kStore, {"a", "b"}},  // euro sign
        ReadCase{"LongWordsSortPastTheirPrefix", "internationalization internationalisation INTERNATIONAL",
                 kStore, {"INTERNATIONAL", "internationalisation", "internationalization"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every bad path is refused with its reason, never blocks (a FIFO without a
// writer would hang a blocking open) and gives no word.
TEST(ReadDictionaryFailures, EachBadFileIsRefusedWithItsReason) {
    for (const test::BadDictionary& c : test::BadDictionaries()) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        test::GiveToTestUser(dir.Path());
        const std::string path = c.make(dir);
        DictionaryReadResult result;
        if (c.asTestUser) {
            test::AsUnprivilegedUser user;
            result = ReadDictionaryFile(path, kStore);
        } else {
            result = ReadDictionaryFile(path, kStore);
        }
        EXPECT_EQ(result.status, c.status);
        EXPECT_TRUE(result.store.Empty());
        EXPECT_EQ(DictionaryProblem(result), c.problem);
        const std::string detail = DictionaryProblemDetail(path, result);
        EXPECT_EQ(detail.rfind(test::WithPath(c.detail, path), 0), 0u) << detail;
    }
}

// Real lists keep loading whatever their encoding, line ends or digits; the
// system's own lists are taken as they are installed.
TEST(ReadDictionary, RealListsAreWordLists) {
    test::TempDir dir;
    std::string latin1, windows1252, digits, crlf, utf8, nulSeparated;
    for (int i = 0; i < 20000; ++i) {
        const std::string n = std::to_string(i);
        latin1 += "caf\xE9" + n + "\n\xC5ngstr\xF6m\n";
        windows1252 += "Ali\x92s\n\x93quoted\x94\n";  // curly quotes of Windows-1252
        digits += "abc" + n + "\n" + n + "\n";
        crlf += "word\r\n";
        utf8 += "caf\xC3\xA9\n\xC5\x92uvre\n\xD0\x9F\xD1\x80\xD0\xB8\n";  // Cyrillic too
        nulSeparated += "cat" + std::string(1, '\0');
    }
    std::vector<std::string> paths = {dir.Write("latin1.dat", latin1),  dir.Write("cp1252.dat", windows1252),
                                      dir.Write("digits.dat", digits),  dir.Write("crlf.dat", crlf),
                                      dir.Write("utf8.dat", utf8),      dir.Write("nul.dat", nulSeparated),
                                      dir.Write("empty.dat", "")};
    for (const char* system : {"/usr/share/dict/american-english-insane", "/usr/share/dict/american-english-large",
                               "/usr/share/dict/words"})
        if (::access(system, R_OK) == 0) paths.emplace_back(system);
    for (const std::string& path : paths) {
        const auto result = ReadDictionaryFile(path, kStore);
        EXPECT_EQ(result.status, DictionaryReadStatus::Read) << path << ": " << DictionaryProblemDetail(path, result);
        EXPECT_EQ(DictionaryProblem(result), "") << path;
        if (path.find("empty") == std::string::npos) {
            EXPECT_GT(result.store.Count(), 1000u) << path;
        }
    }
}

TEST(ReadDictionaryFailures, StopRequestEndsTheWalk) {
    test::TempDir dir;
    std::atomic<int> stop{1};
    const auto result = ReadDictionaryFile(dir.Write("dict.dat", "alpha beta gamma"), kStore, &stop);
    EXPECT_EQ(result.status, DictionaryReadStatus::Read);
    EXPECT_TRUE(result.stopped);
    EXPECT_TRUE(result.store.Empty());
}

// Big enough that the load shares its work between two threads: the store
// must hold the same words in the same order as one sort of the whole file.
TEST(ReadDictionary, TwoSharesGiveTheOrderOfOneSort) {
    test::TempDir dir;
    std::mt19937 random(11);
    const std::string letters = "aAbBsS\xC3\xA9";
    std::string text;
    std::vector<std::string> words;
    while (text.size() < (3u << 20)) {
        std::string w;
        const std::size_t length = 1 + random() % 12;
        while (w.size() < length) {
            const std::size_t pick = random() % 7;
            w += pick == 6 ? std::string("\xC3\xA9") : std::string(1, letters[pick]);
        }
        words.push_back(w);
        text += w;
        text += random() % 5 == 0 ? "'" : "\n";
    }
    std::stable_sort(words.begin(), words.end(), LessCaseless);
    const auto result = ReadDictionaryFile(dir.Write("big.dat", text), kStore);
    ASSERT_EQ(result.status, DictionaryReadStatus::Read);
    EXPECT_EQ(Words(result.store), words);
}

// A stop request raised from another thread while a big file loads, at
// different moments: the load ends as stopped, with an empty store.
TEST(ReadDictionaryFailures, StopFromAnotherThreadEndsABigLoad) {
    test::TempDir dir;
    std::mt19937 random(5);
    std::string text(16u << 20, '\n');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint32_t r = random();
        if (r % 9 != 0) text[i] = static_cast<char>('a' + (r >> 8) % 26);
    }
    const std::string path = dir.Write("big.dat", text);
    text.clear();
    for (const int delayMs : {0, 3, 30}) {
        std::atomic<int> stop{0};
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            stop = 1;
        });
        const auto result = ReadDictionaryFile(path, kStore, &stop);
        stopper.join();
        EXPECT_EQ(result.status, DictionaryReadStatus::Read) << delayMs;
        EXPECT_TRUE(result.stopped) << delayMs;
        EXPECT_TRUE(result.store.Empty()) << delayMs;
    }
    // Without the request the same file loads whole.
    const auto whole = ReadDictionaryFile(path, kStore);
    EXPECT_FALSE(whole.stopped);
    EXPECT_GT(whole.store.Count(), 1000000u);
}

TEST(WriteDictionary, EveryWordEndsWithCrLf) {
    test::TempDir dir;
    const std::vector<std::string> words{"Cat", "dog", "x"};
    std::string error;
    ASSERT_TRUE(WriteDictionaryFile(dir.Path() + "/out.dat", words.size(),
                                    [&](std::size_t i) { return std::string_view(words[i]); }, error));
    EXPECT_EQ(dir.Read("out.dat"), "Cat\r\ndog\r\nx\r\n");

    ASSERT_TRUE(WriteDictionaryFile(dir.Path() + "/out.dat", 0, [&](std::size_t) { return std::string_view(); },
                                    error));
    EXPECT_EQ(dir.Read("out.dat"), "");
}

TEST(WriteDictionary, FailedSaveLeavesTheOldFile) {
    test::TempDir dir;
    const std::vector<std::string> words{"new"};
    std::string error;
    // The directory of the target is gone: nothing can be written there.
    EXPECT_FALSE(WriteDictionaryFile(dir.Path() + "/gone/out.dat", 1,
                                     [&](std::size_t i) { return std::string_view(words[i]); }, error));
    EXPECT_FALSE(error.empty());

    // A directory in the file's place cannot be replaced; nothing else is touched.
    dir.Write("keep.dat", "old\r\n");
    ASSERT_EQ(::mkdir((dir.Path() + "/blocked.dat").c_str(), 0700), 0);
    EXPECT_FALSE(WriteDictionaryFile(dir.Path() + "/blocked.dat", 1,
                                     [&](std::size_t i) { return std::string_view(words[i]); }, error));
    EXPECT_EQ(dir.Read("keep.dat"), "old\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2) << "no temporary file left";
}

}  // namespace
}  // namespace quillrush
