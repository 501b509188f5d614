#include "settings/config.h"

#include <unistd.h>
#include <utility>

namespace quillrush {

std::string ProgramDirectory() {
    // /proc/self/exe names the executable itself, independent of argv[0] and
    // of the current directory. readlink does not say whether it truncated,
    // so grow the buffer until the result fits with room to spare.
    std::string path(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
        if (n < 0) return ".";
        if (static_cast<std::size_t>(n) < path.size()) {
            path.resize(static_cast<std::size_t>(n));
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    path.resize(slash);
    return path;
}

CConfig::CConfig() : file_(ProgramDirectory() + "/" + std::string(kSettingsFileName)) {}

CConfig::CConfig(std::string iniPath) : file_(std::move(iniPath)) {}

int CConfig::ReadInt(std::string_view section, std::string_view key, int defaultValue) const {
    return file_.ReadInt(section, key, defaultValue);
}

std::string CConfig::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    return file_.ReadString(section, key, defaultValue);
}

bool CConfig::WriteInt(std::string_view section, std::string_view key, int value, std::string* error) const {
    return file_.WriteInt(section, key, value, error);
}

bool CConfig::WriteString(std::string_view section, std::string_view key, std::string_view value,
                          std::string* error) const {
    return file_.WriteString(section, key, value, error);
}

}  // namespace quillrush
