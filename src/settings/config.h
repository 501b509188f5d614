#pragma once
// Access to the settings file that lies beside the executable.

#include "settings/ini_file.h"

#include <string>
#include <string_view>

namespace quillrush {

// The settings file's name; the file is looked for in ProgramDirectory().
inline constexpr std::string_view kSettingsFileName = "Glyphmoor.ini";

// The directory of the running executable, without a trailing slash ("" for
// the root directory), whatever the current directory is. "." if the system
// cannot tell.
std::string ProgramDirectory();

// The settings file accessor. Created on the stack for each load or save; it
// keeps no file open, so a copy costs no more than its path.
class CConfig {
public:
    // The file "Glyphmoor.ini" in ProgramDirectory().
    CConfig();
    // Any other file, for tests and tools.
    explicit CConfig(std::string iniPath);
    virtual ~CConfig() = default;

    CConfig(const CConfig&) = default;
    CConfig& operator=(const CConfig&) = default;
    CConfig(CConfig&&) = default;
    CConfig& operator=(CConfig&&) = default;

    const std::string& Path() const { return file_.Path(); }

    int ReadInt(std::string_view section, std::string_view key, int defaultValue) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // False when nothing was written; `error`, when given, then says why.
    bool WriteInt(std::string_view section, std::string_view key, int value, std::string* error = nullptr) const;
    bool WriteString(std::string_view section, std::string_view key, std::string_view value,
                     std::string* error = nullptr) const;

private:
    IniFile file_;
};

}  // namespace quillrush
