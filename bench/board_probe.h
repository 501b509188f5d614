#pragma once
// One reading of the game's board the way Quillrush reads it: a fresh
// locator (the 100 % path, then the scaled search) and a board scan over
// whatever desktop it is given, timed, and the result as one text line.
// Shared by the probe's file mode (a screenshot in an in-memory desktop)
// and its live mode (the browser window on the X display).

#include <string>

#include "platform/desktop.h"
#include "screen/game_area.h"
#include "screen/page_scale.h"

namespace quillrush::bench {

struct BoardReading {
    bool located = false;
    bool scanned = false;
    platform::WindowId window = platform::kNoWindow;  // the game window the locator chose
    PageScale scale;
    BoardLayout layout = BoardLayout::Regular;
    // Ten characters, tile 0 first: A-Z, '"' for an empty place of the bonus
    // row, '_' for a hidden tile of the Easy layout, '?' for an unread tile;
    // "-" when nothing was scanned.
    std::string letters = "-";
    double ms = 0;  // locate and scan together
    GameArea area;  // where the tiles were found, for the caller's own checks
};

BoardReading ReadBoard(platform::Desktop& desktop);

// "located=0|1 factor=F smooth=0|1 layout=regular|easy|row letters=<10 chars> ms=<locate+scan>"
std::string DescribeReading(const BoardReading& reading);

}  // namespace quillrush::bench
