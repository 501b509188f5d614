#pragma once
// What the main dialog takes from its surroundings. Every member left empty
// means the real thing: the executable's directory, its settings file, the
// bitmaps carried in the program, the sound player and the browser.

#include <string>

#include "app/definition_lookup.h"
#include "ui/file_chooser.h"
#include "ui/skin_bitmaps.h"
#include "ui/startup_sound.h"

namespace quillrush {

struct DialogEnvironment {
    std::string programDirectory;  // default: ProgramDirectory()
    std::string settingsPath;      // default: Glyphmoor.ini in the program directory
    BitmapSource bitmaps;          // default: EmbeddedPixmap
    SoundPlayer playSound;         // default: StartupSound
    UrlOpener openUrl;             // default: OpenInBrowser
    FileChooser chooseFile;        // default: ChooseExistingFile (the file-open dialog)
    std::string sharedDictionaryConfig;  // default: Tessary's settings file in /etc/xdg
    std::string tickerUrl;         // default: TickerUrl(), the maker's news file
};

}  // namespace quillrush
