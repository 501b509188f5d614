#include "ticker/ticker_feed.h"

#include <gtest/gtest.h>

#include <tuple>

namespace quillrush {
namespace {

std::tm Tm(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    return t;
}

struct DateCase {
    const char* line;
    bool parsed;
    int year, month, day, hour, minute;
};

TEST(ParseTickerDate, ReadsTheFields) {
    const DateCase cases[] = {
        {"1/1/2000 1:00 AM", true, 2000, 1, 1, 1, 0},
        {"12/31/2099 11:59 PM", true, 2099, 12, 31, 23, 59},
        {"3/15/2019-14:30", true, 2019, 3, 15, 14, 30},  // no space: the dash separates
        {"3/15/2019   -  9:05", true, 2019, 3, 15, 9, 5},
        {"6/1/2020 3:15 PM", true, 2020, 6, 1, 15, 15},
        {"6/1/2020 12:30 PM", true, 2020, 6, 1, 24, 30},  // carried into the next day later
        {"6/1/2020 3:15 pm", true, 2020, 6, 1, 3, 15},    // only a capital PM counts
        {"3/15/2019T14:30", false, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        std::tm t{};
        ASSERT_EQ(ParseTickerDate(c.line, t), c.parsed) << c.line;
        if (!c.parsed) continue;
        EXPECT_EQ(t.tm_year, c.year - 1900) << c.line;
        EXPECT_EQ(t.tm_mon, c.month - 1) << c.line;
        EXPECT_EQ(t.tm_mday, c.day) << c.line;
        EXPECT_EQ(t.tm_hour, c.hour) << c.line;
        EXPECT_EQ(t.tm_min, c.minute) << c.line;
        EXPECT_EQ(t.tm_sec, 0) << c.line;
    }
}

const char* const kRecord = "1/1/2000 1:00 AM\n12/31/2099 11:59 PM\n60\nALL\nHello players\n";

struct FileCase {
    const char* name;
    std::string content;
    std::vector<std::string> texts;  // records parsed, in order
    std::vector<int> seconds;
};

class ParseTickerFileCases : public ::testing::TestWithParam<FileCase> {};

TEST_P(ParseTickerFileCases, Records) {
    const auto entries = ParseTickerFile(GetParam().content);
    std::vector<std::string> texts;
    std::vector<int> seconds;
    for (const auto& e : entries) {
        texts.push_back(e.text);
        seconds.push_back(e.seconds);
    }
    EXPECT_EQ(texts, GetParam().texts);
    EXPECT_EQ(seconds, GetParam().seconds);
}

using namespace std::string_literals;
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseTickerFileCases,
    ::testing::Values(
        FileCase{"FiveLines", kRecord, {"Hello players"}, {60}},
        FileCase{"CrLf", "1/1/2000 1:00 AM\r\n12/31/2099 11:59 PM\r\n60\r\nALL\r\nHi\r\n", {"Hi"}, {60}},
        FileCase{"CrOnly", "1/1/2000 1:00 AM\r12/31/2099 11:59 PM\r60\rALL\rHi", {"Hi"}, {60}},
        FileCase{"BlankLinesInsideAndBetween",
                 "\n\n1/1/2000 1:00 AM\n\n12/31/2099 11:59 PM\r\n\r\n60\nALL\n\nA\n\n\n1/1/2000 1:00 AM\n"
                 "1/1/2000 2:00 AM\n  -7x\nALL\nB\n",
                 {"A", "B"}, {60, -7}},
        FileCase{"MalformedSecondsReadZero", "1/1/2000 1:00 AM\n12/31/2099 11:59 PM\nsixty\nALL\nX\n", {"X"}, {0}},
        FileCase{"IncompleteRecordIgnored", "1/1/2000 1:00 AM\n12/31/2099 11:59 PM\n60\nALL\n", {}, {}},
        FileCase{"DateWithoutSpaceOrDashStops",
                 std::string(kRecord) + "1/1/2000T1:00\n12/31/2099 11:59 PM\n60\nALL\nlost\n" + kRecord,
                 {"Hello players"}, {60}},
        FileCase{"StopsAtZeroByte", std::string(kRecord) + "\0"s + kRecord, {"Hello players"}, {60}},
        FileCase{"Empty", "", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BuildTickerText, ChoosesCurrentEntriesForOurAudience) {
    const std::time_t now = [] {
        std::tm t = Tm(2026, 6, 15, 12, 0);
        t.tm_isdst = -1;
        return std::mktime(&t);
    }();
    auto entry = [](std::tm start, std::tm end, int seconds, const char* audience, const char* text) {
        return TickerEntry{start, end, seconds, audience, text};
    };
    const std::tm past = Tm(2000, 1, 1, 1, 0);
    const std::tm future = Tm(2099, 12, 31, 23, 59);
    const std::vector<TickerEntry> entries{
        entry(past, future, 60, "ALL", "first"),
        entry(past, future, 60, "all", "small letters"),
        entry(past, future, 60, "LUMO", "second"),
        entry(past, Tm(2020, 1, 1, 0, 0), 60, "ALL", "ended"),
        entry(Tm(2090, 1, 1, 0, 0), future, 60, "ALL", "not yet"),
        entry(past, future, 0, "ALL", "no seconds"),
        entry(past, future, 5, "WORD", "short"),
    };
    const auto keys = TickerAudienceKeys();
    EXPECT_EQ(BuildTickerText(entries, keys, 0, now), "first ... second ... short");
    EXPECT_EQ(BuildTickerText(entries, keys, 4, now), "first ... second ... short");
    EXPECT_EQ(BuildTickerText(entries, keys, 5, now), "first ... second");
    EXPECT_EQ(BuildTickerText(entries, keys, 59, now), "first ... second");
    EXPECT_EQ(BuildTickerText(entries, keys, 60, now), "");
}

TEST(BuildTickerText, OutOfRangeFieldsCarryIntoTheNextUnit) {
    // 12:30 PM reads as hour 24: half past midnight of the next day.
    std::tm start{};
    ASSERT_TRUE(ParseTickerDate("6/1/2020 12:30 PM", start));
    const TickerEntry entry{start, Tm(2099, 1, 1, 0, 0), 10, "ALL", "news"};
    auto at = [](int day, int hour, int minute) {
        std::tm t = Tm(2020, 6, day, hour, minute);
        return std::mktime(&t);
    };
    EXPECT_EQ(BuildTickerText({entry}, {"ALL"}, 0, at(1, 23, 59)), "");
    EXPECT_EQ(BuildTickerText({entry}, {"ALL"}, 0, at(2, 0, 30)), "news");
}

// A parsed file carries its entries' times already worked out, and the text
// chosen from them is the same as from entries whose times are worked out at
// each rebuild.
TEST(BuildTickerText, ParsedEntriesCarryTheirTimes) {
    const std::string file =
        "6/1/2020 12:30 PM\n1/1/2099 1:00\n10\nALL\nnews\n"
        "1/1/2000 1:00\n6/1/2020 11:00 PM\n10\nALL\nold\n";
    const std::vector<TickerEntry> parsed = ParseTickerFile(file);
    ASSERT_EQ(parsed.size(), 2u);
    std::vector<TickerEntry> plain = parsed;
    for (TickerEntry& entry : plain) {
        ASSERT_TRUE(entry.from.has_value());
        ASSERT_TRUE(entry.until.has_value());
        std::tm start = entry.start;
        std::tm end = entry.end;
        EXPECT_EQ(*entry.from, std::mktime(&start));
        EXPECT_EQ(*entry.until, std::mktime(&end));
        entry.from.reset();
        entry.until.reset();
    }
    for (const auto& [day, hour, minute] : {std::tuple{1, 22, 0}, std::tuple{1, 23, 59}, std::tuple{2, 0, 30}}) {
        std::tm t = Tm(2020, 6, day, hour, minute);
        const std::time_t now = std::mktime(&t);
        EXPECT_EQ(BuildTickerText(parsed, {"ALL"}, 0, now), BuildTickerText(plain, {"ALL"}, 0, now)) << day << " " << hour;
    }
    std::tm t = Tm(2020, 6, 2, 0, 30);
    EXPECT_EQ(BuildTickerText(parsed, {"ALL"}, 0, std::mktime(&t)), "news");
    t = Tm(2020, 6, 1, 22, 0);
    EXPECT_EQ(BuildTickerText(parsed, {"ALL"}, 0, std::mktime(&t)), "old");
}

}  // namespace
}  // namespace quillrush
