#include "app/window_placement.h"

#include <cstdint>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/window_place.h"
#include "screen/game_locator.h"
#include "screen/window_finder.h"
#include "settings/config.h"

namespace quillrush {
namespace {

// Between the window and the screen's edge, and how long (tries x period)
// the window may take to be listed by the desktop after it is shown.
constexpr int kEdgeMargin = 10;
constexpr int kListTries = 50;
constexpr int kListPeriodMs = 100;

platform::Rect ToRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

std::optional<platform::Rect> GameWindowRect(platform::Desktop& desktop) {
    for (const TitleQuery& query : GameWindowQueries())
        if (const platform::WindowId game = FindWindowByTitle(desktop, query)) return desktop.WindowRect(game);
    return std::nullopt;
}

}  // namespace

WindowPlacement::WindowPlacement(QWidget& window, platform::Desktop* desktop, std::string settingsPath)
    : window_(window), desktop_(desktop), settingsPath_(std::move(settingsPath)) {
    retry_.setInterval(kListPeriodMs);
    connect(&retry_, &QTimer::timeout, this, [this] { TryDesktopPlace(); });
    if (QGuiApplication::platformName() == QLatin1String("wayland")) return;  // a Wayland client cannot place itself
    // The last place, where a screen still shows it; otherwise the right edge.
    const CConfig config(settingsPath_);
    const int left = config.ReadInt(kWindowSection, kWindowLeftKey, INT32_MIN);
    const int top = config.ReadInt(kWindowSection, kWindowTopKey, INT32_MIN);
    const QSize size = window_.frameGeometry().size().expandedTo(window_.size());
    if (left != INT32_MIN && top != INT32_MIN) {
        for (const QScreen* screen : QGuiApplication::screens()) {
            if (screen->availableGeometry().contains(QRect(QPoint(left, top), QSize(1, 1)))) {
                window_.move(left, top);
                return;
            }
        }
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const platform::Point at =
            platform::PlaceAwayFrom(ToRect(screen->availableGeometry()), size.width(), size.height(), std::nullopt,
                                    kEdgeMargin);
        window_.move(at.x, at.y);
    }
}

void WindowPlacement::Shown() {
    if (!desktop_ || !desktop_->Unavailable().empty()) return;
    triesLeft_ = kListTries;
    TryDesktopPlace();
}

void WindowPlacement::TryDesktopPlace() {
    const platform::WindowId own = desktop_->OwnWindow();
    const std::optional<platform::Rect> rect = own ? desktop_->WindowRect(own) : std::nullopt;
    const std::optional<platform::Rect> screen = desktop_->ScreenRect();
    if (!rect || !screen || rect->empty()) {
        // Not listed yet; a desktop that never lists it leaves the place to the toolkit.
        if (--triesLeft_ <= 0) retry_.stop();
        else if (!retry_.isActive()) retry_.start();
        return;
    }
    retry_.stop();
    const platform::Point at =
        platform::PlaceAwayFrom(*screen, rect->width(), rect->height(), GameWindowRect(*desktop_), kEdgeMargin);
    desktop_->MoveOwnWindow(own, at);
}

void WindowPlacement::Remember() const {
    if (QGuiApplication::platformName() == QLatin1String("wayland")) return;
    const CConfig config(settingsPath_);
    const QPoint at = window_.frameGeometry().topLeft();
    config.WriteInt(kWindowSection, kWindowLeftKey, at.x());
    config.WriteInt(kWindowSection, kWindowTopKey, at.y());
}

}  // namespace quillrush
