// Arbitrary ticker files: parsing and choosing the text must neither crash nor
// produce a record that breaks the file's own rules.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "ticker/ticker_feed.h"

namespace {

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillrush;
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    const auto entries = ParseTickerFile(content);
    std::size_t lines = 0;
    const std::string_view used = content.substr(0, content.find('\0'));
    for (std::size_t i = 0; i < used.size(); ++i)
        if (used[i] != '\r' && used[i] != '\n' && (i + 1 == used.size() || used[i + 1] == '\r' || used[i + 1] == '\n'))
            ++lines;
    Check(entries.size() * 5 <= lines, "five lines a record");
    for (const auto& e : entries) {
        Check(!e.text.empty() && !e.audience.empty(), "record lines are not empty");
        Check(e.text.find_first_of("\r\n") == std::string::npos, "a text is one line");
    }
    const std::string text = BuildTickerText(entries, TickerAudienceKeys(), 0, 1700000000);
    Check(text.find_first_of("\r\n") == std::string::npos, "the strip text is one line");
    return 0;
}
