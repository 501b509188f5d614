#include "words/word_store.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>

#include "words/word_order.h"

namespace quillrush {
namespace {

// The first eight folded bytes, big-endian, so that comparing keys compares
// those bytes in order; a shorter word is padded with 0, which sorts first.
std::uint64_t PrefixKey(const unsigned char* w, std::size_t& length, std::uint32_t& mask) {
    std::uint64_t key = 0;
    std::uint32_t m = 0;
    std::size_t i = 0;
    for (; w[i] != 0; ++i) {
        m |= word_mask::ForChar(static_cast<char>(w[i]));
        if (i < 8) key |= static_cast<std::uint64_t>(FoldedByte(w, i)) << (56 - 8 * i);
    }
    if (i > 10)
        m |= word_mask::kNever;
    else
        m |= static_cast<std::uint32_t>(i) << word_mask::kLengthShift;
    length = i;
    mask = m;
    return key;
}

struct SortItem {
    std::uint64_t key;
    std::uint32_t offset;
    std::uint32_t mask;
};

int CompareTails(const unsigned char* a, const unsigned char* b) {
    // Both words share their first eight folded bytes and are longer than 8.
    for (std::size_t i = 8;; ++i) {
        const unsigned char ca = FoldedByte(a, i);
        const unsigned char cb = FoldedByte(b, i);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

struct ItemLess {
    const unsigned char* base;
    bool operator()(const SortItem& a, const SortItem& b) const {
        if (a.key != b.key) return a.key < b.key;
        if ((a.key & 0xFF) != 0) {
            const int c = CompareTails(base + a.offset, base + b.offset);
            if (c != 0) return c < 0;
        }
        // Equal words keep their file order, so the order is the same on every run.
        return a.offset < b.offset;
    }
};

bool Stopped(const std::atomic<int>* stop) { return stop != nullptr && stop->load(std::memory_order_relaxed) == 1; }

// Work between two looks at the stop request: each takes a few milliseconds at most.
constexpr std::size_t kSplitBlock = std::size_t{1} << 20;  // bytes
constexpr std::size_t kWordsPerCheck = 4096;
constexpr std::size_t kSortBlock = std::size_t{1} << 15;    // items sorted between checks
constexpr std::size_t kIndexPerCheck = std::size_t{1} << 16;
// Below this size a second thread costs more than it saves.
constexpr std::size_t kTwoThreadsFrom = std::size_t{1} << 20;

using Items = std::vector<SortItem, BigAllocator<SortItem>>;

// One share of the load, done on its own core: split the bytes, find the
// words and sort them.
struct Part {
    std::size_t from = 0;
    std::size_t to = 0;  // text[to] is 0
    Items items;
    bool noMemory = false;
    bool stopped = false;  // ended early: the items are of no use
};

// Quicksort down to blocks that std::sort takes at once, so that the stop
// request is seen between steps even in a huge group. The order is total
// (file offsets break ties), so a median of three always splits.
bool SortRange(SortItem* first, SortItem* last, const ItemLess& less, const std::atomic<int>* stop, int depth) {
    while (static_cast<std::size_t>(last - first) > kSortBlock) {
        if (Stopped(stop)) return false;
        if (depth-- == 0) break;  // an unlucky input: finish this range in one go
        const SortItem& x = *first;
        const SortItem& y = *(first + (last - first) / 2);
        const SortItem& z = *(last - 1);
        const SortItem pivot = less(x, y) ? (less(y, z) ? y : less(x, z) ? z : x) : (less(x, z) ? x : less(y, z) ? z : y);
        SortItem* cut = std::partition(first, last, [&](const SortItem& item) { return less(item, pivot); });
        if (cut - first < last - cut) {
            if (!SortRange(first, cut, less, stop, depth)) return false;
            first = cut;
        } else {
            if (!SortRange(cut, last, less, stop, depth)) return false;
            last = cut;
        }
    }
    std::sort(first, last, less);
    return true;
}

// Sorts by the first two characters with one counting pass, then each group
// (a few hundred words, a few ten thousand at most) with std::sort: fewer
// comparisons than one sort of everything, and the stop request is seen
// between groups.
bool SortItems(Items& items, const ItemLess& less, const std::atomic<int>* stop) {
    constexpr std::size_t kGroups = std::size_t{1} << 16;
    const auto group = [](const SortItem& item) { return static_cast<std::size_t>(item.key >> 48); };
    const std::size_t n = items.size();
    std::vector<std::uint32_t> start(kGroups + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        if ((i & (kIndexPerCheck - 1)) == 0 && Stopped(stop)) return false;
        ++start[group(items[i]) + 1];
    }
    for (std::size_t g = 0; g < kGroups; ++g) start[g + 1] += start[g];
    Items sorted(n);
    {
        std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
        for (std::size_t i = 0; i < n; ++i) {
            if ((i & (kIndexPerCheck - 1)) == 0 && Stopped(stop)) return false;
            sorted[next[group(items[i])]++] = items[i];
        }
    }
    items = Items();
    std::size_t sinceCheck = 0;
    for (std::size_t g = 0; g < kGroups; ++g) {
        const std::size_t from = start[g];
        const std::size_t to = start[g + 1];
        if (to - from > 1 && !SortRange(sorted.data() + from, sorted.data() + to, less, stop, 64)) return false;
        sinceCheck += to - from;
        if (sinceCheck >= kSortBlock) {
            sinceCheck = 0;
            if (Stopped(stop)) return false;
        }
    }
    items.swap(sorted);
    return true;
}

void RunPart(char* text, Part& part, const WordClass* split, const ItemLess& less, const std::atomic<int>* stop) {
    try {
        auto* bytes = reinterpret_cast<unsigned char*>(text);
        if (split != nullptr) {
            // Blocks end before an ASCII byte: no UTF-8 sequence spans one,
            // so each block splits exactly as the whole would.
            std::size_t b = part.from;
            while (b < part.to) {
                if (Stopped(stop)) {
                    part.stopped = true;
                    return;
                }
                std::size_t e = std::min(part.to, b + kSplitBlock);
                while (e < part.to && bytes[e] >= 0x80) ++e;
                SplitWordsInPlace(text + b, e - b, *split);
                b = e;
            }
        }
        part.items.reserve((part.to - part.from) / 8 + 16);
        std::size_t pos = part.from;
        std::size_t sinceCheck = 0;
        while (pos < part.to) {
            if (bytes[pos] == 0) {
                ++pos;
                continue;
            }
            if (++sinceCheck == kWordsPerCheck) {
                sinceCheck = 0;
                if (Stopped(stop)) {
                    part.stopped = true;
                    return;
                }
            }
            std::size_t length = 0;
            std::uint32_t mask = 0;
            const std::uint64_t key = PrefixKey(bytes + pos, length, mask);
            part.items.push_back({key, static_cast<std::uint32_t>(pos), mask});
            pos += length + 1;
        }
        part.stopped = !SortItems(part.items, less, stop);
    } catch (const std::bad_alloc&) {
        part.noMemory = true;
        part.items = {};
    }
}

// The items of both shares in one order, as a merge walks them.
struct MergedParts {
    const Items& first;
    const Items& second;
    const ItemLess& less;

    // Calls `visit(item, index)` in order; false when the stop request or the
    // visitor ended the walk.
    template <typename Visit>
    bool ForEach(const std::atomic<int>* stop, Visit&& visit) const {
        const SortItem* a = first.data();
        const SortItem* const aEnd = a + first.size();
        const SortItem* b = second.data();
        const SortItem* const bEnd = b + second.size();
        const std::size_t n = first.size() + second.size();
        for (std::size_t k = 0; k < n; ++k) {
            if ((k & (kIndexPerCheck - 1)) == 0 && Stopped(stop)) return false;
            const SortItem& item = (b == bEnd || (a != aEnd && !less(*b, *a))) ? *a++ : *b++;
            if (!visit(item, k)) return false;
        }
        return true;
    }
};

// Where the second share starts: just after an ASCII byte that is neither a
// letter nor a digit near the middle, which separates words in every class.
std::size_t SecondShareStart(const char* text, std::size_t size) {
    if (size < kTwoThreadsFrom) return size;
    for (std::size_t i = size / 2; i < size; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80 && word_mask::ForChar(static_cast<char>(c)) == word_mask::kNever) return i;
    }
    return size;
}

}  // namespace

WordStore::AdoptResult WordStore::Adopt(BigBuffer text, std::size_t size,
                                        const std::atomic<int>* stop, const WordClass* split) {
    Clear();
    const auto* base = reinterpret_cast<const unsigned char*>(text.data());
    const ItemLess less{base};
    std::array<Part, 2> parts;
    const std::size_t boundary = SecondShareStart(text.data(), size);
    parts[0].to = boundary;
    if (boundary < size) {
        text.data()[boundary] = 0;
        parts[1].from = boundary + 1;
        parts[1].to = size;
    }
    std::thread helper;
    if (parts[1].from < parts[1].to) {
        try {
            helper = std::thread([&] { RunPart(text.data(), parts[1], split, less, stop); });
        } catch (const std::system_error&) {
        }
    }
    RunPart(text.data(), parts[0], split, less, stop);
    if (helper.joinable())
        helper.join();
    else if (parts[1].from < parts[1].to)
        RunPart(text.data(), parts[1], split, less, stop);

    if (parts[0].stopped || parts[1].stopped) return AdoptResult::Stopped;
    if (parts[0].noMemory || parts[1].noMemory) return AdoptResult::NoMemory;

    // Both shares merged in order give the index; a second merge of the same
    // shares, on the other core, gives the prefix tree.
    const std::size_t n = parts[0].items.size() + parts[1].items.size();
    try {
        offsets_.resize(n);
        runs_.resize(n);
    } catch (const std::bad_alloc&) {
        Clear();
        return AdoptResult::NoMemory;
    }
    const MergedParts merged{parts[0].items, parts[1].items, less};
    bool treeBuilt = false;
    auto buildTree = [&] {
        try {
            PrefixIndexBuilder tree(n);
            const bool complete = merged.ForEach(stop, [&](const SortItem& item, std::size_t k) {
                if ((item.mask & word_mask::kNever) == 0 &&
                    !tree.Add(base + item.offset, word_mask::Length(item.mask), static_cast<std::uint32_t>(k)))
                    return false;
                return true;
            });
            treeBuilt = complete && tree.Finish(prefixes_);
        } catch (const std::bad_alloc&) {
            treeBuilt = false;  // searches work without it, word by word
        }
        if (!treeBuilt) prefixes_.Clear();
    };
    std::thread treeThread;
    if (n >= kTwoThreadsFrom / 8) {
        try {
            treeThread = std::thread(buildTree);
        } catch (const std::system_error&) {
        }
    }
    SortItem previous{};
    const bool indexed = merged.ForEach(stop, [&](const SortItem& item, std::size_t k) {
        offsets_[k] = item.offset;
        std::uint8_t run = 0;
        if (k > 0 && item.key == previous.key) {
            const unsigned char* w = base + item.offset;
            const unsigned char* p = base + previous.offset;
            if ((item.key & 0xFF) == 0 || CompareTails(w, p) == 0) {
                run = kSameAsPreviousIgnoringCase;
                if (std::strcmp(reinterpret_cast<const char*>(w), reinterpret_cast<const char*>(p)) == 0)
                    run |= kSameBytesAsPrevious;
            }
        }
        runs_[k] = run;
        previous = item;
        return true;
    });
    if (treeThread.joinable())
        treeThread.join();
    else if (indexed)
        buildTree();
    if (!indexed || Stopped(stop)) {
        Clear();
        return AdoptResult::Stopped;
    }
    text_ = std::move(text);
    return AdoptResult::Done;
}

std::uint32_t WordStore::Mask(std::size_t index) const {
    std::size_t length = 0;
    std::uint32_t mask = 0;
    PrefixKey(reinterpret_cast<const unsigned char*>(CStr(index)), length, mask);
    return mask;
}

WordStore WordStore::FromWords(const std::vector<std::string>& words, bool withPrefixIndex) {
    std::size_t size = 0;
    for (const auto& w : words) size += w.size() + 1;
    BigBuffer text(size + 1);
    std::size_t pos = 0;
    for (const auto& w : words) {
        std::memcpy(text.data() + pos, w.data(), w.size());
        pos += w.size() + 1;  // the zero is already there
    }
    WordStore store;
    store.Adopt(std::move(text), size);
    if (!withPrefixIndex) store.prefixes_.Clear();
    return store;
}

void WordStore::Clear() {
    text_ = BigBuffer();
    offsets_ = {};
    runs_ = {};
    prefixes_.Clear();
}

std::size_t WordStore::MemoryBytes() const {
    return big_memory::HeldBytes(text_.size()) + big_memory::HeldBytes(offsets_.capacity() * sizeof(std::uint32_t)) +
           big_memory::HeldBytes(runs_.capacity()) + prefixes_.MemoryBytes();
}

}  // namespace quillrush
