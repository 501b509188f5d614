#pragma once
// Reading and writing of one INI file with the behaviour of the Windows
// profile functions, so that the file stays interchangeable with the Windows
// build of the program.

#include <cstddef>
#include <string>
#include <string_view>

namespace quillrush {

// Every call reads the file afresh and every write replaces it as a whole
// (atomically); the object holds nothing but the path, which is why the write
// operations are const as well.
//
// Reading: section and key names match without regard to ASCII case; in
// duplicate sections or duplicate keys the first one wins. A key name is the
// text before the first '=', trimmed. Values are trimmed and lose one pair of
// enclosing quotes ('...' or "..."). A missing file, section or key gives the
// default.
//
// Writing: creates the file, the section or the key as needed and replaces an
// existing value in place; every other byte of the file stays as it was.
// Added lines end in CR LF when the file's first line does or when the file
// has no line ending yet, in LF otherwise. A value that trimming or quote
// removal would change is stored in double quotes so that it reads back.
// Returns false when nothing was written: a name or value that would not read
// back as written (line breaks, NUL, '=' in a key, ']' in a section), an
// existing file that cannot be read, or a failed replacement.
class IniFile {
public:
    // The most characters a read returns: the buffer size the Windows build
    // reads values with.
    static constexpr std::size_t kMaxValueLength = 32767;

    explicit IniFile(std::string path);

    const std::string& Path() const { return path_; }

    // The value's leading decimal integer with an optional sign after
    // trimming; 0 when it does not start with one; saturated to the int range.
    int ReadInt(std::string_view section, std::string_view key, int defaultValue) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;

    // `error`, when given, says why nothing was written.
    bool WriteInt(std::string_view section, std::string_view key, int value, std::string* error = nullptr) const;
    bool WriteString(std::string_view section, std::string_view key, std::string_view value,
                     std::string* error = nullptr) const;

private:
    std::string path_;
};

}  // namespace quillrush
