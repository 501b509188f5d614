#pragma once
// Tells the sibling program Tessary which dictionary file to use, through
// its system-wide settings: the registry value "DictPath" under
// HKEY_LOCAL_MACHINE\software\Glyphmoor Labs\Tessary on Windows, the
// "DictPath" key of the INI file where Qt keeps Tessary's system-scope
// settings elsewhere. Only a store that already exists is written to; it is
// never created, so a machine without Tessary is left alone.

#include <string>

namespace quillrush {

// "/etc/xdg/Glyphmoor Labs/Tessary.conf" (unused on Windows).
std::string DefaultSharedDictionaryConfig();

// Records `dictFile`. `configFile` is the INI file to use outside Windows.
// False when nothing was written (no such store, no permission, a value the
// store cannot hold); callers ignore failures.
bool RecordSharedDictionaryPath(const std::string& dictFile, const std::string& configFile);

}  // namespace quillrush
