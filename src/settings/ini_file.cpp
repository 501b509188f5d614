#include "settings/ini_file.h"

#include "common/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quillrush {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// Files written from scratch follow the Windows INI convention: the same file
// is read by the Windows build.
constexpr std::string_view kDefaultLineEnding = "\r\n";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

// Windows hands out a value enclosed in a matching pair of quotes without them.
std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && IsQuote(value.front()) && value.front() == value.back()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// The inverse of trimming and Unquote: a value that either would change is
// stored in double quotes, so that every accepted value reads back as written.
std::string EncodeValue(std::string_view value) {
    const bool needsQuotes =
        !value.empty() &&
        (IsBlank(value.front()) || IsBlank(value.back()) ||
         (value.size() >= 2 && IsQuote(value.front()) && value.front() == value.back()));
    if (!needsQuotes) return std::string(value);
    std::string quoted;
    quoted.reserve(value.size() + 2);
    quoted += '"';
    quoted += value;
    quoted += '"';
    return quoted;
}

int ParseInt(std::string_view text) {
    text = Trim(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulates up to one past INT_MAX's magnitude, enough to hold INT_MIN.
    constexpr std::int64_t kLimit = std::int64_t{INT_MAX} + 1;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > kLimit) magnitude = kLimit;
    }
    if (negative) return static_cast<int>(-magnitude);
    return magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
}

enum class ReadResult { kOk, kMissing, kFailed };

// `error`, when given, says why a read failed.
ReadResult ReadWholeFile(const std::string& path, std::string& contents, std::string* error = nullptr) {
    contents.clear();
    // O_NONBLOCK: a FIFO in the file's place must not hang the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::kMissing;
        if (error) *error = "cannot read " + path + ": " + std::strerror(errno);
        return ReadResult::kFailed;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (error) *error = path + " is not a regular file";
        return ReadResult::kFailed;
    }
    if (st.st_size > 0) {
        contents.reserve(static_cast<std::size_t>(st.st_size));
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            if (error) *error = "cannot read " + path + ": " + std::strerror(errno);
            ::close(fd);
            return ReadResult::kFailed;
        }
        contents.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadResult::kOk;
}

struct Line {
    std::size_t begin = 0;    // offset of `text` in the file
    std::string_view text;    // without the line ending (and without a leading BOM)
    std::string_view ending;  // "\r\n", "\n", "\r", or empty for an unterminated last line
};

class LineReader {
public:
    explicit LineReader(std::string_view data) : data_(data) {
        if (data_.starts_with(kUtf8Bom)) pos_ = kUtf8Bom.size();
    }

    bool Next(Line& line) {
        if (pos_ >= data_.size()) return false;
        std::size_t end = data_.find_first_of("\r\n", pos_);
        if (end == std::string_view::npos) end = data_.size();
        std::size_t endingSize = 0;
        if (end < data_.size()) {
            endingSize = (data_[end] == '\r' && end + 1 < data_.size() && data_[end + 1] == '\n') ? 2 : 1;
        }
        line.begin = pos_;
        line.text = data_.substr(pos_, end - pos_);
        line.ending = data_.substr(end, endingSize);
        pos_ = end + endingSize;
        return true;
    }

private:
    std::string_view data_;
    std::size_t pos_ = 0;
};

enum class LineKind { kOther, kSection, kKey };

struct Entry {
    LineKind kind = LineKind::kOther;
    std::string_view name;       // section or key name, trimmed
    std::size_t valueBegin = 0;  // key lines: offset in the line text where the value starts
};

Entry Classify(std::string_view text) {
    const std::string_view trimmed = Trim(text);
    if (trimmed.empty()) return {};
    if (trimmed.front() == '[') {
        const std::size_t close = trimmed.find(']');
        if (close == std::string_view::npos) return {};
        return {LineKind::kSection, Trim(trimmed.substr(1, close - 1)), 0};
    }
    if (trimmed.front() == ';' || trimmed.front() == '#') return {};
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return {};
    const std::string_view name = Trim(text.substr(0, equals));
    if (name.empty()) return {};
    std::size_t valueBegin = equals + 1;
    while (valueBegin < text.size() && IsBlank(text[valueBegin])) ++valueBegin;
    return {LineKind::kKey, name, valueBegin};
}

std::string_view ValueOf(const Line& line, const Entry& entry) {
    return Unquote(Trim(line.text.substr(entry.valueBegin)));
}

// Where a key is, or where it would go. Only the first section of the name
// counts, and in it only the first line of the key.
struct Location {
    bool sectionFound = false;
    bool keyFound = false;
    Line keyLine;
    Entry keyEntry;
    // Offset just past the line that a new key (or a new section) follows.
    std::size_t insertAt = 0;
    // That line is the file's unterminated last line and needs an ending first.
    bool insertNeedsEnding = false;
    std::string_view firstEnding;
};

