#pragma once
// The dictionary file: plain text, words separated by any non-word byte;
// written one word per line, each line ended by CR LF.

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "words/word_bytes.h"
#include "words/word_store.h"

namespace quillrush {

enum class DictionaryReadStatus {
    Read,           // the file was read (it may hold no word)
    CannotOpen,     // missing, unreadable, or not a regular file
    NoMemory,       // too large for memory (or for the 32-bit offsets of the store)
};

struct DictionaryReadResult {
    WordStore store;
    DictionaryReadStatus status = DictionaryReadStatus::CannotOpen;
    bool stopped = false;  // `stop` was raised before every word was taken
};

// Reads the whole file into one buffer, splits it in place and indexes the
// words, on both cores. Raising `stop` to 1 ends the load within a few
// milliseconds at any stage, with an empty store and `stopped` set.
DictionaryReadResult ReadDictionaryFile(const std::string& path, WordClass wordClass,
                                        const std::atomic<int>* stop = nullptr);

// Writes `count` words, each followed by CR LF, replacing `path` atomically:
// on failure the old file is untouched and `error` says why.
bool WriteDictionaryFile(const std::string& path, std::size_t count,
                         const std::function<std::string_view(std::size_t)>& wordAt, std::string& error);

}  // namespace quillrush
