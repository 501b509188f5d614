#include "words/dictionary_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "common/atomic_file.h"

namespace quillrush {
namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Bytes read between two looks at the stop request.
constexpr std::size_t kReadChunk = std::size_t{4} << 20;

// Reads up to `size` bytes into a zeroed buffer; a short read leaves the rest zero. False when
// `stop` was raised first.
bool ReadUpTo(int fd, char* buffer, std::size_t size, const std::atomic<int>* stop) {
    std::size_t done = 0;
    while (done < size) {
        if (stop != nullptr && stop->load(std::memory_order_relaxed) == 1) return false;
        const ssize_t n = ::read(fd, buffer + done, std::min(kReadChunk, size - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

DictionaryReadResult ReadDictionaryFile(const std::string& path, WordClass wordClass,
                                        const std::atomic<int>* stop) {
    DictionaryReadResult result;
    // O_NONBLOCK keeps a FIFO from hanging the open; only regular files are read.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st{};
    if (file.get() < 0 || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        result.status = DictionaryReadStatus::CannotOpen;
        return result;
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    // The store addresses words with 32-bit offsets.
    if (size >= std::numeric_limits<std::uint32_t>::max()) {
        result.status = DictionaryReadStatus::NoMemory;
        return result;
    }
    BigBuffer buffer(size + 1);
    if (!buffer) {
        result.status = DictionaryReadStatus::NoMemory;
        return result;
    }
    if (!ReadUpTo(file.get(), buffer.data(), size, stop)) {
        result.status = DictionaryReadStatus::Read;
        result.stopped = true;
        return result;
    }
    switch (result.store.Adopt(std::move(buffer), size, stop, &wordClass)) {
    case WordStore::AdoptResult::NoMemory:
        result.status = DictionaryReadStatus::NoMemory;
        return result;
    case WordStore::AdoptResult::Stopped:
        result.status = DictionaryReadStatus::Read;
        result.stopped = true;
        return result;
    case WordStore::AdoptResult::Done:
        break;
    }
    result.status = DictionaryReadStatus::Read;
    return result;
}

bool WriteDictionaryFile(const std::string& path, std::size_t count,
                         const std::function<std::string_view(std::size_t)>& wordAt, std::string& error) {
    std::string contents;
    try {
        std::size_t total = 0;
        for (std::size_t i = 0; i < count; ++i) total += wordAt(i).size() + 2;
        contents.reserve(total);
        for (std::size_t i = 0; i < count; ++i) {
            contents.append(wordAt(i));
            contents.append("\r\n");
        }
    } catch (const std::bad_alloc&) {
        error = "not enough memory to save " + path;
        return false;
    }
    return WriteFileAtomically(path, contents, error);
}

}  // namespace quillrush
