#include "words/prefix_index.h"

#include <algorithm>

namespace quillrush {

std::size_t PrefixIndex::NodeCount() const {
    std::size_t nodes = 0;
    for (const Level& level : levels_) nodes += level.nodes.size();
    return nodes;
}

std::size_t PrefixIndex::MemoryBytes() const {
    // What the levels use: the room set aside while building (see Builder)
    // is address space that no page ever backs.
    std::size_t bytes = 0;
    for (const Level& level : levels_)
        bytes += level.nodes.size() * sizeof(std::uint64_t) + level.terminalBits.size() * sizeof(std::uint64_t) +
                 level.terminalsBefore.size() * sizeof(std::uint32_t) +
                 level.firstWords.size() * sizeof(std::uint32_t);
    return bytes;
}

void PrefixIndex::Clear() {
    for (Level& level : levels_) level = Level{};
}

PrefixIndexBuilder::PrefixIndexBuilder(std::size_t words) {
    // A level holds at most one node per word (and 36 per node above it).
    // Setting that much aside takes address space only, and spares the copies
    // (and fresh pages) of a growing vector: a level is never moved again.
    std::size_t most = 1;
    for (std::size_t d = 1; d <= PrefixIndex::kMaxDepth; ++d) {
        most = most < words ? most * PrefixIndex::kSlots : words;
        const std::size_t room = std::min(most, words);
        PrefixIndex::Level& level = tree_.levels_[d];
        level.nodes.reserve(room);
        level.terminalBits.reserve(room / 64 + 1);
        level.firstWords.reserve(room);
    }
    tree_.levels_[0].nodes.push_back(0);  // the root
    tree_.levels_[0].terminalBits.push_back(0);
}

bool PrefixIndexBuilder::Add(const unsigned char* word, std::size_t length, std::uint32_t storeIndex) {
    if (failed_ || length == 0 || length > PrefixIndex::kMaxDepth) return false;
    std::array<std::uint8_t, PrefixIndex::kMaxDepth> slots{};
    for (std::size_t i = 0; i < length; ++i) {
        const int slot = PrefixIndex::Slot(word[i]);
        if (slot < 0) {
            failed_ = true;
            return false;
        }
        slots[i] = static_cast<std::uint8_t>(slot);
    }
    std::size_t common = 0;
    const std::size_t shorter = std::min(length, previousLength_);
    while (common < shorter && slots[common] == previous_[common]) ++common;
    if (common == length) {
        // A case variant or duplicate of the previous word: its node already
        // names the first of them. Anything else here is out of order.
        if (length != previousLength_) failed_ = true;
        return !failed_;
    }
    if (common < previousLength_ && slots[common] < previous_[common]) {
        failed_ = true;
        return false;
    }
    for (std::size_t depth = common + 1; depth <= length; ++depth) {
        PrefixIndex::Level& level = tree_.levels_[depth];
        if (level.nodes.size() + 1 >= PrefixIndex::kMaxLevelNodes) {
            failed_ = true;
            return false;
        }
        std::uint64_t& parent = tree_.levels_[depth - 1].nodes.back();
        if ((parent & PrefixIndex::kChildBits) == 0)
            parent |= static_cast<std::uint64_t>(level.nodes.size()) << PrefixIndex::kFirstChildShift;
        parent |= std::uint64_t{1} << slots[depth - 1];
        if ((level.nodes.size() & 63) == 0) level.terminalBits.push_back(0);
        level.nodes.push_back(0);
    }
    PrefixIndex::Level& level = tree_.levels_[length];
    const std::size_t node = level.nodes.size() - 1;
    level.terminalBits[node >> 6] |= std::uint64_t{1} << (node & 63);
    level.firstWords.push_back(storeIndex);
    previous_ = slots;
    previousLength_ = length;
    return true;
}

bool PrefixIndexBuilder::Finish(PrefixIndex& index) {
    index.Clear();
    if (failed_) return false;
    for (PrefixIndex::Level& level : tree_.levels_) {
        level.terminalsBefore.assign(level.terminalBits.size(), 0);
        std::uint32_t before = 0;
        for (std::size_t b = 0; b < level.terminalBits.size(); ++b) {
            level.terminalsBefore[b] = before;
            before += static_cast<std::uint32_t>(__builtin_popcountll(level.terminalBits[b]));
        }
    }
    index = std::move(tree_);
    failed_ = true;  // the tree is gone
    return true;
}

}  // namespace quillrush
