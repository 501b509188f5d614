#pragma once
// The portal's restore token: what lets a later start share the same screen
// again without asking. It is a grant, so it is kept like the settings
// (beside them, readable by the owner alone) and never written to any log.

#include <optional>
#include <string>
#include <string_view>

namespace platform::wayland {

// The token file beside the settings file `settingsPath`.
std::string RestoreTokenPathFor(std::string_view settingsPath);

// A token as the portal hands them out: 1 to 256 printable ASCII characters
// without spaces. Anything else in the file is ignored (and not sent).
bool PlausibleRestoreToken(std::string_view token);

// The stored token; nothing when there is none or it is not plausible.
std::optional<std::string> LoadRestoreToken(const std::string& path);

// Replaces the stored token atomically, owner-only. False with `error` set
// on failure (the old file stays).
bool SaveRestoreToken(const std::string& path, std::string_view token, std::string& error);

// Removes the stored token (a refused or revoked grant); true when none is left.
bool ForgetRestoreToken(const std::string& path);

}  // namespace platform::wayland
