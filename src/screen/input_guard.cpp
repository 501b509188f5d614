#include "screen/input_guard.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/input.h"
#include "platform/virtual_keys.h"
#include "screen/game_locator.h"
#include "screen/resources.h"
#include "screen/template_catalogue.h"
#include "screen/template_search.h"

namespace quillrush {
namespace {

using platform::Desktop;
using platform::Point;
using platform::Rect;
using platform::WindowId;

bool Contains(const Rect& outer, const Rect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}


// Where a shown game window is: its outer rectangle on the screen and its
// client area in window coordinates.
struct WindowPlace {
    Rect outer;
    Rect client;
};

GuardVerdict CheckWindow(Desktop& desktop, WindowId window, WindowPlace& place) {
    if (window == platform::kNoWindow) return GuardVerdict::WindowGone;
    const std::optional<Rect> outer = desktop.WindowRect(window);
    if (!outer) return GuardVerdict::WindowGone;
    // A minimised window still reports its old rectangle; it must not be trusted.
    if (desktop.IsMinimized(window)) return GuardVerdict::Minimized;
    if (!desktop.IsVisible(window)) return GuardVerdict::Hidden;
    const std::optional<Point> origin = desktop.ClientOrigin(window);
    const std::optional<Rect> client = desktop.ClientRect(window);
    if (!origin || !client) return GuardVerdict::WindowGone;
    place.outer = *outer;
    place.client = client->Offset({origin->x - outer->left, origin->y - outer->top});
    return GuardVerdict::Clear;
}

// `rect` (window coordinates) lies on the screen, in the client area, and
// under no other top-level window.
GuardVerdict CheckRect(Desktop& desktop, WindowId window, const WindowPlace& place, const Rect& rect) {
    if (!Contains(place.client, rect)) return GuardVerdict::OffScreen;
    const Rect onScreen = rect.Offset(place.outer.topLeft());
    const std::optional<Rect> screen = desktop.ScreenRect();
    if (!screen || !Contains(*screen, onScreen)) return GuardVerdict::OffScreen;
    // A point: where the pointer can go exactly, and what the screen shows
    // there (one question to the server on X11).
    if (rect.width() == 1 && rect.height() == 1) {
        if (!desktop.PointerReaches(onScreen.topLeft())) return GuardVerdict::Unreachable;
        return desktop.WindowShownAt(window, onScreen.topLeft()) ? GuardVerdict::Clear : GuardVerdict::Covered;
    }
    // A rectangle: any shown window above the game's that overlaps it, topmost first.
    for (const WindowId other : desktop.TopLevelWindows()) {
        if (other == window) return GuardVerdict::Clear;
        const std::optional<Rect> otherRect = desktop.WindowRect(other);
        if (!otherRect || !otherRect->Intersects(onScreen)) continue;
        if (desktop.IsVisible(other) && !desktop.IsMinimized(other)) return GuardVerdict::Covered;
    }
    // Not in the stacking order at all: nothing says where it is shown.
    return GuardVerdict::Hidden;
}

// The game's window shown, and `point` (window coordinates) on the screen,
// in its client area and under no other window.
GuardVerdict CheckPointShown(Desktop& desktop, WindowId window, Point point) {
    WindowPlace place;
    if (const GuardVerdict v = CheckWindow(desktop, window, place); v != GuardVerdict::Clear) return v;
    return CheckRect(desktop, window, place, {point.x, point.y, point.x + 1, point.y + 1});
}

// On a scaled page: the marker's unmixed block exactly as found, all of its
// colour, and no pixel of that colour in the line around it (a page zoomed
// since would show a block of another size).
GuardVerdict CheckScaledAnchor(Desktop& desktop, const GameArea& area) {
    const Rect block = area.scale.marker;
    const Rect ring{block.left - 1, block.top - 1, block.right + 1, block.bottom + 1};
    if (block.width() <= 0 || block.height() <= 0) return GuardVerdict::GameGone;
    ScreenImage picture;
    if (!desktop.CaptureWindowRegion(area.gameWindow, ring, picture) || picture.width() != ring.width() ||
        picture.height() != ring.height())
        return GuardVerdict::GameGone;
    const Rgb markerColour{255, 151, 1};
    for (std::int32_t y = 0; y < ring.height(); ++y) {
        for (std::int32_t x = 0; x < ring.width(); ++x) {
            const bool inside = x > 0 && y > 0 && x < ring.width() - 1 && y < ring.height() - 1;
            if ((picture.PixelFromTop(x, y) == markerColour) != inside) return GuardVerdict::GameGone;
        }
    }
    return GuardVerdict::Clear;
}

// The anchor marker's pixels exactly where the locator found its centre.
GuardVerdict CheckAnchor(Desktop& desktop, const GameArea& area) {
    static const std::optional<ScreenImage> marker = LoadTemplate(kAnchorMarker);
    if (!area.located || area.anchor.x == 0 || !marker) return GuardVerdict::GameGone;
    if (area.scale.scaled()) return CheckScaledAnchor(desktop, area);
    const Point a = area.anchor;
    const Rect rect{a.x - marker->width() / 2, a.y - marker->height() / 2, a.x - marker->width() / 2 + marker->width(),
                    a.y - marker->height() / 2 + marker->height()};
    const std::optional<Point> found = FindTemplateInWindow(desktop, area.gameWindow, kAnchorMarker, rect);
    return found && *found == a ? GuardVerdict::Clear : GuardVerdict::GameGone;
}

}  // namespace

bool AnchorInPlace(Desktop& desktop, const GameArea& area) {
    return CheckAnchor(desktop, area) == GuardVerdict::Clear;
}

std::string_view GuardText(GuardVerdict verdict) {
    switch (verdict) {
    case GuardVerdict::WindowGone: return kGameWindowNotFound;
    case GuardVerdict::Minimized: return kGameWindowMinimized;
    case GuardVerdict::Hidden: return kGameWindowHidden;
    case GuardVerdict::OffScreen: return kGameBoardOffScreen;
    case GuardVerdict::Covered: return kGameBoardCovered;
    case GuardVerdict::Unreachable: return kClickNotMappable;
    case GuardVerdict::GameGone: return kGameAreaMoved;
    case GuardVerdict::PageChanged: return kGamePageChanged;
    case GuardVerdict::Unconfirmed: return kBoardNotConfirmed;
    case GuardVerdict::PlayerActive: return kPausedForPlayer;
    case GuardVerdict::NoInput: return kCannotClick;
    case GuardVerdict::InputRefused: return kClickNotSent;
    case GuardVerdict::Clear:
    case GuardVerdict::NotForeground:
    case GuardVerdict::KeysHeld: break;
    }
    return {};
}

std::string GuardReason(Desktop& desktop, GuardVerdict verdict) {
    if (verdict == GuardVerdict::NoInput) {
        std::string why = desktop.InputUnavailable();
        if (!why.empty()) return why;
    }
    return std::string(GuardText(verdict));
}

bool PlayerActive(Desktop& desktop) {
    const std::optional<std::uint32_t> last = desktop.LastPlayerInput();
    return last && desktop.TickCount() - *last < kPlayerQuietMs;
}

GuardVerdict CheckClickTarget(Desktop& desktop, const GameArea& area, Point point, ClickKind kind) {
    WindowPlace place;
    if (const GuardVerdict v = CheckWindow(desktop, area.gameWindow, place); v != GuardVerdict::Clear) return v;
    // The title first: a new tab shows the old tab's pixels, anchor and all,
    // until it paints, but its title changes at once.
    if (!GameTitleHolds(desktop, area.gameWindow, area.titleRule)) return GuardVerdict::PageChanged;
    // Before the point's own checks: a desktop that cannot send input yet
    // says why (and may ask for it), rather than pass for a covered board.
    if (!desktop.InputUnavailable().empty()) return GuardVerdict::NoInput;
    if (const GuardVerdict v = CheckRect(desktop, area.gameWindow, place, {point.x, point.y, point.x + 1, point.y + 1});
        v != GuardVerdict::Clear)
        return v;
    if (const GuardVerdict v = CheckAnchor(desktop, area); v != GuardVerdict::Clear) return v;
    if (kind == ClickKind::Word && !area.confirmed) return GuardVerdict::Unconfirmed;
    if (PlayerActive(desktop)) return GuardVerdict::PlayerActive;
    return GuardVerdict::Clear;
}

GuardVerdict GuardedClick(Desktop& desktop, const GameArea& area, Point point, ClickKind kind, int delayMs) {
    const GuardVerdict verdict = CheckClickTarget(desktop, area, point, kind);
    if (verdict != GuardVerdict::Clear) return verdict;
    // The browser may retitle its window between the check and the press:
    // the title once more, with the display server held until the press is in.
    platform::ServerHold hold = desktop.HoldServer();
    if (!GameTitleHolds(desktop, area.gameWindow, area.titleRule)) return GuardVerdict::PageChanged;
    // So may a window have been dragged or raised over the point, or the
    // game's window moved: those checks again, where no other client can
    // change the answer before the press is in.
    if (const GuardVerdict v = CheckPointShown(desktop, area.gameWindow, point); v != GuardVerdict::Clear) return v;
    // The player's hand may have moved after the check above: their click
    // may follow at once, and would land where ours puts the pointer.
    if (PlayerActive(desktop)) return GuardVerdict::PlayerActive;
    if (!platform::ClickAtEx(desktop, area.gameWindow, point.x, point.y, false, true, false, delayMs, std::move(hold)))
        return desktop.IsWindow(area.gameWindow) ? GuardVerdict::InputRefused : GuardVerdict::WindowGone;
    return GuardVerdict::Clear;
}

GuardVerdict CheckBoardVisible(Desktop& desktop, const GameArea& area) {
    WindowPlace place;
    if (const GuardVerdict v = CheckWindow(desktop, area.gameWindow, place); v != GuardVerdict::Clear) return v;
    Rect board{area.submitPoint.x, area.submitPoint.y, area.submitPoint.x + 1, area.submitPoint.y + 1};
    for (const Rect& tile : area.tileRects) {
        board.left = std::min(board.left, tile.left);
        board.top = std::min(board.top, tile.top);
        board.right = std::max(board.right, tile.right);
        board.bottom = std::max(board.bottom, tile.bottom);
    }
    return CheckRect(desktop, area.gameWindow, place, board);
}

GuardVerdict GuardedZoomReset(Desktop& desktop, WindowId window, int titleRule) {
    WindowPlace place;
    if (const GuardVerdict v = CheckWindow(desktop, window, place); v != GuardVerdict::Clear) return v;
    // Another tab in front would take the chord.
    if (!GameTitleHolds(desktop, window, titleRule)) return GuardVerdict::PageChanged;
    // The keys go to whichever window has the keyboard: it must be the game's.
    if (desktop.ForegroundWindow() != window) return GuardVerdict::NotForeground;
    for (const int key : {platform::vk::Control, platform::vk::Shift, platform::vk::Menu})
        if (desktop.KeyDown(key)) return GuardVerdict::KeysHeld;
    if (PlayerActive(desktop)) return GuardVerdict::PlayerActive;
    const platform::ServerHold hold = desktop.HoldServer();
    if (!GameTitleHolds(desktop, window, titleRule)) return GuardVerdict::PageChanged;
    if (desktop.ForegroundWindow() != window) return GuardVerdict::NotForeground;
    desktop.SendKey(platform::vk::Control, true);
    desktop.SendKey(platform::vk::Digit0, true);
    desktop.SendKey(platform::vk::Digit0, false);
    desktop.SendKey(platform::vk::Control, false);
    return GuardVerdict::Clear;
}

}  // namespace quillrush
