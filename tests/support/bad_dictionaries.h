#pragma once
// Dictionary paths that are not word lists, each with what the player is told:
// the status line's few words and the word tool's line with the system's
// reason. The reader, the loader, the word tool and the main window's tests
// share this table.

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/unprivileged.h"
#include "words/dictionary_file.h"

namespace quillrush::test {

struct BadDictionary {
    const char* name;
    // Makes what the path names and returns the path.
    std::function<std::string(const TempDir&)> make;
    DictionaryReadStatus status;
    const char* problem;  // the status line's text
    // The start of the word tool's text, "PATH" standing for the path (a
    // share of non-text bytes follows for a file that is not a word list).
    const char* detail;
    // Root reads any file: only an ordinary user is refused this one.
    bool asTestUser = false;
};

// `size` bytes from a fixed seed: a compressed or binary file looks like this.
inline std::string RandomBytes(std::size_t size, std::uint64_t seed) {
    std::string bytes(size, '\0');
    std::mt19937_64 random(seed);
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        const std::uint64_t r = random();
        std::memcpy(bytes.data() + i, &r, 8);
    }
    return bytes;
}

inline std::string Symlink(const TempDir& dir, const std::string& name, const std::string& to) {
    std::filesystem::create_symlink(to, dir.File(name));
    return dir.File(name);
}

inline std::vector<BadDictionary> BadDictionaries() {
    using S = DictionaryReadStatus;
    return {
        {"a missing file", [](const TempDir& d) { return d.File("missing.dat"); }, S::NotFound,
         "Dictionary not found", "cannot open dictionary PATH: No such file or directory"},
        {"a dangling link", [](const TempDir& d) { return Symlink(d, "dangling.dat", "gone.dat"); }, S::NotFound,
         "Dictionary not found", "cannot open dictionary PATH: No such file or directory"},
        {"a file taken for a folder", [](const TempDir& d) { return d.Write("words.dat", "cat\n") + "/x.dat"; },
         S::NotFound, "Dictionary not found", "cannot open dictionary PATH: Not a directory"},
        {"a link loop",
         [](const TempDir& d) {
             Symlink(d, "b.dat", "a.dat");
             return Symlink(d, "a.dat", "b.dat");
         },
         S::LinkLoop, "Dictionary is a link loop", "cannot open dictionary PATH: Too many levels of symbolic links"},
        {"a folder", [](const TempDir& d) { return d.Path(); }, S::NotAFile, "Dictionary is a folder",
         "dictionary PATH is a folder, not a file"},
        {"a FIFO nobody writes to",
         [](const TempDir& d) {
             if (::mkfifo(d.File("fifo").c_str(), 0644) != 0) throw std::runtime_error("mkfifo failed");
             return d.File("fifo");
         },
         S::NotAFile, "Dictionary is a FIFO", "dictionary PATH is a FIFO, not a file"},
        {"an endless device", [](const TempDir&) { return std::string("/dev/zero"); }, S::NotAFile,
         "Dictionary is a device", "dictionary PATH is a device, not a file"},
        {"a socket",
         [](const TempDir& d) {
             const std::string path = d.File("socket");
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
             if (fd >= 0) ::close(fd);  // the socket's file stays
             if (!bound) throw std::runtime_error("cannot make a socket");
             return path;
         },
         S::NotAFile, "Dictionary is a socket", "dictionary PATH is a socket, not a file"},
        {"a file its reader may not read",
         [](const TempDir& d) {
             const std::string path = d.Write("locked.dat", "cat\n");
             GiveToTestUser(path);
             ::chmod(path.c_str(), 0200);
             return path;
         },
         S::Unreadable, "No permission to read dictionary", "cannot read dictionary PATH: Permission denied", true},
        {"a file past the store's 4 GiB",
         [](const TempDir& d) {
             const std::string path = d.Write("huge.dat", "");
             // Sparse: no disk space is taken, and the size alone refuses it.
             if (::truncate(path.c_str(), std::int64_t{4} << 30) != 0) throw std::runtime_error("truncate failed");
             return path;
         },
         S::TooLarge, "Dictionary too large", "dictionary PATH is too large (4096 MB; it must be under 4 GiB)"},
        {"random bytes", [](const TempDir& d) { return d.Write("random.dat", RandomBytes(3u << 20, 42)); }, S::NotText,
         "Dictionary is not a word list", "dictionary PATH is not a word list ("},
        {"a word list after a megabyte of random bytes",
         [](const TempDir& d) {
             std::string bytes = RandomBytes(1u << 20, 7);
             for (int i = 0; i < 100000; ++i) bytes += "word\n";
             return d.Write("late.dat", bytes);
         },
         S::NotText, "Dictionary is not a word list",
         "dictionary PATH is not a word list ("},
        {"control bytes", [](const TempDir& d) { return d.Write("controls.dat", std::string(4096, '\x01') + "cat\n"); },
         S::NotText, "Dictionary is not a word list",
         "dictionary PATH is not a word list (100 % of its first megabyte is not text)"},
    };
}

// `detail` with the path put in.
inline std::string WithPath(std::string text, const std::string& path) {
    const auto at = text.find("PATH");
    if (at != std::string::npos) text.replace(at, 4, path);
    return text;
}

}  // namespace quillrush::test
