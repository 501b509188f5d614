#pragma once
// Which bytes of a dictionary file belong to words.
//
// Files are UTF-8 text (the system's character set). A word character is an
// ASCII letter or digit, or a well-formed multi-byte sequence that encodes a
// letter or digit. Everything else - line ends, spaces, punctuation, control
// bytes, NUL and malformed sequences - separates words.

#include <cstddef>

namespace quillrush {

enum class WordClass {
    LettersAndDigits,  // the word store: "abc123" is one word
    LettersOnly,       // the dictionary editor: "abc123" gives "abc"
};

// Overwrites every byte of data[0, size) that is not part of a word with 0.
void SplitWordsInPlace(char* data, std::size_t size, WordClass wordClass);

}  // namespace quillrush
