#include "settings/app_settings.h"

#include "settings/config.h"

#include <string_view>

namespace quillrush {
namespace {

constexpr std::string_view kSpeed = "SPEED";
constexpr std::string_view kGeneral = "GENERAL";
constexpr std::string_view kAutoPlay = "AUTO-PLAY";
constexpr std::string_view kSound = "SOUND";
constexpr std::string_view kDictionary = "DICTIONARY";

bool ReadFlag(const CConfig& config, std::string_view section, std::string_view key, bool defaultValue) {
    return config.ReadInt(section, key, defaultValue ? 1 : 0) != 0;
}

}  // namespace

void SetDefaultPaths(AppSettings& settings, const std::string& programDirectory) {
    settings.SoundFile = programDirectory + "/Glyphmoor.wav";
    settings.DictFile = programDirectory + "/dictionary.dat";
}

void LoadSettings(AppSettings& settings, const CConfig& config) {
    settings.PlaySpeed = config.ReadInt(kSpeed, "PlaySpeed:", 3);
    settings.AlwaysHint = ReadFlag(config, kGeneral, "AlwaysHint:", true);
    settings.MinimizeToTray = ReadFlag(config, kGeneral, "MinimizeToTray:", false);
    settings.AlwaysOnTop = ReadFlag(config, kGeneral, "AlwaysOnTop:", true);
    settings.AlwaysPlayAgain = ReadFlag(config, kAutoPlay, "AlwaysPlayAgain:", true);
    settings.PlayTime = config.ReadInt(kAutoPlay, "PlayTime:", 6);
    settings.NewGameStuck = ReadFlag(config, kAutoPlay, "NewGameStuck:", true);
    settings.StopKey = config.ReadString(kAutoPlay, "StopKey:", kDefaultStopKey);
    settings.PlaySoundOnStart2 = ReadFlag(config, kSound, "PlaySoundOnStart2:", false);
    settings.SoundFile = config.ReadString(kSound, "SoundFile:", settings.SoundFile);
    settings.DictFile = config.ReadString(kDictionary, "DictFile:", settings.DictFile);
}

bool SaveSettings(const AppSettings& settings, const CConfig& config, std::string* error) {
    // Every write is attempted even after a failure, as the profile functions
    // would; a file from scratch then gets its sections in this order.
    bool ok = true;
    const auto keep = [&](bool written, const std::string& why) {
        if (!written && ok && error != nullptr) *error = why;
        ok = ok && written;
    };
    std::string why;
    const auto writeInt = [&](std::string_view section, std::string_view key, int value) {
        keep(config.WriteInt(section, key, value, &why), why);
    };
    writeInt(kSpeed, "PlaySpeed:", settings.PlaySpeed);
    writeInt(kGeneral, "AlwaysHint:", settings.AlwaysHint ? 1 : 0);
    writeInt(kGeneral, "MinimizeToTray:", settings.MinimizeToTray ? 1 : 0);
    writeInt(kGeneral, "AlwaysOnTop:", settings.AlwaysOnTop ? 1 : 0);
    writeInt(kAutoPlay, "AlwaysPlayAgain:", settings.AlwaysPlayAgain ? 1 : 0);
    writeInt(kAutoPlay, "PlayTime:", settings.PlayTime);
    writeInt(kAutoPlay, "NewGameStuck:", settings.NewGameStuck ? 1 : 0);
    keep(config.WriteString(kAutoPlay, "StopKey:", settings.StopKey, &why), why);
    writeInt(kSound, "PlaySoundOnStart2:", settings.PlaySoundOnStart2 ? 1 : 0);
    keep(config.WriteString(kSound, "SoundFile:", settings.SoundFile, &why), why);
    keep(config.WriteString(kDictionary, "DictFile:", settings.DictFile, &why), why);
    return ok;
}

}  // namespace quillrush
