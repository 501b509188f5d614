#include "board_probe.h"

#include <chrono>
#include <cstdio>

#include "screen/board_scanner.h"
#include "screen/game_locator.h"

namespace quillrush::bench {
namespace {

bool AnyLetter(const TileLetters& letters) {
    for (const std::string& l : letters)
        if (!l.empty() && l[0] >= 'A' && l[0] <= 'Z') return true;
    return false;
}

const char* LayoutName(BoardLayout layout) {
    return layout == BoardLayout::Row ? "row" : layout == BoardLayout::Easy ? "easy" : "regular";
}

}  // namespace

BoardReading ReadBoard(platform::Desktop& desktop) {
    // A fresh locator each time: every board pays for the whole search, the
    // scale included, so each board tests the choice of the factor.
    GameLocator locator(desktop);
    NewLetterFlags flags;
    BoardScanner scanner(locator, flags, {});
    const auto start = std::chrono::steady_clock::now();
    BoardReading reading;
    reading.located = locator.LocateGameArea();
    reading.scanned = reading.located && scanner.ScanBoard();
    // The bonus row is looked for at one of its three places per scan, as
    // the program does on its next scans.
    for (int more = 0; reading.scanned && more < 2 && LayoutOf(locator.area()) == BoardLayout::Row &&
                       locator.area().rowLabel && !AnyLetter(scanner.scannedLetters());
         ++more)
        reading.scanned = scanner.ScanBoard();
    reading.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    reading.area = locator.area();
    reading.window = reading.area.gameWindow;
    reading.scale = reading.area.scale;
    reading.layout = LayoutOf(reading.area);
    if (reading.scanned) {
        reading.letters.clear();
        for (const std::string& l : scanner.scannedLetters()) {
            const char c = l.empty() ? '?' : l[0];
            reading.letters += (c >= 'A' && c <= 'Z') || c == '"'                       ? c
                               : (reading.layout == BoardLayout::Easy && c == ' ') ? '_'
                                                                                     : '?';
        }
    }
    return reading;
}

std::string DescribeReading(const BoardReading& reading) {
    char text[128];
    std::snprintf(text, sizeof text, "located=%d factor=%.4f smooth=%d layout=%s letters=", reading.located ? 1 : 0,
                  reading.scale.factor, reading.scale.smooth ? 1 : 0, LayoutName(reading.layout));
    std::string line = text;
    line += reading.letters;
    std::snprintf(text, sizeof text, " ms=%.3f", reading.ms);
    return line + text;
}

}  // namespace quillrush::bench
