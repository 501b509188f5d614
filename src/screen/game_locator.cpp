#include "screen/game_locator.h"

#include <string>

#include "common/status.h"
#include "platform/virtual_keys.h"
#include "screen/board_geometry.h"
#include "screen/browser_classes.h"
#include "screen/game_site.h"
#include "screen/template_catalogue.h"
#include "screen/template_search.h"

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

platform::WindowId GameLocator::FindGameWindow() {
    for (const TitleQuery& query : GameWindowQueries()) {
        if (const platform::WindowId window = FindWindowByTitle(desktop_, query)) return window;
    }
    return platform::kNoWindow;
}

bool GameLocator::LocateGameArea() {
    area_.gameWindow = FindGameWindow();
    // A window that vanished right after it was found counts as not found.
    const std::optional<platform::Rect> outer =
        area_.gameWindow ? desktop_.WindowRect(area_.gameWindow) : std::nullopt;
    if (!outer) {
        area_.gameWindow = platform::kNoWindow;
        area_.located = false;
        // Where the desktop cannot be read at all, or the game may be in a
        // window out of its reach, say why instead.
        std::string reason = desktop_.Unavailable();
        if (reason.empty()) reason = desktop_.OutOfReachNote();
        ShowStatus(reason.empty() ? kGameWindowNotFound : reason);
        return false;
    }

    if (!SameSize(*outer, area_.lastWindowRect)) area_.located = false;
    area_.lastWindowRect = *outer;  // a move alone keeps the anchor
    if (area_.gameWindow != area_.lastWindow) {
        area_.located = false;
        area_.zoomResetPending = true;
        area_.windowFoundTick = desktop_.TickCount();
        zoomResetTick_.reset();
    }
    ResetZoomIfDue();
    area_.lastWindow = area_.gameWindow;
    if (zoomResetTick_) {
        // Until the page has redrawn at the new zoom every call searches;
        // the first search after that is the one that stays.
        area_.located = false;
        if (desktop_.TickCount() - *zoomResetTick_ >= kZoomSettleMs) zoomResetTick_.reset();
    }

    if (area_.located) {
        area_.easyLabel = EasyLabelVisible();
        area_.rowLabel = RowLabelVisible();
        if (!area_.rowLabel) area_.rowPosition = 2;
        ComputeBoardGeometry(area_);
        return true;
    }

    const std::optional<platform::Point> anchor =
        FindTemplateInClientPart(desktop_, area_.gameWindow, kAnchorMarker, ClientPart::TopRight);
    if (!anchor) {
        ShowStatus(area_.zoomResetPending ? kSearchingWhileZoomPending : kSearchingForGameArea);
        return false;
    }
    area_.anchor = *anchor;
    // The row label is left as it was; the next locate, which every scan
    // makes, tests both labels.
    area_.easyLabel = EasyLabelVisible();
    ComputeBoardGeometry(area_);
    ShowStatus(" ");
    area_.located = true;
    return true;
}

void GameLocator::ResetZoomIfDue() {
    if (!area_.zoomResetPending) return;
    if (desktop_.ForegroundWindow() != area_.gameWindow) return;
    // Unsigned difference: right across the clock's wrap.
    if (desktop_.TickCount() - area_.windowFoundTick < kZoomResetDelayMs) return;
    area_.zoomResetPending = false;  // one chance per window
    if (!IsBrowserClass(desktop_.WindowClass(area_.gameWindow))) return;
    desktop_.SendKey(platform::vk::Control, true);
    desktop_.SendKey(platform::vk::Digit0, true);
    desktop_.SendKey(platform::vk::Digit0, false);
    desktop_.SendKey(platform::vk::Control, false);
    zoomResetTick_ = desktop_.TickCount();
}

bool GameLocator::EasyLabelVisible() {
    return FindTemplatePairInWindow(desktop_, area_.gameWindow, kEasyLabel, kEasyLabelRegion.Around(area_.anchor))
        .has_value();
}

bool GameLocator::RowLabelVisible() {
    return FindTemplatePairInWindow(desktop_, area_.gameWindow, kRowLabel, kRowLabelRegion.Around(area_.anchor))
        .has_value();
}

}  // namespace quillrush
