#include "platform/wayland/portal/restore_token.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "common/atomic_file.h"

namespace platform::wayland {

std::string RestoreTokenPathFor(std::string_view settingsPath) {
    const std::size_t slash = settingsPath.rfind('/');
    const std::string folder = slash == std::string_view::npos ? std::string(".")
                                                               : std::string(settingsPath.substr(0, slash));
    return (folder.empty() ? std::string("/") : folder + "/") + "portal-restore-token";
}

bool PlausibleRestoreToken(std::string_view token) {
    if (token.empty() || token.size() > 256) return false;
    for (const char c : token)
        if (c <= ' ' || c > '~') return false;
    return true;
}

std::optional<std::string> LoadRestoreToken(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string text;
    // A token is short; a large file is not one of ours.
    text.resize(300);
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (!PlausibleRestoreToken(text)) return std::nullopt;
    return text;
}

bool SaveRestoreToken(const std::string& path, std::string_view token, std::string& error) {
    if (!PlausibleRestoreToken(token)) {
        error = "not a restore token";
        return false;
    }
    // The replacement keeps the mode of the file it replaces: make that file
    // owner-only first, so the token is never readable by others, not even
    // for a moment (umask is the whole process's and not ours to change).
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) ::close(fd);
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0)
        ::chmod(path.c_str(), 0600);
    return quillrush::WriteFileAtomically(path, std::string(token) + "\n", error);
}

bool ForgetRestoreToken(const std::string& path) {
    return std::remove(path.c_str()) == 0 || errno == ENOENT;
}

}  // namespace platform::wayland
