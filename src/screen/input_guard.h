#pragma once
// The one gate of injected input. Every click of the play automation (tiles,
// submit points, Play Again, OK) and the zoom-reset chord pass through here,
// and nothing is sent unless, at that moment:
//   - the game window exists, is shown and is not minimised;
//   - the point lies on the screen and inside the window's client area,
//     and the desktop can put its pointer on exactly that pixel;
//   - no other top-level window (Quillrush's own included) lies over the
//     point, judged from the stacking order;
//   - the game still shows: the window's title still passes the title rule
//     that found it (a browser retitles its window as soon as another tab or
//     page comes to the front, while the old pixels stay on the screen until
//     the new page paints), and the anchor marker is exactly where it was
//     found (a capture of the marker's few pixels, not of the window);
//   - for the tiles and the submit point of a word: the board has been read
//     twice alike since the game area was last found (GameArea::confirmed),
//     so the pixels the word was planned on belong to the page in front;
//   - the player's hands are off the mouse and keyboard (PlayerWatch);
//   - the desktop can send input at all (Desktop::InputUnavailable).
// A click the desktop then fails to send (the pointer not moved, a press not
// gone out) is reported as refused, never as sent.
// A click that lands in another program is worse than no click at all, so
// when in doubt the answer is no, with a reason for the status line.

#include <string>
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
    Unreachable,    // the pointer cannot be put on the point exactly (scaled output)
    GameGone,       // the anchor marker left its place (zoom, tab, scroll, new page)
    PageChanged,    // the window's title no longer names the game (another tab or page)
    Unconfirmed,    // a word's click before the board was read afresh
    PlayerActive,   // the player is using the mouse or keyboard
    NoInput,        // the desktop cannot send input now (Desktop::InputUnavailable says why)
    InputRefused,   // the desktop did not send the move or a press of the click
    NotForeground,  // keys only: the game window does not have the keyboard
    KeysHeld,       // keys only: the user holds a modifier key
};

// Status texts, short enough for the status line.
inline constexpr const char* kGameWindowMinimized = "Game window is minimised";
inline constexpr const char* kGameWindowHidden = "Game window is hidden";
inline constexpr const char* kGameBoardOffScreen = "Game board is off screen";
inline constexpr const char* kGameBoardCovered = "Game board is covered";
inline constexpr const char* kClickNotMappable = "Click place cannot be mapped";
inline constexpr const char* kGameAreaMoved = "Game moved: searching again";
inline constexpr const char* kGamePageChanged = "Game tab or page changed";
inline constexpr const char* kBoardNotConfirmed = "Reading the board again";
inline constexpr const char* kPausedForPlayer = "Paused: you moved or typed";
inline constexpr const char* kCannotClick = "Auto-play cannot click now";
inline constexpr const char* kClickNotSent = "Click not sent: word dropped";

// What a click is for. A word's tiles and its submit point are clicked only
// on a confirmed board; a game button only where its picture was just found.
enum class ClickKind { Word, Button };

// How long the player's hands must have been off the mouse and keyboard
// before auto-play clicks again: long enough that a player who pauses
// between two moves is not clicked over.
inline constexpr std::uint32_t kPlayerQuietMs = 1500;

// The player moved the pointer, pressed a button or typed within the last
// kPlayerQuietMs, as far as the desktop can tell its own input from theirs.
bool PlayerActive(platform::Desktop& desktop);

// The status text for a verdict other than Clear (empty for Clear and for
// the key-only verdicts, which wait silently for a later chance).
std::string_view GuardText(GuardVerdict verdict);
// The same, with the desktop's own reason where it has one (NoInput).
std::string GuardReason(platform::Desktop& desktop, GuardVerdict verdict);

// Whether a click at `point` (window coordinates of `area.gameWindow`) may
// be sent now. Needs a located area.
GuardVerdict CheckClickTarget(platform::Desktop& desktop, const GameArea& area, platform::Point point,
                              ClickKind kind);

// The anchor marker is exactly where `area` says it was found.
bool AnchorInPlace(platform::Desktop& desktop, const GameArea& area);

// The checked click: the left button at `point`, the cursor put back after
// `delayMs`. Sends nothing unless the check passes.
GuardVerdict GuardedClick(platform::Desktop& desktop, const GameArea& area, platform::Point point, ClickKind kind,
                          int delayMs);

// Whether the whole board (every tile rectangle and the submit point) is on
// the screen, inside the client area and uncovered, for a scan to trust
// what it captures there. The anchor is not tested: the scan's own locate
// has just done that.
GuardVerdict CheckBoardVisible(platform::Desktop& desktop, const GameArea& area);

// The browsers' default-zoom chord (Ctrl+0) to `window`: sent only when the
// window exists, is shown, not minimised and in the foreground (so the keys
// reach it), its title still passes title rule `titleRule` (the game's tab is
// the one in front), and the user holds no modifier that would turn it into
// another chord.
GuardVerdict GuardedZoomReset(platform::Desktop& desktop, platform::WindowId window, int titleRule);

}  // namespace quillrush
