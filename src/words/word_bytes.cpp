#include "words/word_bytes.h"

#include <array>
#include <clocale>
#include <cstring>
#include <cwctype>
#include <locale.h>

namespace quillrush {
namespace {

constexpr std::array<unsigned char, 128> MakeAsciiTable(bool digits) {
    std::array<unsigned char, 128> table{};
    for (int c = 'a'; c <= 'z'; ++c) table[c] = 1;
    for (int c = 'A'; c <= 'Z'; ++c) table[c] = 1;
    if (digits)
        for (int c = '0'; c <= '9'; ++c) table[c] = 1;
    return table;
}

constexpr auto kAlnum = MakeAsciiTable(true);
constexpr auto kAlpha = MakeAsciiTable(false);

// Unicode character classes come from the C library's UTF-8 locale, whatever
// locale the process runs in. Without it every well-formed sequence counts as
// a letter, which keeps accented words whole.
locale_t Utf8Locale() {
    static const locale_t locale = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        if (l == static_cast<locale_t>(0)) l = newlocale(LC_CTYPE_MASK, "en_US.UTF-8", static_cast<locale_t>(0));
        return l;
    }();
    return locale;
}

bool IsWordCodePoint(char32_t cp, WordClass wordClass) {
    const locale_t locale = Utf8Locale();
    if (locale == static_cast<locale_t>(0)) return true;
    const auto wc = static_cast<wint_t>(cp);
    return wordClass == WordClass::LettersAndDigits ? iswalnum_l(wc, locale) != 0 : iswalpha_l(wc, locale) != 0;
}

// Length of the well-formed UTF-8 sequence at p (at most `left` bytes), or 0.
std::size_t DecodeUtf8(const unsigned char* p, std::size_t left, char32_t& cp) {
    const unsigned char b0 = p[0];
    std::size_t len;
    char32_t min;
    if (b0 >= 0xC2 && b0 <= 0xDF) { len = 2; cp = b0 & 0x1F; min = 0x80; }
    else if (b0 >= 0xE0 && b0 <= 0xEF) { len = 3; cp = b0 & 0x0F; min = 0x800; }
    else if (b0 >= 0xF0 && b0 <= 0xF4) { len = 4; cp = b0 & 0x07; min = 0x10000; }
    else return 0;
    if (len > left) return 0;
    for (std::size_t i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

constexpr std::array<unsigned char, 256> MakeNonTextTable() {
    std::array<unsigned char, 256> table{};
    for (int c = 0x01; c < 0x20; ++c) table[c] = 1;
    for (int c : {'\t', '\n', '\v', '\f', '\r'}) table[c] = 0;
    table[0x7F] = 1;
    for (int c : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) table[c] = 1;
    return table;
}

constexpr auto kNonText = MakeNonTextTable();

}  // namespace

double NonTextShare(const char* data, std::size_t size) {
    if (size == 0) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    std::size_t nonText = 0;
    std::size_t i = 0;
    while (i < size) {
        const unsigned char c = p[i];
        if (c >= 0xC2) {
            // A well-formed sequence is text whatever its continuation bytes are.
            char32_t cp = 0;
            const std::size_t len = DecodeUtf8(p + i, size - i, cp);
            if (len != 0) {
                i += len;
                continue;
            }
        }
        nonText += kNonText[c];
        ++i;
    }
    return static_cast<double>(nonText) / static_cast<double>(size);
}

void SplitWordsInPlace(char* data, std::size_t size, WordClass wordClass) {
    const auto& ascii = wordClass == WordClass::LettersAndDigits ? kAlnum : kAlpha;
    auto* p = reinterpret_cast<unsigned char*>(data);
    std::size_t i = 0;
    while (i < size) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            if (!ascii[c]) p[i] = 0;
            ++i;
            continue;
        }
        char32_t cp = 0;
        const std::size_t len = DecodeUtf8(p + i, size - i, cp);
        if (len == 0) {
            p[i] = 0;  // a malformed byte separates words
            ++i;
        } else {
            if (!IsWordCodePoint(cp, wordClass)) std::memset(p + i, 0, len);
            i += len;
        }
    }
}

}  // namespace quillrush
