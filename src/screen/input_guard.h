#pragma once
// The one gate of injected input. Every click of the play automation (tiles,
// submit points, Play Again, OK) and the zoom-reset chord pass through here,
// and nothing is sent unless, at that moment:
//   - the game window exists, is shown and is not minimised;
//   - the point lies on the screen and inside the window's client area;
//   - no other top-level window (Quillrush's own included) lies over the
//     point, judged from the stacking order;
//   - the game still shows: the anchor marker is exactly where it was found
//     (a capture of the marker's few pixels, not of the window).
// A click that lands in another program is worse than no click at all, so
// when in doubt the answer is no, with a reason for the status line.

#include <string_view>

#include "platform/desktop.h"
#include "screen/game_area.h"

namespace quillrush {

enum class GuardVerdict {
    Clear,          // safe: the input was (or may be) sent
    WindowGone,     // the game window no longer exists
    Minimized,      // the game window is minimised
    Hidden,         // the game window is not shown (unmapped, another desktop)
    OffScreen,      // the point is off the screen or outside the client area
    Covered,        // another window lies over the point
    GameGone,       // the anchor marker left its place (zoom, tab, scroll, new page)
    NotForeground,  // keys only: the game window does not have the keyboard
    KeysHeld,       // keys only: the user holds a modifier key
};

// Status texts, short enough for the status line.
inline constexpr const char* kGameWindowMinimized = "Game window is minimised";
inline constexpr const char* kGameWindowHidden = "Game window is hidden";
inline constexpr const char* kGameBoardOffScreen = "Game board is off screen";
inline constexpr const char* kGameBoardCovered = "Game board is covered";
inline constexpr const char* kGameAreaMoved = "Game moved: searching again";

// The status text for a verdict other than Clear (empty for Clear and for
// the key-only verdicts, which wait silently for a later chance).
std::string_view GuardText(GuardVerdict verdict);

// Whether a click at `point` (window coordinates of `area.gameWindow`) may
// be sent now. Needs a located area.
GuardVerdict CheckClickTarget(platform::Desktop& desktop, const GameArea& area, platform::Point point);

// The anchor marker is exactly where `area` says it was found.
bool AnchorInPlace(platform::Desktop& desktop, const GameArea& area);

// The checked click: the left button at `point`, the cursor put back after
// `delayMs`. Sends nothing unless the check passes.
GuardVerdict GuardedClick(platform::Desktop& desktop, const GameArea& area, platform::Point point, int delayMs);

// Whether the whole board (every tile rectangle and the submit point) is on
// the screen, inside the client area and uncovered, for a scan to trust
// what it captures there. The anchor is not tested: the scan's own locate
// has just done that.
GuardVerdict CheckBoardVisible(platform::Desktop& desktop, const GameArea& area);

// The browsers' default-zoom chord (Ctrl+0) to `window`: sent only when the
// window exists, is shown, not minimised and in the foreground (so the keys
// reach it), and the user holds no modifier that would turn it into another
// chord.
GuardVerdict GuardedZoomReset(platform::Desktop& desktop, platform::WindowId window);

}  // namespace quillrush
