#include "words/word_store.h"

#include <algorithm>
#include <cstring>
#include <new>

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

}  // namespace

bool WordStore::Adopt(std::unique_ptr<char[]> text, std::size_t size, const std::atomic<int>* stop) {
    Clear();
    const auto* base = reinterpret_cast<const unsigned char*>(text.get());
    std::vector<SortItem> items;
    try {
        items.reserve(size / 8 + 16);
        std::size_t pos = 0;
        while (pos < size) {
            if (stop != nullptr && stop->load(std::memory_order_relaxed) == 1) break;
            if (base[pos] == 0) {
                ++pos;
                continue;
            }
            std::size_t length = 0;
            std::uint32_t mask = 0;
            const std::uint64_t key = PrefixKey(base + pos, length, mask);
            items.push_back({key, static_cast<std::uint32_t>(pos), mask});
            pos += length + 1;
        }
        // Equal words keep their file order, so the order is the same on every run.
        std::sort(items.begin(), items.end(), [base](const SortItem& a, const SortItem& b) {
            if (a.key != b.key) return a.key < b.key;
            if ((a.key & 0xFF) != 0) {
                const int c = CompareTails(base + a.offset, base + b.offset);
                if (c != 0) return c < 0;
            }
            return a.offset < b.offset;
        });
        offsets_.resize(items.size());
        masks_.resize(items.size());
        runs_.resize(items.size());
    } catch (const std::bad_alloc&) {
        Clear();
        return false;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        offsets_[i] = items[i].offset;
        masks_[i] = items[i].mask;
        std::uint8_t run = 0;
        if (i > 0 && items[i].key == items[i - 1].key) {
            const unsigned char* a = base + items[i].offset;
            const unsigned char* b = base + items[i - 1].offset;
            if ((items[i].key & 0xFF) == 0 || CompareTails(a, b) == 0) {
                run = kSameAsPreviousIgnoringCase;
                if (std::strcmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b)) == 0)
                    run |= kSameBytesAsPrevious;
            }
        }
        runs_[i] = run;
    }
    try {
        for (std::size_t i = 0; i < runs_.size();) {
            std::size_t j = i + 1;
            while (j < runs_.size() && (runs_[j] & kSameBytesAsPrevious)) ++j;
            if (j - i >= kLongRepeat)
                repeats_.push_back({static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j - i)});
            i = j;
        }
    } catch (const std::bad_alloc&) {
        repeats_.clear();  // only a shortcut for searches; they work without it
    }
    text_ = std::move(text);
    textSize_ = size + 1;
    return true;
}

WordStore WordStore::FromWords(const std::vector<std::string>& words) {
    std::size_t size = 0;
    for (const auto& w : words) size += w.size() + 1;
    auto text = std::make_unique<char[]>(size + 1);
    std::size_t pos = 0;
    for (const auto& w : words) {
        std::memcpy(text.get() + pos, w.data(), w.size());
        pos += w.size() + 1;  // the zero is already there
    }
    WordStore store;
    store.Adopt(std::move(text), size);
    return store;
}

void WordStore::Clear() {
    text_.reset();
    textSize_ = 0;
    offsets_.clear();
    offsets_.shrink_to_fit();
    masks_.clear();
    masks_.shrink_to_fit();
    runs_.clear();
    runs_.shrink_to_fit();
    repeats_.clear();
    repeats_.shrink_to_fit();
}

std::size_t WordStore::MemoryBytes() const {
    return textSize_ + offsets_.capacity() * sizeof(std::uint32_t) + masks_.capacity() * sizeof(std::uint32_t) +
           runs_.capacity() + repeats_.capacity() * sizeof(Repeat);
}

}  // namespace quillrush
