// Reads a screenshot of the game's window the way Quillrush reads the live
// window, at whatever scale the page is drawn: locate (the 100 % path, then
// the scaled search), scan the board, and print what was read. The
// measurement script bench/scale_reading.py runs it on every board it
// captures.
//
//   quillrush-scale-probe SHOT.bmp [SHOT.bmp...]
//
// One line per picture:
//   <file> located=0|1 factor=F smooth=0|1 layout=regular|easy|row letters=<10 chars> ms=<locate+scan>
// (unread tiles show as '?', the Easy layout's hidden tiles as '_'). Exit status 0, or 2 for a picture that cannot be read.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/fake/fake_desktop.h"
#include "screen/board_scanner.h"
#include "screen/game_locator.h"
#include "screen/screen_image.h"

namespace {
bool AnyLetter(const quillrush::TileLetters& letters) {
    for (const std::string& l : letters)
        if (!l.empty() && l[0] >= 'A' && l[0] <= 'Z') return true;
    return false;
}
}  // namespace

int main(int argc, char** argv) {
    using namespace quillrush;
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        std::optional<ScreenImage> picture = ReadBmp(std::filesystem::path(argv[i]));
        if (!picture) {
            std::fprintf(stderr, "%s: not a readable BMP file\n", argv[i]);
            status = 2;
            continue;
        }
        platform::fake::FakeDesktop desktop;
        desktop.SetScreenSize(picture->width() + 100, picture->height() + 100);
        platform::fake::FakeWindow window;
        window.title = "Runeblitz - in letter lark - Chromium";
        window.windowClass = "Chromium";
        window.outer = {0, 0, picture->width(), picture->height()};
        window.picture = std::move(*picture);
        desktop.AddWindow(std::move(window));
        GameLocator locator(desktop);
        NewLetterFlags flags;
        BoardScanner scanner(locator, flags, {});
        const auto start = std::chrono::steady_clock::now();
        const bool located = locator.LocateGameArea();
        bool scanned = located && scanner.ScanBoard();
        // The bonus row is looked for at one of its three places per scan,
        // as the program does on its next scans.
        for (int more = 0; scanned && more < 2 && LayoutOf(locator.area()) == BoardLayout::Row &&
                           locator.area().rowLabel && !AnyLetter(scanner.scannedLetters());
             ++more)
            scanned = scanner.ScanBoard();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const GameArea& area = locator.area();
        const BoardLayout layout = LayoutOf(area);
        std::string letters;
        for (const std::string& l : scanner.scannedLetters()) {
            const char c = l.empty() ? '?' : l[0];
            letters += (c >= 'A' && c <= 'Z') || c == '"' ? c : (layout == BoardLayout::Easy && c == ' ') ? '_' : '?';
        }
        std::printf("%s located=%d factor=%.4f smooth=%d layout=%s letters=%s ms=%.3f\n", argv[i], located ? 1 : 0,
                    area.scale.factor, area.scale.smooth ? 1 : 0,
                    layout == BoardLayout::Row ? "row" : layout == BoardLayout::Easy ? "easy" : "regular",
                    scanned ? letters.c_str() : "-", ms);
    }
    return status;
}
