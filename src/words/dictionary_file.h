#pragma once
// The dictionary file: plain text, words separated by any non-word byte;
// written one word per line, each line ended by CR LF.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "words/word_bytes.h"
#include "words/word_store.h"

namespace quillrush {

enum class DictionaryReadStatus {
    Read,        // the file was read (it may hold no word)
    NotFound,    // no such file (or a folder on the way is missing)
    NotAFile,    // a folder, FIFO, device or socket: never opened for reading
    LinkLoop,    // symbolic links that lead round in a circle, or too many of them
    Unreadable,  // no read permission, or the system failed to read it
    TooLarge,    // more than the store's 32-bit offsets can address
    NoMemory,    // no memory for the file's contents or its index
    NotText,     // mostly bytes that no word list holds (see LooksLikeWordList)
};

struct DictionaryReadResult {
    WordStore store;  // empty unless `status` is Read
    DictionaryReadStatus status = DictionaryReadStatus::NotFound;
    bool stopped = false;      // `stop` was raised before every word was taken
    int systemError = 0;       // the errno behind NotFound, LinkLoop or Unreadable
    std::string fileKind;      // NotAFile: "a folder", "a FIFO", "a device" or "a socket"
    std::uint64_t size = 0;    // the file's size in bytes, once known
    double nonTextShare = 0;   // NotText: the share of non-text bytes in the part looked at
};

// Reads the whole file into one buffer, splits it in place and indexes the
// words, on both cores. Raising `stop` to 1 ends the load within a few
// milliseconds at any stage, with an empty store and `stopped` set. Only a
// regular file is opened, never blocking (a FIFO or a device is refused
// before any read); a file that is not a word list is refused after the
// read, before any word is taken.
DictionaryReadResult ReadDictionaryFile(const std::string& path, WordClass wordClass,
                                        const std::atomic<int>* stop = nullptr);

// What went wrong with a load, in a few words for the status line
// ("Dictionary file not found"); empty for a file that was read.
std::string DictionaryProblem(const DictionaryReadResult& result);

// The same as one line for a terminal, with the path and the system's reason
// ("cannot open dictionary /x.dat: No such file or directory"); empty for a
// file that was read.
std::string DictionaryProblemDetail(const std::string& path, const DictionaryReadResult& result);

// Writes `count` words, each followed by CR LF, replacing `path` atomically:
// on failure the old file is untouched and `error` says why.
bool WriteDictionaryFile(const std::string& path, std::size_t count,
                         const std::function<std::string_view(std::size_t)>& wordAt, std::string& error);

}  // namespace quillrush
