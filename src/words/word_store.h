#pragma once
// The dictionary words in memory: kept in case-insensitive order, duplicates
// kept, read by index. The words live in one buffer as zero-terminated runs
// (the file's own bytes, split in place), so loading copies no word. Beside
// the order the store keeps the tree of prefixes that searches walk.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "words/big_buffer.h"
#include "words/prefix_index.h"
#include "words/word_bytes.h"

namespace quillrush {

// A word's mask: which characters it needs on the board, and its length.
// Bits 0-25 are the letters a-z, bit 26 any digit, bit 27 a reason no board
// can ever hold the word, bits 28-31 the length (for words of up to ten).
namespace word_mask {
constexpr std::uint32_t kDigit = 1u << 26;
constexpr std::uint32_t kNever = 1u << 27;  // a byte no tile shows, or more characters than tiles
constexpr std::uint32_t kCharacters = (1u << 28) - 1;
constexpr int kLengthShift = 28;
inline std::uint32_t ForChar(char c) {
    if (c >= 'a' && c <= 'z') return 1u << (c - 'a');
    if (c >= 'A' && c <= 'Z') return 1u << (c - 'A');
    if (c >= '0' && c <= '9') return kDigit;
    return kNever;
}
// Length of a word whose mask passed a board's filter (kNever clear).
inline std::size_t Length(std::uint32_t mask) { return mask >> kLengthShift; }
}  // namespace word_mask

class WordStore {
public:
    WordStore() = default;
    WordStore(WordStore&&) noexcept = default;
    WordStore& operator=(WordStore&&) noexcept = default;
    WordStore(const WordStore&) = delete;
    WordStore& operator=(const WordStore&) = delete;

    enum class AdoptResult { Done, Stopped, NoMemory };

    // Takes a buffer of at least `size` bytes plus one trailing zero and indexes the
    // words that start before `size`. With `split`, the buffer is first split
    // into words as that class says; without, every non-word byte must already
    // be 0. Both cores are used. `stop` raised to 1 ends the work within a few
    // milliseconds; the store is then empty (Stopped), as it is when memory
    // for the index could not be had (NoMemory).
    AdoptResult Adopt(BigBuffer text, std::size_t size, const std::atomic<int>* stop = nullptr,
                      const WordClass* split = nullptr);

    // Convenience for tests and tools: a store holding exactly these words.
    // Without the prefix tree, searches test word by word (as they do for a
    // store whose tree could not be built).
    static WordStore FromWords(const std::vector<std::string>& words, bool withPrefixIndex = true);

    void Clear();
    std::size_t Count() const { return offsets_.size(); }
    bool Empty() const { return offsets_.empty(); }
    std::string_view At(std::size_t index) const { return std::string_view(text_.data() + offsets_[index]); }
    const char* CStr(std::size_t index) const { return text_.data() + offsets_[index]; }
    // The word's mask, worked out from its text.
    std::uint32_t Mask(std::size_t index) const;

    // The prefix tree of the words a board can hold; empty when it could not be built.
    const PrefixIndex& Prefixes() const { return prefixes_; }

    // How a word relates to the one before it in store order. Searches use it
    // to reuse the previous word's result without reading the text again.
    enum RunFlag : std::uint8_t {
        kSameAsPreviousIgnoringCase = 1,
        kSameBytesAsPrevious = 2,
    };
    std::uint8_t Run(std::size_t index) const { return runs_[index]; }

    const std::uint8_t* Runs() const { return runs_.data(); }

    // Bytes held: the text buffer and the index.
    std::size_t MemoryBytes() const;

private:
    BigBuffer text_;
    std::vector<std::uint32_t, BigAllocator<std::uint32_t>> offsets_;  // word starts, in sorted order
    std::vector<std::uint8_t, BigAllocator<std::uint8_t>> runs_;       // RunFlag bits, parallel to offsets_
    PrefixIndex prefixes_;
};

}  // namespace quillrush
