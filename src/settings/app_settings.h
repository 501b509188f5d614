#pragma once
// The user settings and their load from and save to the settings file.

#include <string>

namespace quillrush {

class CConfig;

// The stop key's chord when the settings file names none. Three modifiers:
// no browser and not the game binds Ctrl+Alt+Shift with a letter, while
// desktops take Ctrl+Alt+letter and Super chords for themselves. It only
// ever stops auto-play, so a clash could at worst stop it.
inline constexpr const char* kDefaultStopKey = "Ctrl+Alt+Shift+S";

// Field names are the settings file's key names without their colon. The
// in-class values are the ones a missing key gives; the two paths depend on
// the program directory and are filled by SetDefaultPaths.
struct AppSettings {
    int PlaySpeed = 3;             // [SPEED] 1 (fastest) to 10 as the options slider sets it
    bool AlwaysHint = true;        // [GENERAL]
    bool MinimizeToTray = false;   // [GENERAL]
    bool AlwaysOnTop = true;       // [GENERAL]
    bool AlwaysPlayAgain = true;   // [AUTO-PLAY]
    int PlayTime = 6;              // [AUTO-PLAY] index into 1, 2, 4, 8, 16, 24 hours; 6 = no limit
    bool NewGameStuck = true;      // [AUTO-PLAY]
    bool PlaySoundOnStart2 = false;  // [SOUND]
    std::string SoundFile;         // [SOUND]
    std::string DictFile;          // [DICTIONARY]
    // [AUTO-PLAY] the chord that stops auto-play from anywhere, in Qt's
    // portable key-sequence text; empty: no such key. Kept as text here:
    // the platform layer turns it into a key.
    std::string StopKey = kDefaultStopKey;

    bool operator==(const AppSettings&) const = default;
};

// Sets SoundFile and DictFile to their files in `programDirectory`.
void SetDefaultPaths(AppSettings& settings, const std::string& programDirectory);

// Reads every setting. A missing key gives its default; for the two paths
// the default is the value they hold on entry. Integers are taken as read,
// flags are on for any value but 0. Never creates the file.
void LoadSettings(AppSettings& settings, const CConfig& config);

// Writes every setting in the order LoadSettings reads them, flags as "1"
// or "0". Returns false if any write failed (the others are still made);
// `error`, when given, then says why the first one failed.
bool SaveSettings(const AppSettings& settings, const CConfig& config, std::string* error = nullptr);

}  // namespace quillrush
