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

// Whether a file is a word list at all is judged on its first megabyte: the
// share of bytes in it that no text holds. Those are the control bytes other
// than tab, the line and page ends and NUL (which the format takes as a
// separator), DEL, and the five bytes that neither UTF-8 nor Windows-1252
// (Latin-1 with printable 0x80-0x9F) gives a character: 0x81, 0x8D, 0x8F,
// 0x90 and 0x9D outside a well-formed UTF-8 sequence. Text of any of those
// encodings, digits and CR LF included, has next to none; random or
// compressed bytes have one in eight.
inline constexpr std::size_t kTextSampleBytes = std::size_t{1} << 20;
inline constexpr double kMostNonTextShare = 1.0 / 16;

// The share of non-text bytes among data[0, size) (0 for no bytes).
double NonTextShare(const char* data, std::size_t size);

// Overwrites every byte of data[0, size) that is not part of a word with 0.
void SplitWordsInPlace(char* data, std::size_t size, WordClass wordClass);

}  // namespace quillrush
