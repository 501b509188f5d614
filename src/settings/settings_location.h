#pragma once
// Where the settings file and the default dictionary live. A program whose
// folder the user can write to (a build tree, an unpacked folder) keeps them
// beside itself; an installed program, whose /usr/bin nobody but root may
// write, keeps them in the user's XDG folders so that its saves persist.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quillrush {

// The folder under the XDG base directories that holds the user's files.
inline constexpr std::string_view kUserFolderName = "Glyphmoor Labs";
// The default dictionary's file name, in whichever folder holds it.
inline constexpr std::string_view kDictionaryFileName = "dictionary.dat";
// The game-ready word list an install ships, relative to the executable's folder.
inline constexpr std::string_view kGameWordsRelativePath = "../share/quillrush/game-words.txt";

struct SettingsLocation {
    bool portable = true;
    std::string settingsPath;   // the Glyphmoor.ini to read and write
    std::string dataDirectory;  // where the default dictionary and sound file point
};

// Looks up an environment variable; nothing when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process environment (and the password database for a missing HOME).
std::optional<std::string> SystemEnvironment(std::string_view name);

// What FindSettingsLocation learns about the program's folder.
struct ProgramFolderFacts {
    bool settingsFileBeside = false;  // Glyphmoor.ini exists there
    bool writable = false;            // the user may create files there
};

// Portable when Glyphmoor.ini exists in `programDirectory`, or the user may
// write there and it is not a system folder (/usr/..., /bin, /sbin: root may
// write there, but an installed program must not litter them). Otherwise
// $XDG_CONFIG_HOME/Glyphmoor Labs/Glyphmoor.ini and $XDG_DATA_HOME/Glyphmoor
// Labs (relative or empty XDG values are ignored, as the XDG rules say; the
// defaults are ~/.config and ~/.local/share). With no home folder to be found
// it stays portable.
SettingsLocation ChooseSettingsLocation(const std::string& programDirectory, const ProgramFolderFacts& facts,
                                        const EnvironmentLookup& environment);

// ChooseSettingsLocation with the facts read from the file system.
SettingsLocation FindSettingsLocation(const std::string& programDirectory,
                                      const EnvironmentLookup& environment = SystemEnvironment);

// Creates the folders the location's files go in (owner-only, as XDG asks for
// folders it creates). False with `error` set when one cannot be made.
bool PrepareSettingsLocation(const SettingsLocation& location, std::string& error);

enum class DictionaryCopy {
    AlreadyThere,  // the target exists: it is never replaced
    Copied,
    NoSource,      // no game-ready list to copy from
    Failed,        // `error` says why; nothing is left half-written
};

// Makes `target` a copy of `source` when `target` does not exist yet.
DictionaryCopy CopyDictionaryIfMissing(const std::string& target, const std::string& source, std::string& error);

}  // namespace quillrush
