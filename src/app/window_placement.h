#pragma once
// Where the main window opens: never over the game. Where the desktop can
// place this program's window itself (sway), at an edge of the screen away
// from the game once the window is shown. Elsewhere (X11 window managers)
// where it was when the program last ended, and on a first start at the
// right edge of the screen. The place is kept in the settings file.

#include <QObject>
#include <QPoint>
#include <QTimer>
#include <optional>
#include <string>

#include "platform/desktop.h"

class QWidget;

namespace quillrush {

// The settings file's section and keys of the window's last place.
inline constexpr const char* kWindowSection = "WINDOW";
inline constexpr const char* kWindowLeftKey = "Left:";
inline constexpr const char* kWindowTopKey = "Top:";

class WindowPlacement : public QObject {
public:
    // `desktop` may be null (no backend). Call before the window is shown.
    WindowPlacement(QWidget& window, platform::Desktop* desktop, std::string settingsPath);

    // After show(): on a desktop that places the window itself, waits
    // (bounded) for the window to be listed there and moves it.
    void Shown();
    // The window's place for the next start.
    void Remember() const;

private:
    void TryDesktopPlace();

    QWidget& window_;
    platform::Desktop* desktop_;
    std::string settingsPath_;
    QTimer retry_;
    int triesLeft_ = 0;
};

}  // namespace quillrush
