// Feeds arbitrary bytes to IniFile as a settings file, reads a few keys,
// writes one, and checks that the write changed nothing but its own lines
// and reads back, while the other keys read as before.

#include "settings/ini_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>
#include <unistd.h>

namespace {

using quillrush::IniFile;
using namespace std::string_view_literals;

#define FUZZ_CHECK(condition)                                                     \
    do {                                                                          \
        if (!(condition)) {                                                       \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, \
                         #condition);                                             \
            std::abort();                                                         \
        }                                                                         \
    } while (false)

std::string& ScratchDirectory() {
    static std::string dir;
    return dir;
}

void RemoveScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(ScratchDirectory(), ignored);
}

// One file for the whole run, in a private directory removed at exit.
const std::string& ScratchFile() {
    static const std::string path = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/fuzz-ini-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        ScratchDirectory() = pattern;
        std::atexit(RemoveScratchDirectory);
        return pattern + "/fuzz.ini";
    }();
    return path;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Line {
    std::string_view text;
    std::string_view ending;
    bool operator==(const Line&) const = default;
};

// Lines end at CR LF, LF or a lone CR; the last one may have no ending.
std::vector<Line> SplitLines(std::string_view data) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < data.size()) {
        std::size_t end = data.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = data.size();
        std::size_t endingSize = 0;
        if (end < data.size()) endingSize = data.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        lines.push_back({data.substr(pos, end - pos), data.substr(end, endingSize)});
        pos = end + endingSize;
    }
    return lines;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    a = Trim(a);
    b = Trim(b);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    return out;
}

// `after` must be `before` with exactly one of: the value of one key line
// changed (the text up to its '=' kept), one key line inserted, or a section
// header and a key line inserted; an unterminated line in front of the
// insertion may gain a line ending.
void CheckOnlyTheKeyChanged(std::string_view before, std::string_view after, std::string_view section,
                            std::string_view key) {
    const std::vector<Line> b = SplitLines(before);
    const std::vector<Line> a = SplitLines(after);
    std::size_t prefix = 0;
    while (prefix < b.size() && prefix < a.size() && b[prefix] == a[prefix]) ++prefix;
    std::size_t suffix = 0;
    while (suffix < b.size() - prefix && suffix < a.size() - prefix &&
           b[b.size() - 1 - suffix] == a[a.size() - 1 - suffix]) {
        ++suffix;
    }
    const std::vector<Line> oldLines(b.begin() + static_cast<std::ptrdiff_t>(prefix),
                                     b.end() - static_cast<std::ptrdiff_t>(suffix));
    const std::vector<Line> newLines(a.begin() + static_cast<std::ptrdiff_t>(prefix),
                                     a.end() - static_cast<std::ptrdiff_t>(suffix));
    if (oldLines.empty() && newLines.empty()) return;  // the same value again

    if (oldLines.size() == 1 && newLines.size() == 1) {
        const std::size_t equals = oldLines[0].text.find('=');
        FUZZ_CHECK(equals != std::string_view::npos);
        FUZZ_CHECK(newLines[0].text.substr(0, equals + 1) == oldLines[0].text.substr(0, equals + 1));
        FUZZ_CHECK(newLines[0].ending == oldLines[0].ending);
        return;
    }

    FUZZ_CHECK(oldLines.size() <= 1 && newLines.size() > oldLines.size());
    const std::size_t added = newLines.size() - oldLines.size();
    FUZZ_CHECK(added <= 2);
    std::size_t i = 0;
    if (oldLines.size() == 1) {
        FUZZ_CHECK(oldLines[0].ending.empty());
        FUZZ_CHECK(newLines[0].text == oldLines[0].text);
        FUZZ_CHECK(!newLines[0].ending.empty());
        i = 1;
    }
    if (added == 2) {
        FUZZ_CHECK(newLines[i].text == "[" + std::string(Trim(section)) + "]");
        FUZZ_CHECK(!newLines[i].ending.empty());
        ++i;
    }
    FUZZ_CHECK(newLines[i].text.starts_with(std::string(Trim(key)) + "="));
    FUZZ_CHECK(!newLines[i].ending.empty());
}

struct Name {
    const char* section;
    const char* key;
};

constexpr Name kProbes[] = {
    {"S", "k"}, {"SPEED", "PlaySpeed:"}, {"general", "AlwaysHint:"}, {"S", "K2"}, {"", "x"},
};
constexpr const char* kSections[] = {"S", "SPEED", "general", " Auto-Play ", ""};
constexpr const char* kKeys[] = {"k", "K2", "PlaySpeed:", "a b", "x"};
constexpr std::string_view kValues[] = {
    "1", "", " padded ", "'q'", "a=b", "v;w", "\"", "bad\nline", "nul\0inside"sv,
};
constexpr std::string_view kDefault = "\x01<default>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string& path = ScratchFile();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << input;
    }
    const IniFile ini(path);

    std::string before[std::size(kProbes)];
    for (std::size_t i = 0; i < std::size(kProbes); ++i) {
        before[i] = ini.ReadString(kProbes[i].section, kProbes[i].key, kDefault);
        FUZZ_CHECK(before[i].size() <= IniFile::kMaxValueLength);
        (void)ini.ReadInt(kProbes[i].section, kProbes[i].key, -1);
    }

    // The last byte picks what to write, so the fuzzer steers it too.
    const unsigned selector = size ? static_cast<unsigned char>(input.back()) : 0;
    const std::string_view section = kSections[selector % std::size(kSections)];
    const std::string_view key = kKeys[(selector / 5) % std::size(kKeys)];
    const std::string_view value = kValues[(selector / 25) % std::size(kValues)];
    const bool acceptable = value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;

    const bool written = ini.WriteString(section, key, value);
    const std::string after = ReadAll(path);
    if (!acceptable) {
        FUZZ_CHECK(!written);
        FUZZ_CHECK(after == input);
        return 0;
    }
    FUZZ_CHECK(written);
    CheckOnlyTheKeyChanged(input, after, section, key);

    FUZZ_CHECK(ini.ReadString(Upper(section), Upper(key), kDefault) == value);
    if (value == "1") FUZZ_CHECK(ini.ReadInt(section, key, -1) == 1);
    for (std::size_t i = 0; i < std::size(kProbes); ++i) {
        if (SameName(kProbes[i].section, section) && SameName(kProbes[i].key, key)) continue;
        FUZZ_CHECK(ini.ReadString(kProbes[i].section, kProbes[i].key, kDefault) == before[i]);
    }
    return 0;
}
