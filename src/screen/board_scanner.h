#pragma once
// Reading the whole board: locate the game, read every tile, record the tile
// centres, decide whether the letters changed and whether a tile could not be
// read, count games, and hand accepted letters to the rest of the program.

#include <cstdint>
#include <functional>
#include <string>

#include "screen/new_letters.h"
#include "screen/game_locator.h"
#include "screen/input_guard.h"
#include "words/board.h"

namespace quillrush {

// What a scan hands to the main window. Any hook may be left empty.
struct ScanHooks {
    // The letters the tiles show now: from the last accepted scan, or typed
    // by hand (which the next scan counts as a change and overwrites).
    std::function<TileLetters()> tileLetters;
    // Every tile state back to free, without a repaint: a scan has started.
    std::function<void()> clearTileStates;
    // An accepted board: repaint the (freed) tile states, then set the letters.
    std::function<void(const TileLetters&)> acceptLetters;
    // The games counter text, "<n> games", after a new game in a three-row layout.
    std::function<void(const std::string&)> setGamesText;
};

class BoardScanner {
public:
    BoardScanner(GameLocator& locator, NewLetterFlags& newLetters, ScanHooks hooks)
        : locator_(locator), newLetters_(newLetters), hooks_(std::move(hooks)) {}

    // False when the game cannot be located (the locator has said why on the
    // status line), or when the board is covered, off the screen or its
    // window hidden (`blocked()` says which, and so does the status line).
    // Otherwise true, with the letters, the tile centres and
    // the two result flags updated, and new letters handed over when they
    // changed and every tile was read.
    bool ScanBoard();

    // Results of the last scan.
    bool lettersChanged() const { return lettersChanged_; }
    bool lettersUnreadable() const { return lettersUnreadable_; }
    // Why the last scan read nothing although the game was located; Clear otherwise.
    GuardVerdict blocked() const { return blocked_; }
    const TileLetters& scannedLetters() const { return scanned_; }

    // Kept across scans: the last accepted letters, and the new letter sets
    // seen in the three-row layouts.
    const TileLetters& previousLetters() const { return previousLetters_; }
    std::int32_t gamesCounter() const { return gamesCounter_; }

    GameLocator& locator() { return locator_; }

private:
    // One locate and one reading of every tile.
    bool ScanOnce();
    bool IsNewGame(const TileLetters& letters) const;
    void Accept(const TileLetters& letters, BoardLayout layout);

    GameLocator& locator_;
    NewLetterFlags& newLetters_;
    ScanHooks hooks_;
    TileLetters scanned_{};
    TileLetters previousLetters_{};
    std::int32_t gamesCounter_ = 0;
    bool lettersChanged_ = false;
    bool lettersUnreadable_ = false;
    GuardVerdict blocked_ = GuardVerdict::Clear;
};

inline constexpr const char* kFailedToDetectLetters = "Failed to detect letters";
// A three-row board with a tile that shows no letter this program knows.
inline constexpr const char* kLettersUnreadable = "Board letters cannot be read";

enum class ScanOutcome {
    NotLocated,  // the locator put its reason on the status line
    ScanFailed,  // the game was lost between locating and scanning; "Failed to detect letters" shown
    Blocked,     // the board is covered, off the screen or hidden; the reason shown
    Unreadable,  // a tile of a three-row board could not be read; nothing handed over
    Unchanged,   // the same letters as the last accepted scan; nothing handed over
    NewLetters,  // letters accepted and handed over: solve them
};

// The reading half of the Scan+Solve command: locate, scan, and say what
// came of it. With NewLetters the letters are in `scanner.scannedLetters()`
// and `scanner.locator().area().rowLabel` tells a bonus round.
ScanOutcome ScanForSolve(BoardScanner& scanner);

}  // namespace quillrush
