#include "editor/shared_dictionary_path.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>

#include "settings/ini_file.h"
#endif

namespace quillrush {

std::string DefaultSharedDictionaryConfig() { return "/etc/xdg/Glyphmoor Labs/Tessary.conf"; }

#ifdef _WIN32

bool RecordSharedDictionaryPath(const std::string& dictFile, const std::string& /*configFile*/) {
    HKEY key = nullptr;
    // Opening, never creating: the key exists only where Tessary is installed.
    // Setting one value needs no more than the right to set values.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\Glyphmoor Labs\\Tessary", 0, KEY_SET_VALUE, &key) !=
        ERROR_SUCCESS)
        return false;
    const LONG result = RegSetValueExA(key, "DictPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(dictFile.c_str()),
                                       static_cast<DWORD>(dictFile.size() + 1));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

#else

bool RecordSharedDictionaryPath(const std::string& dictFile, const std::string& configFile) {
    struct stat st{};
    if (configFile.empty() || ::stat(configFile.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // Qt keeps a top-level key of an INI settings file in [General].
    return IniFile(configFile).WriteString("General", "DictPath", dictFile);
}

#endif

}  // namespace quillrush
