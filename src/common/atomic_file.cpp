#include "common/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quillrush {
namespace {

// The same bound the kernel puts on links followed in one lookup.
constexpr int kMaxLinkHops = 40;

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Follows `path` through every symbolic link to the file that is meant. A
// link whose target is missing names the file to create.
bool FinalTarget(const std::string& path, std::string& target, std::string& error) {
    target = path;
    std::vector<char> buffer(PATH_MAX + 1);
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat st{};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        const ssize_t n = ::readlink(target.c_str(), buffer.data(), buffer.size() - 1);
        if (n < 0) {
            error = "cannot follow the link " + target + ": " + std::strerror(errno);
            return false;
        }
        const std::string next(buffer.data(), static_cast<std::size_t>(n));
        target = next.front() == '/' ? next : DirectoryOf(target) + "/" + next;
    }
    error = "cannot follow the link " + path + ": " + std::strerror(ELOOP);
    return false;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string& error) {
    std::string target;
    if (!FinalTarget(path, target, error)) return false;

    struct stat old{};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists) {
        if (!S_ISREG(old.st_mode)) {
            error = target + " is not a regular file";
            return false;
        }
        // Renaming over a file needs only the folder's permission; the
        // user's own protection of the file must hold as well. A file whose
        // owner may not write it is read-only for everyone, as editors take
        // it: the kernel's check alone would let root replace it.
        if ((old.st_mode & S_IWUSR) == 0) {
            error = "cannot write " + target + ": " + std::strerror(EACCES);
            return false;
        }
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
            error = "cannot write " + target + ": " + std::strerror(errno);
            return false;
        }
    } else if (errno != ENOENT) {
        error = "cannot reach " + target + ": " + std::strerror(errno);
        return false;
    }

    std::string temp = DirectoryOf(target) + "/.quillrush-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = "cannot write " + target + " (cannot create a file in " + DirectoryOf(target) +
                "): " + std::strerror(errno);
        return false;
    }
    if (exists) {
        // Owner and group first: changing them may clear set-id bits, which
        // the chmod then puts back where that is allowed.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        ::fchmod(fd, old.st_mode & 07777);
    } else {
        // New files get the usual 0666 less umask.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }

    const bool written = WriteAll(fd, contents) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        error = std::string("cannot write ") + target + ": " + std::strerror(written ? errno : savedErrno);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        error = std::string("cannot replace ") + target + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace quillrush
