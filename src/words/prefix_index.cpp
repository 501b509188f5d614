#include "words/prefix_index.h"

#include <algorithm>

namespace quillrush {

PrefixIndex& PrefixIndex::operator=(PrefixIndex&& other) noexcept {
    if (this != &other) {
        block_ = std::move(other.block_);  // the memory stays where it is
        levels_ = other.levels_;
        other.levels_ = {};
    }
    return *this;
}

std::size_t PrefixIndex::NodeCount() const {
    std::size_t nodes = 0;
    for (const Level& level : levels_) nodes += level.count;
    return nodes;
}

std::size_t PrefixIndex::MemoryBytes() const { return big_memory::HeldBytes(block_.size()); }

void PrefixIndex::Clear() {
    block_ = BigBuffer();
    levels_ = {};
}

PrefixIndexBuilder::PrefixIndexBuilder(std::size_t words) {
    // Never more nodes than characters; most lists share half their prefixes.
    nodes_.reserve(std::min<std::size_t>(words * 2 + 16, words * PrefixIndex::kMaxDepth));
    levelNodes_[0] = 1;  // the root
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
        if (++levelNodes_[depth] >= PrefixIndex::kMaxLevelNodes) {
            failed_ = true;
            return false;
        }
        const std::uint64_t wordIndex = depth == length ? storeIndex : kNoWord;
        nodes_.push_back(wordIndex | (static_cast<std::uint64_t>(depth) << 32) |
                         (static_cast<std::uint64_t>(slots[depth - 1]) << 36));
    }
    ++levelWords_[length];
    previous_ = slots;
    previousLength_ = length;
    return true;
}

bool PrefixIndexBuilder::Finish(PrefixIndex& index) {
    index.Clear();
    if (failed_) return false;
    constexpr std::size_t kLevels = PrefixIndex::kMaxDepth + 1;
    std::array<std::size_t, kLevels> blocks{};
    std::size_t bytes = 0;
    for (std::size_t d = 0; d < kLevels; ++d) {
        blocks[d] = (levelNodes_[d] + 63) / 64;
        bytes += (levelNodes_[d] + blocks[d]) * sizeof(std::uint64_t) + (blocks[d] + levelWords_[d]) * sizeof(std::uint32_t);
    }
    PrefixIndex built;
    built.block_ = BigBuffer(bytes);
    if (!built.block_) throw std::bad_alloc();
    // 64-bit arrays first, so that every array stays aligned.
    char* at = built.block_.data();
    for (std::size_t d = 0; d < kLevels; ++d) {
        built.levels_[d].nodes = reinterpret_cast<std::uint64_t*>(at);
        at += levelNodes_[d] * sizeof(std::uint64_t);
        built.levels_[d].terminalBits = reinterpret_cast<std::uint64_t*>(at);
        at += blocks[d] * sizeof(std::uint64_t);
    }
    for (std::size_t d = 0; d < kLevels; ++d) {
        built.levels_[d].terminalsBefore = reinterpret_cast<std::uint32_t*>(at);
        at += blocks[d] * sizeof(std::uint32_t);
        built.levels_[d].firstWords = reinterpret_cast<std::uint32_t*>(at);
        at += levelWords_[d] * sizeof(std::uint32_t);
    }
    // Replay the new nodes in store order: each level fills in order, and a
    // node's parent is the last node of the level above.
    built.levels_[0].count = 1;
    std::array<std::size_t, kLevels> words{};
    for (const std::uint64_t event : nodes_) {
        const auto depth = static_cast<std::size_t>((event >> 32) & 0xF);
        const auto slot = static_cast<int>((event >> 36) & 0x3F);
        PrefixIndex::Level& level = built.levels_[depth];
        const std::size_t node = level.count++;
        std::uint64_t& parent = built.levels_[depth - 1].nodes[built.levels_[depth - 1].count - 1];
        if ((parent & PrefixIndex::kChildBits) == 0)
            parent |= static_cast<std::uint64_t>(node) << PrefixIndex::kFirstChildShift;
        parent |= std::uint64_t{1} << slot;
        if ((event & kNoWord) != kNoWord) {
            level.terminalBits[node >> 6] |= std::uint64_t{1} << (node & 63);
            level.firstWords[words[depth]++] = static_cast<std::uint32_t>(event & kNoWord);
        }
    }
    for (std::size_t d = 0; d < kLevels; ++d) {
        std::uint32_t before = 0;
        for (std::size_t b = 0; b < blocks[d]; ++b) {
            built.levels_[d].terminalsBefore[b] = before;
            before += static_cast<std::uint32_t>(__builtin_popcountll(built.levels_[d].terminalBits[b]));
        }
    }
    nodes_ = {};
    index = std::move(built);
    failed_ = true;  // the tree is gone
    return true;
}

}  // namespace quillrush
