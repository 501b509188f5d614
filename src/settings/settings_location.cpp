#include "settings/settings_location.h"

#include "common/atomic_file.h"
#include "settings/config.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quillrush {
namespace {

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// An XDG base directory: the variable when it holds an absolute path, else
// the default under the home folder.
std::optional<std::string> BaseDirectory(const EnvironmentLookup& environment, std::string_view variable,
                                         std::string_view homeDefault) {
    if (const auto value = environment(variable); value && !value->empty() && value->front() == '/') return value;
    const auto home = environment("HOME");
    if (!home || home->empty() || home->front() != '/') return std::nullopt;
    std::string base = *home;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/" + std::string(homeDefault);
}

bool MakeDirectory(const std::string& path, std::string& error) {
    if (::mkdir(path.c_str(), 0700) == 0) return true;
    if (errno == EEXIST) {
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
        error = path + " exists and is not a folder";
        return false;
    }
    error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
}

// mkdir -p for the folder `path`.
bool MakeDirectories(const std::string& path, std::string& error) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        if (!MakeDirectory(path.substr(0, slash), error)) return false;
    }
    return MakeDirectory(path, error);
}

bool IsSystemFolder(const std::string& folder) {
    return folder.empty() || folder == "/bin" || folder == "/sbin" || folder == "/usr" || folder.starts_with("/usr/");
}

std::string Parent(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::optional<std::string> SystemEnvironment(std::string_view name) {
    const std::string key(name);
    if (const char* value = std::getenv(key.c_str())) return std::string(value);
    if (key != "HOME") return std::nullopt;
    // A session without HOME (some service launchers): ask the password database.
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return std::string(found->pw_dir);
    return std::nullopt;
}

SettingsLocation ChooseSettingsLocation(const std::string& programDirectory, const ProgramFolderFacts& facts,
                                        const EnvironmentLookup& environment) {
    SettingsLocation portable{true, programDirectory + "/" + std::string(kSettingsFileName), programDirectory};
    if (facts.settingsFileBeside) return portable;
    if (facts.writable && !IsSystemFolder(programDirectory)) return portable;

    const auto config = BaseDirectory(environment, "XDG_CONFIG_HOME", ".config");
    const auto data = BaseDirectory(environment, "XDG_DATA_HOME", ".local/share");
    if (!config || !data) return portable;
    const std::string user(kUserFolderName);
    return {false, *config + "/" + user + "/" + std::string(kSettingsFileName), *data + "/" + user};
}

SettingsLocation FindSettingsLocation(const std::string& programDirectory, const EnvironmentLookup& environment) {
    const std::string folder = programDirectory.empty() ? "/" : programDirectory;
    ProgramFolderFacts facts;
    facts.settingsFileBeside = Exists(programDirectory + "/" + std::string(kSettingsFileName));
    facts.writable = ::access(folder.c_str(), W_OK) == 0;
    return ChooseSettingsLocation(programDirectory, facts, environment);
}

bool PrepareSettingsLocation(const SettingsLocation& location, std::string& error) {
    if (location.portable) return true;
    return MakeDirectories(Parent(location.settingsPath), error) && MakeDirectories(location.dataDirectory, error);
}

DictionaryCopy CopyDictionaryIfMissing(const std::string& target, const std::string& source, std::string& error) {
    if (Exists(target)) return DictionaryCopy::AlreadyThere;
    struct stat info {};
    if (::stat(source.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return DictionaryCopy::NoSource;
    std::ifstream in(source, std::ios::binary);
    if (!in) return DictionaryCopy::NoSource;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot read " + source;
        return DictionaryCopy::Failed;
    }
    return WriteFileAtomically(target, bytes, error) ? DictionaryCopy::Copied : DictionaryCopy::Failed;
}

}  // namespace quillrush
