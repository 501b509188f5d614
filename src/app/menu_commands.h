#pragma once
// Command ids of the main window's menus: the menu bar (menu 131), the
// window menu that stands in for the system menu's two entries, and the
// tray icon's menu (menu 167). The room pages' ids are in room_pages.h.

namespace quillrush::menu_ids {

// "&Options"; the dialogs' ids are controls::kProgramOptions and kDictionaryEditor.
constexpr int kFeatureRequest = 32790;
// "&Help"
constexpr int kAbout = 32774;
constexpr int kWebsite = 32776;
constexpr int kInstructions = 32777;
constexpr int kBugReport = 32781;
// "&Window"
constexpr int kWindowAbout = 16;
constexpr int kMinimizeToTray = 43680;
// Ends the program as the close box does, a running load stopped first.
constexpr int kQuit = 32792;
// The tray menu
constexpr int kTrayShow = 32783;
constexpr int kTrayExit = 32782;
// Does what the Autoplay/Stop button does; the only way to it while the
// browser covers the window.
constexpr int kTrayAutoPlay = 32791;
inline constexpr const char* kTrayStartAutoPlay = "Start auto-play";
inline constexpr const char* kTrayStopAutoPlay = "Stop auto-play";

// What the status line says when hiding to the tray is not possible.
inline constexpr const char* kNoTrayStatus = "No system tray: the window stays open";

}  // namespace quillrush::menu_ids
