#pragma once
// Finds the browser window that shows the game and the game area inside it,
// on every call, and keeps what it found in a GameArea. The expensive anchor
// search runs again only when the game window changed or was resized. A
// newly found browser window also gets Ctrl+0 (the browsers' "default zoom"
// chord) once, three seconds after it was found and only while it is the
// foreground window: the templates match only at 100 % zoom. The chord
// rescales the page, so an anchor found before it (at the old zoom) is not
// trusted: calls search again until the page has had time to redraw.
//
// A located anchor is checked on every call (a capture of the marker's few
// pixels): when the page was zoomed, scrolled or another tab shown, the
// marker has left its place and the anchor is searched again. Losing the
// game area that way counts like a new window for the chord: one more
// chance, again only once the window has been in the foreground for three
// seconds.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/desktop.h"
#include "screen/game_area.h"
#include "screen/own_window.h"
#include "screen/window_capture.h"
#include "screen/window_finder.h"

namespace quillrush {

// Status texts of the locator.
inline constexpr const char* kGameWindowNotFound = "Game Window not found";
inline constexpr const char* kSearchingForGameArea = "Searching for game area";
inline constexpr const char* kSearchingWhileZoomPending = "searching for game area";
// This program's own window lies over the place where the game was last seen.
inline constexpr const char* kOwnWindowCoversGame = "Move Quillrush's window off the game board";
// The game has not been seen yet, and this program's own window is on the
// screen: it may be what hides the game.
inline constexpr const char* kOwnWindowMayHideGame = "Game not found: is Quillrush over it?";

// How long a new game window waits before its zoom is reset.
inline constexpr std::uint32_t kZoomResetDelayMs = 3000;
// How long after the chord the page may still show the old zoom.
inline constexpr std::uint32_t kZoomSettleMs = 1000;

// The title queries that find the game window, tried in this order.
const std::array<TitleQuery, 4>& GameWindowQueries();

// Whether `window`'s title still passes title query `rule` (an index into
// GameWindowQueries). A browser's title changes as soon as another tab or
// page comes to the front, well before that page paints.
bool GameTitleHolds(platform::Desktop& desktop, platform::WindowId window, int rule);

// How far apart two identical reads of the board must be, after the game
// area was lost, before words are clicked again: longer than a browser
// takes to paint a page it has just brought to the front, so the second
// read sees the page that takes the clicks.
inline constexpr std::uint32_t kFreshReadGapMs = 100;

class GameLocator {
public:
    explicit GameLocator(platform::Desktop& desktop) : desktop_(desktop) {}

    // True when the game area is located. Updates the area either way, puts
    // a status text on the status line when it could not locate (and clears
    // it after a fresh anchor search), and recomputes the board geometry
    // after every success.
    bool LocateGameArea();

    // The anchor is no longer trusted: the next call searches it afresh (an
    // injected click was refused, so the game may have moved).
    void ForgetAnchor() {
        area_.located = false;
        LoseBoard();
    }

    // The board must be read twice alike again before the next word: a
    // word was cut short (its tiles changed the board's look, and nothing
    // says the page held still meanwhile). The anchor stays trusted.
    void ReadAfresh() { Unconfirm(); }

    // A three-row board at the located anchor shows no letters this program
    // reads: perhaps a zoom the marker check could not see (a zoom within a
    // second of the chord). Counts as losing the area once per anchor place.
    void BoardUnreadable();
    // The board was read as `letters`: a later unreadable board at the same
    // place is news again, and two identical reads at least kFreshReadGapMs
    // apart since the area was last found confirm it for clicking.
    void BoardRead(const TileLetters& letters);

    // At 110 % the marker may cover exactly 8 x 6 screen pixels, and the
    // page passes for 100 % until none of its tiles reads. Whether its grid
    // says it is drawn a little larger: then the area takes that scale (and
    // the player's zoom is kept). Tried once after each search of the marker.
    bool FoundSlightlyLargerPage();

    // How many times the game area was lost so far: the page zoomed or
    // scrolled, another tab in front, the window gone, a refused click, an
    // unreadable board. The page may have taken or dropped input while it
    // changed, so a chain of tiles may be left in the game even where no
    // click was refused.
    std::uint32_t losses() const { return losses_; }

    // The layout labels near the current anchor, searched now.
    bool EasyLabelVisible();
    bool RowLabelVisible();

    // Where the desktop cannot say whether this program's own window lies
    // over the game (the portal's shared monitor), its look lets the
    // locator find it in the screen's picture. Unset: never looked for.
    void SetOwnWindow(OwnWindowSource source) { ownWindow_ = std::move(source); }

    // `usual`, a text that says the game or its board cannot be seen, unless
    // this program's own window is why: then a text that says so. The window
    // is looked for in a fresh picture of the screen and compared with the
    // board's place when the game was last located (the board itself, its
    // marker and submit point); before the game was ever located, any place
    // on the screen may hide it.
    std::string_view CoverOr(std::string_view usual);

    GameArea& area() { return area_; }
    const GameArea& area() const { return area_; }
    platform::Desktop& desktop() { return desktop_; }

private:
    platform::WindowId FindGameWindow(int& rule);
    // The area must be read afresh before words are clicked.
    void Unconfirm();
    // Unconfirm, and count a loss where the board was confirmed.
    void LoseBoard();
    void ResetZoomIfDue();
    void BeginZoomWait();
    // True when it counted as a loss (not while the page settles after the chord).
    bool MarkLoss();
    bool MinimizedGameWindowExists();
    // The anchor found at 100 % is the 100 % marker, not part of a larger one.
    bool MarkerIsExact(platform::Point centre);

    // The client area's top-right quarter, where the marker is searched;
    // `quarter` gets its rectangle in window coordinates.
    std::optional<WindowCapture> CaptureTopRightQuarter(platform::Rect& quarter);

    // Keeps the board's place on the screen after a successful locate.
    void RememberGamePlace();

    platform::Desktop& desktop_;
    GameArea area_;
    OwnWindowSource ownWindow_;
    std::optional<platform::Rect> lastGamePlace_;  // screen coordinates, from the last successful locate
    std::optional<std::uint32_t> zoomResetTick_;  // when the chord went to the current window
    std::optional<std::uint32_t> foregroundSince_; // first call of the current run that saw the window in front
    bool hadArea_ = false;                         // the anchor was found since the last loss
    std::uint32_t losses_ = 0;
    std::optional<platform::Point> unreadableAt_;  // the anchor place an unreadable board was reported at
    std::optional<platform::Point> largerTriedAt_; // the anchor place FoundSlightlyLargerPage last looked at
    struct FirstRead {
        std::uint32_t tick;
        TileLetters letters;
        platform::Point anchor;
    };
    std::optional<FirstRead> firstRead_;           // the first read since the area was last found
};

}  // namespace quillrush
