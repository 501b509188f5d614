#include "screen/game_locator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/status.h"
#include "screen/board_geometry.h"
#include "screen/browser_classes.h"
#include "screen/game_site.h"
#include "screen/input_guard.h"
#include "screen/scale_search.h"
#include "screen/scaled_search.h"
#include "screen/template_catalogue.h"
#include "screen/template_search.h"
#include "screen/window_capture.h"

namespace quillrush {
namespace {

TitleQuery Containing(std::vector<std::string> fragments) {
    TitleQuery query;
    query.mustContain = std::move(fragments);
    query.skipMinimized = true;
    return query;
}

bool SameSize(const platform::Rect& a, const platform::Rect& b) {
    return a.width() == b.width() && a.height() == b.height();
}

void Grow(platform::Rect& r, const platform::Rect& by) {
    r.left = std::min(r.left, by.left);
    r.top = std::min(r.top, by.top);
    r.right = std::max(r.right, by.right);
    r.bottom = std::max(r.bottom, by.bottom);
}

}  // namespace

const std::array<TitleQuery, 4>& GameWindowQueries() {
    static const std::array<TitleQuery, 4> queries = {
        Containing({"in letter lark", "Runeblitz"}),
        Containing({"#game"}),
        Containing({"rmn=WindowController"}),
        Containing({"." + std::string(kGameSiteDomain)}),
    };
    return queries;
}

bool GameTitleHolds(platform::Desktop& desktop, platform::WindowId window, int rule) {
    const auto& queries = GameWindowQueries();
    if (rule < 0 || static_cast<std::size_t>(rule) >= queries.size()) return false;
    const std::string title = desktop.WindowTitle(window);
    return !title.empty() && TitlePasses(title, queries[static_cast<std::size_t>(rule)]);
}

platform::WindowId GameLocator::FindGameWindow(int& rule) {
    const auto& queries = GameWindowQueries();
    for (std::size_t i = 0; i < queries.size(); ++i) {
        if (const platform::WindowId window = FindWindowByTitle(desktop_, queries[i])) {
            rule = static_cast<int>(i);
            return window;
        }
    }
    rule = -1;
    return platform::kNoWindow;
}

void GameLocator::Unconfirm() {
    area_.confirmed = false;
    firstRead_.reset();
}

void GameLocator::LoseBoard() {
    // A board that was clear to play went away: the page may have dropped
    // the last clicks while it changed, the submit click among them.
    if (area_.confirmed) ++losses_;
    Unconfirm();
}

void GameLocator::BoardRead(const TileLetters& letters) {
    unreadableAt_.reset();
    if (!area_.located || area_.confirmed) return;
    const std::uint32_t now = desktop_.TickCount();
    if (firstRead_ && firstRead_->letters == letters && firstRead_->anchor == area_.anchor) {
        if (now - firstRead_->tick >= kFreshReadGapMs) area_.confirmed = true;
        return;
    }
    firstRead_ = FirstRead{now, letters, area_.anchor};
}

bool GameLocator::LocateGameArea() {
    const int lastRule = area_.titleRule;
    area_.gameWindow = FindGameWindow(area_.titleRule);
    // A window that vanished right after it was found counts as not found.
    const std::optional<platform::Rect> outer =
        area_.gameWindow ? desktop_.WindowRect(area_.gameWindow) : std::nullopt;
    if (!outer) {
        area_.gameWindow = platform::kNoWindow;
        area_.located = false;
        LoseBoard();
        // Where the desktop cannot be read at all, or the game may be in a
        // window out of its reach, say why instead.
        std::string reason = desktop_.Unavailable();
        if (reason.empty() && MinimizedGameWindowExists()) reason = kGameWindowMinimized;
        if (reason.empty()) reason = desktop_.OutOfReachNote();
        ShowStatus(reason.empty() ? kGameWindowNotFound : reason);
        return false;
    }

    if (!SameSize(*outer, area_.lastWindowRect)) area_.located = false;
    area_.lastWindowRect = *outer;  // a move alone keeps the anchor
    // Another rule found it: the title changed to another kind of page.
    if (area_.titleRule != lastRule) area_.located = false;
    if (area_.gameWindow != area_.lastWindow) {
        area_.located = false;
        hadArea_ = false;
        lastGamePlace_.reset();
        BeginZoomWait();
        zoomResetTick_.reset();
    }
    ResetZoomIfDue();
    area_.lastWindow = area_.gameWindow;
    // Until the page has redrawn at the new zoom every call searches; the
    // first search after that is the one that stays. Whatever these
    // searches find moved because of the chord, not because of the player.
    bool settled = false;
    if (zoomResetTick_) {
        area_.located = false;
        settled = desktop_.TickCount() - *zoomResetTick_ >= kZoomSettleMs;
    }
    const auto endSettling = [&] {
        if (settled) zoomResetTick_.reset();
    };

    // Zoomed, scrolled, another tab: the marker left its place. At another
    // zoom a marker may still be found elsewhere while nothing else is
    // readable, so leaving its place already counts as losing the area.
    if (area_.located && !AnchorInPlace(desktop_, area_)) {
        area_.located = false;
        MarkLoss();
    }

    if (area_.located) {
        area_.easyLabel = EasyLabelVisible();
        area_.rowLabel = RowLabelVisible();
        if (!area_.rowLabel) area_.rowPosition = 2;
        ComputeBoardGeometry(area_);
        RememberGamePlace();
        return true;
    }

    // Whatever is found now is read afresh before a word is clicked.
    Unconfirm();
    // One capture of the top-right quarter serves the 100 % search and, where
    // that fails, the scaled one.
    platform::Rect quarter{};
    const std::optional<WindowCapture> searched = CaptureTopRightQuarter(quarter);
    std::optional<platform::Point> anchor;
    if (searched) {
        anchor = FindTemplateInBitmap(searched->picture, kAnchorMarker);
        if (anchor) *anchor = {anchor->x + quarter.left, anchor->y + quarter.top};
    }
    // An 8 x 6 block inside a larger one of the marker's colour: the page is
    // drawn larger than 100 %, and the marker is read at its real size.
    std::optional<PageScale> scale;
    if (searched && (!anchor || !MarkerIsExact(*anchor))) {
        anchor.reset();
        scale = FindPageScale(desktop_, area_.gameWindow, searched->picture, quarter);
        if (scale) anchor = scale->AnchorPixel();
    }
    if (!anchor) {
        endSettling();
        if (!desktop_.IsWindow(area_.gameWindow)) {
            // Closed while it was searched: say so now rather than on the next call.
            area_.gameWindow = platform::kNoWindow;
            ShowStatus(kGameWindowNotFound);
            return false;
        }
        MarkLoss();
        // A reason the desktop knows (an output it cannot copy, a scale it
        // cannot map) tells the player more than that the search goes on.
        const std::string why = desktop_.ReadingProblem();
        ShowStatus(!why.empty() ? std::string_view(why)
                                : CoverOr(area_.zoomResetPending ? kSearchingWhileZoomPending : kSearchingForGameArea));
        return false;
    }
    // Found somewhere else than before: the page moved under the anchor
    // (zoomed pages may still show a marker-coloured block), also a loss.
    if (*anchor != area_.anchor) MarkLoss();
    endSettling();
    hadArea_ = true;
    area_.anchor = *anchor;
    area_.scale = scale ? *scale : PageScale{};
    largerTriedAt_.reset();  // a fresh search: the page may be looked at again
    // The row label is left as it was; the next locate, which every scan
    // makes, tests both labels.
    area_.easyLabel = EasyLabelVisible();
    ComputeBoardGeometry(area_);
    RememberGamePlace();
    ShowStatus(" ");
    area_.located = true;
    return true;
}

void GameLocator::RememberGamePlace() {
    // The marker, every tile and the submit point: what a window over any of
    // them keeps the game from being read or played.
    platform::Rect place = area_.scale.scaled()
                               ? area_.scale.marker
                               : platform::Rect{area_.anchor.x - 4, area_.anchor.y - 3, area_.anchor.x + 4,
                                                area_.anchor.y + 3};
    for (const platform::Rect& tile : area_.tileRects) Grow(place, tile);
    Grow(place, {area_.submitPoint.x, area_.submitPoint.y, area_.submitPoint.x + 1, area_.submitPoint.y + 1});
    lastGamePlace_ = place.Offset(area_.lastWindowRect.topLeft());
}

std::string_view GameLocator::CoverOr(std::string_view usual) {
    if (!ownWindow_ || area_.gameWindow == platform::kNoWindow) return usual;
    const std::optional<platform::Rect> screen = desktop_.ScreenRect();
    const std::optional<platform::Rect> outer = desktop_.WindowRect(area_.gameWindow);
    if (!screen || screen->empty() || !outer) return usual;
    const std::optional<OwnWindowLook> look = ownWindow_();
    if (!look) return usual;
    // The whole screen: the window may lie anywhere on it, and it is looked
    // for only when the game could not be seen.
    ScreenImage picture;
    if (!desktop_.CaptureWindowRegion(area_.gameWindow, screen->Offset({-outer->left, -outer->top}), picture))
        return usual;
    const std::optional<platform::Rect> own = FindOwnWindow(picture, *look);
    if (!own) return usual;
    if (!lastGamePlace_) return kOwnWindowMayHideGame;
    return own->Offset(screen->topLeft()).Intersects(*lastGamePlace_) ? kOwnWindowCoversGame : usual;
}

void GameLocator::BeginZoomWait() {
    area_.zoomResetPending = true;
    area_.windowFoundTick = desktop_.TickCount();
    // The three seconds in front count from now (or from when it comes to the front).
    foregroundSince_.reset();
    if (desktop_.ForegroundWindow() == area_.gameWindow) foregroundSince_ = area_.windowFoundTick;
}

void GameLocator::ResetZoomIfDue() {
    if (!area_.zoomResetPending) return;
    // A scaled page whose board reads needs no chord: the player's zoom is
    // read as it is. The chance stays for when the board cannot be read.
    if (area_.located && area_.scale.scaled() && !unreadableAt_) return;
    // The window must have stayed in front for the whole wait (as far as
    // these calls see): keys must not hit a browser the user just switched to.
    if (desktop_.ForegroundWindow() != area_.gameWindow) {
        foregroundSince_.reset();
        return;
    }
    const std::uint32_t now = desktop_.TickCount();
    if (!foregroundSince_) foregroundSince_ = now;
    // Unsigned differences: right across the clock's wrap.
    if (now - area_.windowFoundTick < kZoomResetDelayMs || now - *foregroundSince_ < kZoomResetDelayMs) return;
    if (!IsBrowserClass(desktop_.WindowClass(area_.gameWindow))) {
        area_.zoomResetPending = false;  // the chance is used up: no keys to other programs
        return;
    }
    // Not now (a modifier held, the focus gone): the chance stays for a later call.
    if (GuardedZoomReset(desktop_, area_.gameWindow, area_.titleRule) != GuardVerdict::Clear) return;
    area_.zoomResetPending = false;  // one chance per window and per loss
    zoomResetTick_ = now;
}

bool GameLocator::MarkLoss() {
    // The chord itself moves the page while it redraws: that is no new loss.
    if (!hadArea_ || (zoomResetTick_ && desktop_.TickCount() - *zoomResetTick_ < kZoomSettleMs)) return false;
    // The game area was lost in a window that stays: one more chord chance.
    ++losses_;
    hadArea_ = false;
    BeginZoomWait();
    return true;
}

void GameLocator::BoardUnreadable() {
    // Whatever the page shows now, it is no board to click until read again.
    LoseBoard();
    if (unreadableAt_ == area_.anchor) return;
    // Remembered only once it counted: a board still unreadable after the
    // page settled from the chord (the player zoomed meanwhile) must count.
    if (MarkLoss()) unreadableAt_ = area_.anchor;
}

bool GameLocator::MinimizedGameWindowExists() {
    for (TitleQuery query : GameWindowQueries()) {
        query.skipMinimized = false;
        const platform::WindowId window = FindWindowByTitle(desktop_, query);
        if (window && desktop_.IsMinimized(window)) return true;
    }
    return false;
}

bool GameLocator::EasyLabelVisible() {
    return FindPairNearAnchor(desktop_, area_, kEasyLabel, kEasyLabelRegion).has_value();
}

bool GameLocator::RowLabelVisible() {
    return FindPairNearAnchor(desktop_, area_, kRowLabel, kRowLabelRegion).has_value();
}

bool GameLocator::FoundSlightlyLargerPage() {
    // Once per search of the marker: a board that does not read at 100 % for
    // another reason (covered, a round's end) costs one look, not one a scan.
    if (!area_.located || area_.scale.scaled() || largerTriedAt_ == area_.anchor) return false;
    largerTriedAt_ = area_.anchor;
    platform::Rect quarter{};
    const std::optional<WindowCapture> searched = CaptureTopRightQuarter(quarter);
    if (!searched) return false;
    const std::optional<PageScale> scale =
        FindPageScale(desktop_, area_.gameWindow, searched->picture, quarter, /*evenExact=*/true);
    if (!scale) return false;
    area_.scale = *scale;
    area_.anchor = scale->AnchorPixel();
    area_.easyLabel = EasyLabelVisible();
    ComputeBoardGeometry(area_);
    return true;
}

bool GameLocator::MarkerIsExact(platform::Point centre) {
    // The found block and a few pixels around it: at 100 % nothing of its
    // colour, pure or blended, touches it.
    const platform::Rect rect{centre.x - 7, centre.y - 5, centre.x + 7, centre.y + 5};
    const WindowCapture capture = CaptureWindowRegion(desktop_, area_.gameWindow, rect);
    return capture.success && ExactMarkerAt(capture.picture, 3, 2);
}

std::optional<WindowCapture> GameLocator::CaptureTopRightQuarter(platform::Rect& quarter) {
    const std::optional<platform::Rect> client = desktop_.ClientRect(area_.gameWindow);
    if (!client) return std::nullopt;
    quarter = ClientPartRect(*client, ClientPart::TopRight);
    if (!ClientRectToWindow(desktop_, area_.gameWindow, quarter)) return std::nullopt;
    WindowCapture capture = CaptureWindowRegion(desktop_, area_.gameWindow, quarter);
    // A failed capture holds no pixels of the window: nothing to find there.
    if (!capture.success) return std::nullopt;
    return capture;
}

}  // namespace quillrush
