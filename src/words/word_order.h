#pragma once
// The one case-insensitive order shared by the word store, the columns and the editor.

#include <cstdint>
#include <string_view>

namespace quillrush {

// Byte at `i` of `s` folded for comparison: ASCII letters and the Latin-1
// capitals of UTF-8 (U+00C0..U+00DE but U+00D7) compare as their small forms.
inline unsigned char FoldedByte(const unsigned char* s, std::size_t i) {
    const unsigned char c = s[i];
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (i > 0 && s[i - 1] == 0xC3 && c >= 0x80 && c <= 0x9E && c != 0x97)
        return static_cast<unsigned char>(c + 0x20);
    return c;
}

// <0, 0 or >0 as `a` sorts before, with or after `b`, ignoring case.
int CompareCaseless(std::string_view a, std::string_view b);

inline bool LessCaseless(std::string_view a, std::string_view b) { return CompareCaseless(a, b) < 0; }

// ASCII-only case folding, used where a word meets tile letters.
inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

}  // namespace quillrush
