#pragma once
// The browsers that get the zoom-reset chord, by window class. A class
// qualifies when it contains one of these names, with case. Windows browsers
// name their frames by class; on X11 the desktop reports WM_CLASS's class
// (the instance names are listed too, so a backend that reports the
// instance, which Chromium may extend with the profile path, still matches).

#include <array>
#include <string_view>

namespace quillrush {

inline constexpr std::array<std::string_view, 13> kBrowserClasses = {
    // Windows: Internet Explorer, Chrome and Edge (Chromium), Firefox, Edge (UWP)
    "IEFrame", "Chrome_WidgetWin_1", "MozillaWindowClass", "ApplicationFrameWindow",
    // X11: Chromium, Google Chrome, Firefox (instance; class, older releases' class, ESR class)
    "chromium", "Chromium", "google-chrome", "Google-chrome", "Navigator", "firefox", "Firefox", "firefox-esr",
    // Wayland: the app id of a Chromium or Chrome --app window ("chrome-<site>-<profile>")
    "chrome-",
};

constexpr bool IsBrowserClass(std::string_view windowClass) {
    for (std::string_view name : kBrowserClasses) {
        if (windowClass.find(name) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace quillrush
