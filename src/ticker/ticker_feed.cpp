#include "ticker/ticker_feed.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

namespace quillrush {
namespace {

// "%d" as the C library reads it: blanks, an optional sign, digits; 0 when there are none.
int LeadingInt(std::string_view s, std::size_t& pos) {
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t' || s[pos] == '\n' || s[pos] == '\r' ||
                              s[pos] == '\v' || s[pos] == '\f'))
        ++pos;
    bool negative = false;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) negative = s[pos++] == '-';
    long long value = 0;
    bool digits = false;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
        digits = true;
        value = std::min<long long>(value * 10 + (s[pos++] - '0'), static_cast<long long>(INT_MAX) + 1);
    }
    if (!digits) return 0;
    if (negative) value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Reads "a<sep>b<sep>c..." into `values` the way sscanf does: it stops at the
// first field that is missing, leaving the rest at 0.
void ReadSeparated(std::string_view s, char separator, int* values, int count) {
    std::size_t pos = 0;
    for (int i = 0; i < count; ++i) {
        std::size_t start = pos;
        // A field must hold digits for sscanf to convert it.
        std::size_t probe = start;
        while (probe < s.size() && (s[probe] == ' ' || s[probe] == '\t')) ++probe;
        if (probe < s.size() && (s[probe] == '+' || s[probe] == '-')) ++probe;
        if (probe >= s.size() || s[probe] < '0' || s[probe] > '9') return;
        values[i] = LeadingInt(s, start);
        pos = start;
        if (i + 1 < count) {
            if (pos >= s.size() || s[pos] != separator) return;
            ++pos;
        }
    }
}

}  // namespace

bool ParseTickerDate(std::string_view line, std::tm& out) {
    int date[3] = {0, 0, 0};  // month, day, year
    ReadSeparated(line, '/', date, 3);

    std::size_t at = line.find(' ');
    if (at == std::string_view::npos) at = line.find('-');
    if (at == std::string_view::npos) return false;
    while (at < line.size() && (line[at] == ' ' || line[at] == '-')) ++at;

    int time[2] = {0, 0};  // hour, minute
    ReadSeparated(line.substr(at), ':', time, 2);
    const std::size_t m = line.find('M', at);
    if (m != std::string_view::npos && m > 0 && line[m - 1] == 'P') time[0] += 12;

    out = std::tm{};
    out.tm_sec = 0;
    out.tm_min = time[1];
    out.tm_hour = time[0];
    out.tm_mday = date[1];
    out.tm_mon = date[0] - 1;
    out.tm_year = date[2] - 1900;
    out.tm_isdst = 0;
    return true;
}

std::vector<TickerEntry> ParseTickerFile(std::string_view content) {
    content = content.substr(0, content.find('\0'));
    std::vector<TickerEntry> entries;
    TickerEntry record;
    int lineCounter = 0;
    std::size_t pos = 0;
    while (pos < content.size()) {
        const std::size_t end = std::min(content.find_first_of("\r\n", pos), content.size());
        const std::string_view line = content.substr(pos, end - pos);
        pos = end + 1;
        if (line.empty()) continue;
        switch (++lineCounter) {
            case 1:
                if (!ParseTickerDate(line, record.start)) return entries;
                break;
            case 2:
                if (!ParseTickerDate(line, record.end)) return entries;
                break;
            case 3: {
                std::size_t at = 0;
                record.seconds = LeadingInt(line, at);
                break;
            }
            case 4:
                record.audience = std::string(line);
                break;
            default: {
                record.text = std::string(line);
                // mktime carries out-of-range fields into the next unit (hour 24 is the next day).
                std::tm start = record.start;
                std::tm end = record.end;
                record.from = std::mktime(&start);
                record.until = std::mktime(&end);
                entries.push_back(record);
                lineCounter = 0;
                break;
            }
        }
    }
    return entries;
}

std::string BuildTickerText(const std::vector<TickerEntry>& entries, const std::vector<std::string>& audienceKeys,
                            int elapsed, std::time_t now) {
    std::string text;
    for (const TickerEntry& entry : entries) {
        if (std::find(audienceKeys.begin(), audienceKeys.end(), entry.audience) == audienceKeys.end()) continue;
        std::tm start = entry.start;
        std::tm end = entry.end;
        const std::time_t from = entry.from ? *entry.from : std::mktime(&start);
        const std::time_t until = entry.until ? *entry.until : std::mktime(&end);
        if (now < from || until < now || elapsed >= entry.seconds) continue;
        if (!text.empty()) text += " ... ";
        text += entry.text;
    }
    return text;
}

std::vector<std::string> TickerAudienceKeys() { return {"ALL", "RUNEBLITZ", "WORD", "LUMO"}; }

}  // namespace quillrush
