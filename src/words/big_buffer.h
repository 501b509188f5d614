#pragma once
// Memory for the big arrays of a dictionary load. Touching fresh memory page
// by page costs more than the load's own work on virtual machines, so blocks
// of a megabyte or more are mapped on their own and asked for 2 MB pages.
// Every block comes zeroed.

#include <cstddef>
#include <new>
#include <utility>

namespace quillrush {

namespace big_memory {
// Zeroed memory of `bytes`; nullptr when there is none.
void* Allocate(std::size_t bytes);
// Gives back what Allocate gave for the same `bytes`.
void Free(void* block, std::size_t bytes);
// Memory a block of `bytes` holds (a mapped block ends on a page).
std::size_t HeldBytes(std::size_t bytes);
}  // namespace big_memory

// One zeroed block that owns its memory.
class BigBuffer {
public:
    BigBuffer() = default;
    // Empty (data() null) when the memory could not be had.
    explicit BigBuffer(std::size_t bytes) : data_(static_cast<char*>(big_memory::Allocate(bytes))) {
        if (data_ != nullptr) bytes_ = bytes;
    }
    ~BigBuffer() { big_memory::Free(data_, bytes_); }
    BigBuffer(BigBuffer&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}
    BigBuffer& operator=(BigBuffer&& other) noexcept {
        if (this != &other) {
            big_memory::Free(data_, bytes_);
            data_ = std::exchange(other.data_, nullptr);
            bytes_ = std::exchange(other.bytes_, 0);
        }
        return *this;
    }
    BigBuffer(const BigBuffer&) = delete;
    BigBuffer& operator=(const BigBuffer&) = delete;

    char* data() const { return data_; }
    std::size_t size() const { return bytes_; }
    explicit operator bool() const { return data_ != nullptr; }

private:
    char* data_ = nullptr;
    std::size_t bytes_ = 0;
};

// For std::vector: the same memory, so that a vector sized once at load
// faults in 2 MB steps.
template <typename T>
struct BigAllocator {
    using value_type = T;
    BigAllocator() = default;
    template <typename U>
    BigAllocator(const BigAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
        void* p = big_memory::Allocate(n * sizeof(T));
        if (p == nullptr) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t n) noexcept { big_memory::Free(p, n * sizeof(T)); }
    // The memory is zeroed already: a vector grown without a value leaves it
    // as it is instead of writing every element (and faulting in every page)
    // before it is filled.
    template <typename U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <typename U>
    bool operator==(const BigAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace quillrush
