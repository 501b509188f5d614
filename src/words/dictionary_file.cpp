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

// Reads up to `size` bytes into a zeroed buffer; a short read leaves the rest zero. Sets
// `stopped` when `stop` was raised first; false with errno set when the system failed to read.
bool ReadUpTo(int fd, char* buffer, std::size_t size, const std::atomic<int>* stop, bool& stopped) {
    std::size_t done = 0;
    stopped = false;
    while (done < size) {
        if (stop != nullptr && stop->load(std::memory_order_relaxed) == 1) {
            stopped = true;
            return true;
        }
        const ssize_t n = ::read(fd, buffer + done, std::min(kReadChunk, size - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

const char* FileKind(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

DictionaryReadStatus StatusOfOpenError(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return DictionaryReadStatus::NotFound;
    case ELOOP:
        return DictionaryReadStatus::LinkLoop;
    default:
        return DictionaryReadStatus::Unreadable;
    }
}

std::string Megabytes(std::uint64_t bytes) {
    return std::to_string((bytes + (std::uint64_t{1} << 19)) >> 20) + " MB";
}

}  // namespace

DictionaryReadResult ReadDictionaryFile(const std::string& path, WordClass wordClass,
                                        const std::atomic<int>* stop) {
    DictionaryReadResult result;
    const auto fail = [&result](DictionaryReadStatus status, int error = 0) {
        result.status = status;
        result.systemError = error;
        return std::move(result);
    };
    const auto notAFile = [&](mode_t mode) {
        result.fileKind = FileKind(mode);
        return fail(DictionaryReadStatus::NotAFile);
    };
    // A look before the open: a device is never opened (opening one may
    // have effects of its own), and a socket cannot be.
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return fail(StatusOfOpenError(errno), errno);
    if (!S_ISREG(st.st_mode)) return notAFile(st.st_mode);
    // The path may change between the look and the open: O_NONBLOCK keeps a
    // FIFO put there meanwhile from hanging the open, O_NOCTTY keeps a
    // terminal from becoming ours, and the open file is looked at again.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) return fail(StatusOfOpenError(errno), errno);
    if (::fstat(file.get(), &st) != 0) return fail(DictionaryReadStatus::Unreadable, errno);
    if (!S_ISREG(st.st_mode)) return notAFile(st.st_mode);

    const auto size = static_cast<std::uint64_t>(st.st_size);
    result.size = size;
    // The store addresses words with 32-bit offsets.
    if (size >= std::numeric_limits<std::uint32_t>::max()) return fail(DictionaryReadStatus::TooLarge);
    BigBuffer buffer(size + 1);
    if (!buffer) return fail(DictionaryReadStatus::NoMemory);
    bool stopped = false;
    if (!ReadUpTo(file.get(), buffer.data(), size, stop, stopped)) return fail(DictionaryReadStatus::Unreadable, errno);
    if (stopped) {
        result.status = DictionaryReadStatus::Read;
        result.stopped = true;
        return result;
    }
    // Random bytes would give millions of "words" and hundreds of megabytes
    // of index; such a file is refused before it is split.
    result.nonTextShare = NonTextShare(buffer.data(), std::min<std::uint64_t>(size, kTextSampleBytes));
    if (result.nonTextShare > kMostNonTextShare) return fail(DictionaryReadStatus::NotText);

    switch (result.store.Adopt(std::move(buffer), size, stop, &wordClass)) {
    case WordStore::AdoptResult::NoMemory:
        result.store = WordStore();
        return fail(DictionaryReadStatus::NoMemory);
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

std::string DictionaryProblem(const DictionaryReadResult& result) {
    switch (result.status) {
    case DictionaryReadStatus::Read: return "";
    case DictionaryReadStatus::NotFound: return "Dictionary not found";
    case DictionaryReadStatus::NotAFile: return "Dictionary is " + result.fileKind;
    case DictionaryReadStatus::LinkLoop: return "Dictionary is a link loop";
    case DictionaryReadStatus::Unreadable:
        return result.systemError == EACCES || result.systemError == EPERM ? "No permission to read dictionary"
                                                                           : "Dictionary cannot be read";
    case DictionaryReadStatus::TooLarge: return "Dictionary too large";
    case DictionaryReadStatus::NoMemory: return "No memory for dictionary";
    case DictionaryReadStatus::NotText: return "Dictionary is not a word list";
    }
    return "Dictionary cannot be read";
}

std::string DictionaryProblemDetail(const std::string& path, const DictionaryReadResult& result) {
    const std::string reason = result.systemError != 0 ? std::strerror(result.systemError) : "";
    switch (result.status) {
    case DictionaryReadStatus::Read: return "";
    case DictionaryReadStatus::NotFound:
    case DictionaryReadStatus::LinkLoop: return "cannot open dictionary " + path + ": " + reason;
    case DictionaryReadStatus::NotAFile: return "dictionary " + path + " is " + result.fileKind + ", not a file";
    case DictionaryReadStatus::Unreadable: return "cannot read dictionary " + path + ": " + reason;
    case DictionaryReadStatus::TooLarge:
        return "dictionary " + path + " is too large (" + Megabytes(result.size) + "; it must be under 4 GiB)";
    case DictionaryReadStatus::NoMemory:
        return "not enough memory for dictionary " + path + " (" + Megabytes(result.size) + ")";
    case DictionaryReadStatus::NotText: {
        const int percent = static_cast<int>(result.nonTextShare * 100 + 0.5);
        return "dictionary " + path + " is not a word list (" + std::to_string(percent) +
               " % of its first megabyte is not text)";
    }
    }
    return "cannot read dictionary " + path;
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
