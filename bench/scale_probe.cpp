// Reads the game's board the way Quillrush reads the live window, at
// whatever scale the page is drawn: locate (the 100 % path, then the scaled
// search), scan the board, and print what was read. The measurement script
// bench/scale_reading.py runs it.
//
//   quillrush-scale-probe SHOT.bmp [SHOT.bmp...]
//   quillrush-scale-probe --live [--keep-failures DIR]
//
// File mode reads screenshots of the game's window (in an in-memory
// desktop). Live mode reads the browser window on the X display through
// Quillrush's own X11 layer (it sends no input): one request a line on
// stdin, "WINDOW NAME [EXPECTED]" (the X window id, a name for the answer,
// the letters the board should read), answered once the window shows a new
// board: a board is read only after its tiles changed from the last board
// read and then held still for a frame (with no tiles known yet, the whole
// client area must hold still for a tenth of a second). --keep-failures
// saves the window's client area as DIR/NAME.bmp when the letters read are
// not EXPECTED.
//
// One line per picture or request:
//   <file|NAME> located=0|1 factor=F smooth=0|1 layout=regular|easy|row letters=<10 chars> ms=<locate+scan>
// (unread tiles show as '?', the Easy layout's hidden tiles as '_'); live
// mode adds drawn=0|1 (0: no new board came within 3 s, nothing read),
// wait_ms=<time from the request until the new board held still>,
// window=other (the locator chose another window: not read) and kept=PATH.
// Exit status 0, or 2 for a picture that cannot be read, bad arguments or
// no X display.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "board_probe.h"
#include "platform/fake/fake_desktop.h"
#include "screen/screen_image.h"

#ifdef QUILLRUSH_PROBE_LIVE
#include "live_probe.h"
#endif

namespace {

int ReadFiles(int count, char** files) {
    using namespace quillrush;
    int status = 0;
    for (int i = 0; i < count; ++i) {
        std::optional<ScreenImage> picture = ReadBmp(std::filesystem::path(files[i]));
        if (!picture) {
            std::fprintf(stderr, "%s: not a readable BMP file\n", files[i]);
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
        const bench::BoardReading reading = bench::ReadBoard(desktop);
        std::printf("%s %s\n", files[i], bench::DescribeReading(reading).c_str());
    }
    return status;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: quillrush-scale-probe SHOT.bmp [SHOT.bmp...]\n"
                 "       quillrush-scale-probe --live [--keep-failures DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    if (std::strcmp(argv[1], "--live") != 0) return ReadFiles(argc - 1, argv + 1);
    std::optional<std::filesystem::path> keep;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--keep-failures") == 0 && i + 1 < argc) {
            keep = argv[++i];
            std::error_code error;
            if (!std::filesystem::is_directory(*keep, error)) {
                std::fprintf(stderr, "quillrush-scale-probe: %s is not a folder\n", keep->c_str());
                return 2;
            }
        } else {
            return Usage();
        }
    }
#ifdef QUILLRUSH_PROBE_LIVE
    return quillrush::bench::RunLiveProbe(keep);
#else
    std::fprintf(stderr, "quillrush-scale-probe: built without the X11 desktop layer, no live mode\n");
    return 2;
#endif
}
