#include "words/big_buffer.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>

namespace quillrush::big_memory {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kPage = 4096;
constexpr std::size_t kMappedFrom = std::size_t{1} << 20;

// The block starts on a huge page; its tail past the last whole huge page
// takes small pages, so no more than a page is held beyond `bytes`.
std::size_t MappedBytes(std::size_t bytes) { return (bytes + kPage - 1) / kPage * kPage; }

}  // namespace

void* Allocate(std::size_t bytes) {
    if (bytes == 0) bytes = 1;
    if (bytes < kMappedFrom) return std::calloc(bytes, 1);
    const std::size_t mapped = MappedBytes(bytes);
    if (mapped < bytes) return nullptr;
    // Map a huge page more and trim, so that the block starts on one.
    void* raw = ::mmap(nullptr, mapped + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~static_cast<std::uintptr_t>(kHugePage - 1);
    if (aligned > start) ::munmap(raw, aligned - start);
    const std::uintptr_t end = start + mapped + kHugePage;
    if (end > aligned + mapped) ::munmap(reinterpret_cast<void*>(aligned + mapped), end - (aligned + mapped));
    ::madvise(reinterpret_cast<void*>(aligned), mapped, MADV_HUGEPAGE);  // a hint: 4 kB pages work too
    return reinterpret_cast<void*>(aligned);
}

std::size_t HeldBytes(std::size_t bytes) { return bytes < kMappedFrom ? bytes : MappedBytes(bytes); }

void Free(void* block, std::size_t bytes) {
    if (block == nullptr) return;
    if (bytes == 0) bytes = 1;
    if (bytes < kMappedFrom)
        std::free(block);
    else
        ::munmap(block, MappedBytes(bytes));
}

}  // namespace quillrush::big_memory
