#include "screen/board_scanner.h"

#include <algorithm>

#include "common/status.h"
#include "screen/board_geometry.h"
#include "screen/input_guard.h"
#include "screen/letter_reader.h"

namespace quillrush {
namespace {

constexpr bool SkippedInEasyLayout(int tile) { return tile == 2 || tile == 6 || tile == 9; }

}  // namespace

bool BoardScanner::ScanBoard() {
    if (!ScanOnce()) return false;
    // Not one tile read on a page taken for 100 %: it may be drawn at 110 %
    // with a marker of the 100 % size. Read again at the size its grid says.
    const GameArea& area = locator_.area();
    const bool nothingRead = std::ranges::none_of(scanned_, [](const std::string& l) {
        return !l.empty() && l[0] >= 'A' && l[0] <= 'Z';
    });
    if (nothingRead && lettersUnreadable_ && !area.scale.scaled() && LayoutOf(area) != BoardLayout::Row &&
        locator_.FoundSlightlyLargerPage())
        return ScanOnce();
    return true;
}

bool BoardScanner::ScanOnce() {
    lettersChanged_ = false;
    lettersUnreadable_ = false;
    blocked_ = GuardVerdict::Clear;
    if (!locator_.LocateGameArea()) return false;

    GameArea& area = locator_.area();
    // A capture shows whatever lies over the board: read only a board that
    // is on the screen and uncovered, and say why otherwise.
    blocked_ = CheckBoardVisible(locator_.desktop(), area);
    if (blocked_ != GuardVerdict::Clear) {
        ShowStatus(blocked_ == GuardVerdict::Covered ? locator_.CoverOr(GuardText(blocked_)) : GuardText(blocked_));
        return false;
    }
    const BoardLayout layout = LayoutOf(area);
    TileLetters letters;
    letters.fill(" ");
    if (hooks_.clearTileStates) hooks_.clearTileStates();

    for (int tile = 0; tile < kTileCount; ++tile) {
        const auto i = static_cast<std::size_t>(tile);
        if (layout == BoardLayout::Easy && SkippedInEasyLayout(tile)) continue;
        const char letter =
            area.scale.scaled()
                ? ReadScaledTile(locator_.desktop(), area.gameWindow, area.scale, area.tileOffsets[i], layout)
                : ReadTile(locator_.desktop(), area.gameWindow, area.tileRects[i], layout);
        letters[i] = std::string(1, letter);
        // A tile a scaled page shows with a letter not surely read blocks the
        // board in every layout, the bonus row included.
        if (letters[i] == " " || letters[i] == std::string(1, kUnsureLetter)) lettersUnreadable_ = true;
        area.tileCentres[i] = TileCentre(area.tileRects[i]);
    }

    if (layout == BoardLayout::Row) {
        const auto read = std::ranges::count_if(
            letters, [](const std::string& l) { return l != " " && l != "\"" && l[0] != kUnsureLetter; });
        // Nothing on this row: the bonus row is somewhere else; the next
        // locate computes the next position's tiles.
        if (read == 0) area.rowPosition = area.rowPosition >= 3 ? 1 : area.rowPosition + 1;
    }

    const TileLetters shown = hooks_.tileLetters ? hooks_.tileLetters() : previousLetters_;
    lettersChanged_ = letters != previousLetters_ || letters != shown;
    scanned_ = letters;
    if (lettersChanged_ && !lettersUnreadable_) Accept(letters, layout);
    return true;
}

bool BoardScanner::IsNewGame(const TileLetters& letters) const {
    // A board made only of letters seen on the last one is the same game
    // reshuffled.
    return std::ranges::any_of(letters, [&](const std::string& letter) {
        return std::ranges::find(previousLetters_, letter) == previousLetters_.end();
    });
}

void BoardScanner::Accept(const TileLetters& letters, BoardLayout layout) {
    if (hooks_.acceptLetters) hooks_.acceptLetters(letters);
    newLetters_.Raise();
    if (IsNewGame(letters) && layout != BoardLayout::Row) {
        ++gamesCounter_;
        if (hooks_.setGamesText) hooks_.setGamesText(std::to_string(gamesCounter_) + " games");
    }
    previousLetters_ = letters;
}

ScanOutcome ScanForSolve(BoardScanner& scanner) {
    if (!scanner.locator().LocateGameArea()) return ScanOutcome::NotLocated;
    if (!scanner.ScanBoard()) {
        if (scanner.blocked() != GuardVerdict::Clear) return ScanOutcome::Blocked;
        ShowStatus(kFailedToDetectLetters);
        return ScanOutcome::ScanFailed;
    }
    if (scanner.lettersUnreadable()) return ScanOutcome::Unreadable;
    if (!scanner.lettersChanged()) return ScanOutcome::Unchanged;
    return ScanOutcome::NewLetters;
}

}  // namespace quillrush
