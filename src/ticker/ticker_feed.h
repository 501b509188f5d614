#pragma once
// The news ticker's file: records of five non-empty lines (start, end, seconds
// to show, audience, text), and the choice of the text to show at a moment.

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillrush {

struct TickerEntry {
    std::tm start{};    // first moment the entry may show (local calendar time, not normalised)
    std::tm end{};      // last moment it may show
    int seconds = 0;    // one-second rebuilds after the strip appears during which it shows
    std::string audience;
    std::string text;
    // `start` and `end` as calendar times, worked out once by ParseTickerFile
    // (on the download thread) so that the once-a-second rebuild stays cheap
    // for a file of many entries. An entry made otherwise leaves them unset,
    // and BuildTickerText works them out each time.
    std::optional<std::time_t> from{};
    std::optional<std::time_t> until{};
};

// The failure texts the ticker leaves behind, word for word.
namespace ticker_error {
inline constexpr std::string_view kDownload = "Failed to download ticker file";
inline constexpr std::string_view kOpen = "Failed to open ticker file";
inline constexpr std::string_view kEmpty = "Ticker file is empty";
inline constexpr std::string_view kNoStatusControl = "Wrong resource ID or window handle";
inline constexpr std::string_view kNoStatusSize = "Failed to get size of the status bar";
inline constexpr std::string_view kNoWindow = "Failed to create ticker window";
}  // namespace ticker_error

// Reads a date line ("3/15/2019 2:30 PM", "3/15/2019-14:30"). False when the
// line has neither a space nor a dash, which ends the parsing of the file.
// Numbers that cannot be read are taken as 0.
bool ParseTickerDate(std::string_view line, std::tm& out);

// The complete records of `content` (read up to its first zero byte), in file
// order. Lines end at any run of CR and LF; empty lines do not count.
std::vector<TickerEntry> ParseTickerFile(std::string_view content);

// The text to show at `now` after `elapsed` one-second rebuilds: the texts of
// every entry for one of `audienceKeys` whose time span holds `now` and whose
// seconds exceed `elapsed`, joined by " ... ". Empty when none qualifies.
std::string BuildTickerText(const std::vector<TickerEntry>& entries, const std::vector<std::string>& audienceKeys,
                            int elapsed, std::time_t now);

// The audiences this program shows, in order.
std::vector<std::string> TickerAudienceKeys();

}  // namespace quillrush
