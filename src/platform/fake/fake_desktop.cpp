#include "platform/fake/fake_desktop.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <utility>

#include "platform/virtual_keys.h"

namespace platform::fake {

std::ostream& operator<<(std::ostream& os, const InputEvent& event) {
    os << '@' << event.time << ' ';
    switch (event.kind) {
    case InputEvent::Kind::Move:
        os << "move";
        break;
    case InputEvent::Kind::Button:
        os << (event.button == MouseButton::Left ? "left " : "right ") << (event.down ? "down" : "up");
        break;
    case InputEvent::Kind::Key:
        os << "key 0x" << std::hex << event.virtualKey << std::dec << (event.down ? " down" : " up");
        break;
    }
    return os << " (" << event.position.x << ", " << event.position.y << ')';
}

// --- Desktop ---------------------------------------------------------------

std::vector<WindowId> FakeDesktop::TopLevelWindows() {
    std::vector<WindowId> ids;
    ids.reserve(windows_.size());
    for (const Entry& entry : windows_) ids.push_back(entry.id);
    return ids;
}

bool FakeDesktop::IsWindow(WindowId window) { return Seen(window) != nullptr; }

bool FakeDesktop::IsVisible(WindowId window) {
    const FakeWindow* w = Seen(window);
    return w && w->visible;
}

bool FakeDesktop::IsMinimized(WindowId window) {
    const FakeWindow* w = Seen(window);
    return w && w->minimized;
}

std::string FakeDesktop::WindowTitle(WindowId window) {
    const FakeWindow* w = Seen(window);
    return w ? w->title : std::string();
}

std::string FakeDesktop::WindowClass(WindowId window) {
    const FakeWindow* w = Seen(window);
    return w ? w->windowClass : std::string();
}

WindowId FakeDesktop::ForegroundWindow() { return Find(foreground_) ? foreground_ : kNoWindow; }

std::optional<Rect> FakeDesktop::WindowRect(WindowId window) {
    const FakeWindow* w = Seen(window);
    if (!w) return std::nullopt;
    return w->outer;
}

std::optional<Rect> FakeDesktop::ClientRect(WindowId window) {
    const FakeWindow* w = Seen(window);
    if (!w) return std::nullopt;
    const std::int32_t width = w->outer.width() - w->frame.left - w->frame.right;
    const std::int32_t height = w->outer.height() - w->frame.top - w->frame.bottom;
    return Rect{0, 0, std::max(width, 0), std::max(height, 0)};
}

std::optional<Point> FakeDesktop::ClientOrigin(WindowId window) {
    const FakeWindow* w = Seen(window);
    if (!w) return std::nullopt;
    return Point{w->outer.left + w->frame.left, w->outer.top + w->frame.top};
}

bool FakeDesktop::WindowShownAt(WindowId window, Point screen) {
    if (notShown_.Contains(screen)) return false;
    return Desktop::WindowShownAt(window, screen);
}

bool FakeDesktop::CaptureWindowRegion(WindowId window, Rect r, quillrush::ScreenImage& out) {
    ++captures_;
    const FakeWindow* w = Seen(window);
    if (r.empty() || !out.Create(r.width(), r.height(), 24)) {
        out.Release();
        return false;
    }
    // Like the X server: a minimised or hidden window has no pixels on screen.
    if (!w || !w->visible || w->minimized) return false;

    const quillrush::ScreenImage& picture = w->picture;
    const bool havePicture = !picture.Empty() && picture.bitsPerPixel() == 24;
    for (std::int32_t line = 0; line < r.height(); ++line) {
        const std::int32_t wy = r.top + line;
        const std::int32_t sy = w->outer.top + wy;
        if (sy < 0 || sy >= screenHeight_ || !havePicture || wy < 0 || wy >= picture.height()) continue;
        // Window x range that is both on the screen and inside the picture.
        const std::int32_t from = std::max({r.left, -w->outer.left, std::int32_t{0}});
        const std::int32_t to = std::min({r.right, screenWidth_ - w->outer.left, picture.width()});
        if (from >= to) continue;
        const unsigned char* src = picture.Row(picture.height() - 1 - wy) + static_cast<std::size_t>(from) * 3;
        unsigned char* dst = out.Row(out.height() - 1 - line) + static_cast<std::size_t>(from - r.left) * 3;
        std::memcpy(dst, src, static_cast<std::size_t>(to - from) * 3);
    }
    return true;
}

void FakeDesktop::SendKey(int virtualKey, bool down) {
    if (down) {
        injectedKeys_.insert(virtualKey);
    } else {
        injectedKeys_.erase(virtualKey);
    }
    events_.push_back(InputEvent::Key(now_, virtualKey, down, cursor_));
}

bool FakeDesktop::SendMouseButton(MouseButton button, bool down) {
    if (down && !inputUnavailable_.empty()) return false;
    if (down && pressesUntilRefusal_ > 0 && --pressesUntilRefusal_ == 0) return false;
    // The event names the logical button; the state it leaves is that of the
    // physical button the pointer settings map it to, as on a real display.
    const MouseButton physical = PhysicalOf(button);
    if (down) {
        injectedButtons_.insert(physical);
    } else {
        injectedButtons_.erase(physical);
    }
    events_.push_back(InputEvent::Button(now_, button, down, cursor_));
    if (!down) lastRelease_ = now_;
    return true;
}

std::string FakeDesktop::LastClicksUnshown() {
    const auto after = static_cast<std::uint32_t>(clicksShownAfter_);
    if (clicksShownAfter_ <= 0 || !lastRelease_ || now_ - *lastRelease_ >= after) return {};
    return clicksUnshown_;
}

bool FakeDesktop::SetCursorPos(Point screen) {
    if (!inputUnavailable_.empty()) return false;
    cursor_ = screen;
    events_.push_back(InputEvent::Move(now_, screen));
    return true;
}

bool FakeDesktop::PhysicalButtonDown(MouseButton button) {
    return physicalButtons_.contains(button) || injectedButtons_.contains(button);
}

bool FakeDesktop::KeyDown(int virtualKey) {
    if (virtualKey == vk::LButton) return PhysicalButtonDown(MouseButton::Left);
    if (virtualKey == vk::RButton) return PhysicalButtonDown(MouseButton::Right);
    return physicalKeys_.contains(virtualKey) || injectedKeys_.contains(virtualKey);
}

void FakeDesktop::Sleep(int milliseconds) {
    if (milliseconds > 0) now_ += static_cast<std::uint32_t>(milliseconds);
    RunDueAt(Moment::NextSleep);
}

ServerHold FakeDesktop::HoldServer() {
    RunDueAt(Moment::NextHold);
    return {};
}

void FakeDesktop::RunDueAt(Moment now) {
    if (dragLater_ && dragLater_->moment == now) {
        const Drag drag = *dragLater_;
        dragLater_.reset();
        MoveWindow(drag.window, drag.topLeft);
        RaiseWindow(drag.window);
    }
    if (!userMoveLater_ || userMoveLater_->first != now) return;
    const Point to = userMoveLater_->second;
    userMoveLater_.reset();
    MoveCursorByUser(to);
}

// --- FakeControls ----------------------------------------------------------

WindowId FakeDesktop::AddWindow(FakeWindow window) {
    const WindowId id = nextId_++;
    windows_.insert(windows_.begin(), Entry{id, std::move(window), -1});
    return id;
}

void FakeDesktop::RemoveWindow(WindowId window) {
    std::erase_if(windows_, [window](const Entry& e) { return e.id == window; });
    if (foreground_ == window) foreground_ = kNoWindow;
}

void FakeDesktop::VanishAfterCalls(WindowId window, int calls) {
    if (Entry* e = Find(window)) e->callsLeft = std::max(calls, 0);
}

void FakeDesktop::MoveWindow(WindowId window, Point topLeft) {
    if (FakeWindow* w = Window(window)) {
        const std::int32_t width = w->outer.width(), height = w->outer.height();
        w->outer = {topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height};
    }
}

void FakeDesktop::ResizeWindow(WindowId window, std::int32_t width, std::int32_t height) {
    if (FakeWindow* w = Window(window)) {
        w->outer.right = w->outer.left + width;
        w->outer.bottom = w->outer.top + height;
    }
}

void FakeDesktop::RaiseWindow(WindowId window) {
    const auto it = std::find_if(windows_.begin(), windows_.end(), [window](const Entry& e) { return e.id == window; });
    if (it != windows_.end()) std::rotate(windows_.begin(), it, it + 1);
}

void FakeDesktop::SetForeground(WindowId window) { foreground_ = (window == kNoWindow || Find(window)) ? window : foreground_; }

void FakeDesktop::SetTitle(WindowId window, std::string title) {
    if (FakeWindow* w = Window(window)) w->title = std::move(title);
}

void FakeDesktop::SetClass(WindowId window, std::string windowClass) {
    if (FakeWindow* w = Window(window)) w->windowClass = std::move(windowClass);
}

void FakeDesktop::SetVisible(WindowId window, bool visible) {
    if (FakeWindow* w = Window(window)) w->visible = visible;
}

void FakeDesktop::SetMinimized(WindowId window, bool minimized) {
    if (FakeWindow* w = Window(window)) w->minimized = minimized;
}

void FakeDesktop::SetPicture(WindowId window, quillrush::ScreenImage picture) {
    if (FakeWindow* w = Window(window)) w->picture = std::move(picture);
}

FakeWindow* FakeDesktop::Window(WindowId window) {
    Entry* e = Find(window);
    return e ? &e->window : nullptr;
}

void FakeDesktop::SetScreenSize(std::int32_t width, std::int32_t height) {
    screenWidth_ = std::max(width, 0);
    screenHeight_ = std::max(height, 0);
}

void FakeDesktop::WatchPlayer(bool on) {
    watchingPlayer_ = on;
    lastPlayerInput_.reset();
}

void FakeDesktop::MoveCursorByUser(Point screen) {
    cursor_ = screen;
    if (watchingPlayer_) lastPlayerInput_ = now_;
}

void FakeDesktop::HoldPhysicalButton(MouseButton button, bool held) {
    if (watchingPlayer_ && held) lastPlayerInput_ = now_;
    if (held) {
        physicalButtons_.insert(button);
    } else {
        physicalButtons_.erase(button);
    }
}

void FakeDesktop::HoldKey(int virtualKey, bool held) {
    if (watchingPlayer_ && held) lastPlayerInput_ = now_;
    if (held) {
        physicalKeys_.insert(virtualKey);
    } else {
        physicalKeys_.erase(virtualKey);
    }
}

// --- helpers ---------------------------------------------------------------

FakeDesktop::Entry* FakeDesktop::Find(WindowId window) {
    if (window == kNoWindow) return nullptr;
    const auto it = std::find_if(windows_.begin(), windows_.end(), [window](const Entry& e) { return e.id == window; });
    return it == windows_.end() ? nullptr : &*it;
}

FakeWindow* FakeDesktop::Seen(WindowId window) {
    Entry* e = Find(window);
    if (!e) return nullptr;
    if (e->callsLeft == 0) {
        RemoveWindow(window);
        return nullptr;
    }
    if (e->callsLeft > 0) --e->callsLeft;
    return &e->window;
}

MouseButton FakeDesktop::PhysicalOf(MouseButton logical) const {
    if (!swapped_) return logical;
    return logical == MouseButton::Left ? MouseButton::Right : MouseButton::Left;
}

bool FakeDesktop::PointerReaches(Point screen) {
    return !unreachable_.Contains(screen);
}

}  // namespace platform::fake