Location Locate(std::string_view data, std::string_view section, std::string_view key) {
    Location where;
    LineReader reader(data);
    Line line;
    bool inSection = false;
    bool sawLine = false;
    bool lastLineTerminated = true;
    while (reader.Next(line)) {
        if (!sawLine) where.firstEnding = line.ending;
        sawLine = true;
        lastLineTerminated = !line.ending.empty();
        const Entry entry = Classify(line.text);
        if (entry.kind == LineKind::kSection) {
            if (inSection) return where;  // the end of the section that counts
            if (EqualsIgnoringAsciiCase(entry.name, section)) {
                where.sectionFound = true;
                inSection = true;
                where.insertAt = line.begin + line.text.size() + line.ending.size();
                where.insertNeedsEnding = line.ending.empty();
            }
        } else if (entry.kind == LineKind::kKey && inSection) {
            if (EqualsIgnoringAsciiCase(entry.name, key)) {
                where.keyFound = true;
                where.keyLine = line;
                where.keyEntry = entry;
                return where;
            }
            where.insertAt = line.begin + line.text.size() + line.ending.size();
            where.insertNeedsEnding = line.ending.empty();
        }
    }
    if (!where.sectionFound) {
        where.insertAt = data.size();
        where.insertNeedsEnding = sawLine && !lastLineTerminated;
    }
    return where;
}

bool ContainsLineBreakOrNul(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// A key name must parse back as the same key: not a section header, comment or
// empty name, and no '=' (the name ends at the first one).
bool IsWritableKey(std::string_view key) {
    return !key.empty() && !ContainsLineBreakOrNul(key) && key.find('=') == std::string_view::npos &&
           key.front() != '[' && key.front() != ';' && key.front() != '#';
}

bool IsWritableSection(std::string_view section) {
    return !ContainsLineBreakOrNul(section) && section.find(']') == std::string_view::npos;
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    std::string_view result = defaultValue;
    std::string data;
    if (ReadWholeFile(path_, data) == ReadResult::kOk) {
        const Location where = Locate(data, Trim(section), Trim(key));
        if (where.keyFound) result = ValueOf(where.keyLine, where.keyEntry);
    }
    return std::string(result.substr(0, kMaxValueLength));
}

int IniFile::ReadInt(std::string_view section, std::string_view key, int defaultValue) const {
    std::string data;
    if (ReadWholeFile(path_, data) != ReadResult::kOk) return defaultValue;
    const Location where = Locate(data, Trim(section), Trim(key));
    if (!where.keyFound) return defaultValue;
    return ParseInt(ValueOf(where.keyLine, where.keyEntry));
}

bool IniFile::WriteInt(std::string_view section, std::string_view key, int value, std::string* error) const {
    return WriteString(section, key, std::to_string(value), error);
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value,
                          std::string* error) const {
    std::string ignored;
    std::string& why = error != nullptr ? *error : ignored;
    section = Trim(section);
    key = Trim(key);
    if (!IsWritableSection(section) || !IsWritableKey(key) || ContainsLineBreakOrNul(value)) {
        why = "cannot store " + std::string(key) + " in " + path_ + ": the value would not read back";
        return false;
    }

    std::string data;
    // An existing file that cannot be read must not be replaced by a fresh one.
    if (ReadWholeFile(path_, data, &why) == ReadResult::kFailed) return false;

    const Location where = Locate(data, section, key);
    const std::string encoded = EncodeValue(value);
    const std::string_view view(data);
    std::string out;
    out.reserve(data.size() + section.size() + key.size() + encoded.size() + 8);

    if (where.keyFound) {
        // Keep the line up to where its value starts (indent, the key as
        // written, spacing around '=') and its ending.
        const std::size_t valueBegin = where.keyLine.begin + where.keyEntry.valueBegin;
        const std::size_t lineEnd = where.keyLine.begin + where.keyLine.text.size();
        out.append(view.substr(0, valueBegin));
        out.append(encoded);
        out.append(view.substr(lineEnd));
    } else {
        // New lines follow the file's first line ending. A lone CR is not
        // copied: before an empty LF-ended line it would merge into CR LF and
        // swallow that line.
        const std::string_view newline = where.firstEnding.empty() || where.firstEnding == "\r\n"
                                             ? kDefaultLineEnding
                                             : std::string_view("\n");
        out.append(view.substr(0, where.insertAt));
        if (where.insertNeedsEnding) out.append(newline);
        if (!where.sectionFound) {
            out.append("[").append(section).append("]").append(newline);
        }
        out.append(key).append("=").append(encoded).append(newline);
        out.append(view.substr(where.insertAt));
    }

    return WriteFileAtomically(path_, out, why);
}

}  // namespace quillrush
