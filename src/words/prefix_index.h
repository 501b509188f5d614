#pragma once
// The tree of case-folded prefixes of every store word a board can hold (up to
// ten ASCII letters or digits), so that a search walks only prefixes that
// exist instead of testing every word.
//
// Nodes are kept level by level; the children of a node sit next to each
// other in character order ('0'-'9', then 'a'-'z'), which is the store's order,
// so a walk that takes children in that order meets words in store order.
// A node is one 64-bit word: which children exist and where the first one is.
// A node that spells whole words knows the store index of the first of them;
// the rest (case variants, duplicates) follow it in the store.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "words/big_buffer.h"

namespace quillrush {

class PrefixIndex {
public:
    using Node = std::uint32_t;
    static constexpr Node kRoot = 0;
    static constexpr int kSlots = 36;             // '0'-'9' are slots 0-9, 'a'-'z' 10-35
    static constexpr std::size_t kMaxDepth = 10;  // no board holds a longer word

    // Slot of an ASCII letter or digit (either case), or -1.
    static int Slot(unsigned char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'z') return c - 'a' + 10;
        if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
        return -1;
    }

    PrefixIndex() = default;
    PrefixIndex(PrefixIndex&& other) noexcept { *this = std::move(other); }
    PrefixIndex& operator=(PrefixIndex&& other) noexcept;
    PrefixIndex(const PrefixIndex&) = delete;
    PrefixIndex& operator=(const PrefixIndex&) = delete;

    bool Empty() const { return levels_[0].count == 0; }
    // Nodes are numbered within their level (the root is node 0 of level 0).
    // Bit s set: the node has a child for slot s.
    std::uint64_t Children(std::size_t depth, Node node) const { return levels_[depth].nodes[node] & kChildBits; }
    // The child for `slot` (which Children must list), a node of level depth + 1.
    Node Child(std::size_t depth, Node node, int slot) const {
        const std::uint64_t n = levels_[depth].nodes[node];
        return static_cast<Node>(n >> kFirstChildShift) +
               static_cast<Node>(__builtin_popcountll(n & kChildBits & ((std::uint64_t{1} << slot) - 1)));
    }
    // True when the node spells whole words; `firstWord` is then the store
    // index of the first of them.
    bool Terminal(std::size_t depth, Node node, std::uint32_t& firstWord) const {
        const Level& level = levels_[depth];
        const std::uint64_t bits = level.terminalBits[node >> 6];
        const std::uint64_t bit = std::uint64_t{1} << (node & 63);
        if ((bits & bit) == 0) return false;
        firstWord = level.firstWords[level.terminalsBefore[node >> 6] +
                                     static_cast<std::uint32_t>(__builtin_popcountll(bits & (bit - 1)))];
        return true;
    }

    std::size_t NodeCount() const;
    std::size_t MemoryBytes() const;
    void Clear();

private:
    friend class PrefixIndexBuilder;
    static constexpr std::uint64_t kChildBits = (std::uint64_t{1} << kSlots) - 1;
    static constexpr int kFirstChildShift = kSlots;
    static constexpr std::size_t kMaxLevelNodes = std::size_t{1} << (64 - kFirstChildShift);

    // A level's arrays, all in one block.
    struct Level {
        std::uint64_t* nodes = nullptr;            // child bits | first child in the next level
        std::uint64_t* terminalBits = nullptr;     // one bit per node
        std::uint32_t* terminalsBefore = nullptr;  // terminal nodes before each 64-node block
        std::uint32_t* firstWords = nullptr;       // per terminal node, in node order
        std::size_t count = 0;
    };
    BigBuffer block_;
    std::array<Level, kMaxDepth + 1> levels_;
};

// Builds the tree from words given in store order, in one pass.
class PrefixIndexBuilder {
public:
    // `words`: how many words Add may be given at most.
    explicit PrefixIndexBuilder(std::size_t words);
    // `word` holds `length` (1 to 10) ASCII letters or digits. False when the
    // words do not come in store order or a level outgrows its 28-bit node
    // numbers; the builder is then of no further use. May throw std::bad_alloc.
    bool Add(const unsigned char* word, std::size_t length, std::uint32_t storeIndex);
    // Lays the tree out in one block and moves it into `index`. May throw std::bad_alloc.
    bool Finish(PrefixIndex& index);

private:
    // One per new node, in store order: bits 0-31 the first store word it
    // spells (or none), 32-35 its depth, 36-41 its slot.
    static constexpr std::uint64_t kNoWord = 0xFFFFFFFFu;
    std::vector<std::uint64_t, BigAllocator<std::uint64_t>> nodes_;
    std::array<std::size_t, PrefixIndex::kMaxDepth + 1> levelNodes_{};
    std::array<std::size_t, PrefixIndex::kMaxDepth + 1> levelWords_{};
    std::array<std::uint8_t, PrefixIndex::kMaxDepth> previous_{};
    std::size_t previousLength_ = 0;
    bool failed_ = false;
};

}  // namespace quillrush
