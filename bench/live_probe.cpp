#include "live_probe.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "board_probe.h"
#include "platform/x11/x11_desktop.h"
#include "read_only_desktop.h"
#include "screen/screen_image.h"
#include "screen/window_capture.h"

namespace quillrush::bench {
namespace {

using Clock = std::chrono::steady_clock;

// A redraw reaches the screen within a frame or two; these bound the wait
// for one so that a board that never comes costs seconds, not the run.
constexpr auto kPollInterval = std::chrono::milliseconds(4);
constexpr auto kSettle = std::chrono::milliseconds(20);  // a frame at 60 Hz, and some
// Without tiles to watch the whole client area is, where the clock may
// change it before the new board comes: the still picture must then last
// past the time the board's frame takes to follow its round event.
constexpr auto kLongSettle = std::chrono::milliseconds(100);
constexpr auto kRedrawLimit = std::chrono::seconds(3);

bool SamePixels(const ScreenImage& a, const ScreenImage& b) {
    return a.width() == b.width() && a.height() == b.height() && std::ranges::equal(a.pixelBlock(), b.pixelBlock());
}

std::optional<platform::Rect> ClientInWindow(platform::Desktop& desktop, platform::WindowId window) {
    std::optional<platform::Rect> client = desktop.ClientRect(window);
    if (!client || client->empty() || !ClientRectToWindow(desktop, window, *client)) return std::nullopt;
    return client;
}

// The tiles of a located board: the part of the window the next board
// must change (the clock beside them ticks on its own, so a changed clock
// must not pass for a new board). Nothing when no tile was placed.
std::optional<platform::Rect> TileRegion(platform::Desktop& desktop, const BoardReading& reading) {
    const std::optional<platform::Rect> client = ClientInWindow(desktop, reading.window);
    if (!client || !reading.located) return std::nullopt;
    std::optional<platform::Rect> tiles;
    for (const platform::Rect& r : reading.area.tileRects) {
        if (r.empty()) continue;
        tiles = tiles ? platform::Rect{std::min(tiles->left, r.left), std::min(tiles->top, r.top),
                                       std::max(tiles->right, r.right), std::max(tiles->bottom, r.bottom)}
                      : r;
    }
    if (!tiles) return std::nullopt;
    const platform::Rect inside{std::max(tiles->left, client->left), std::max(tiles->top, client->top),
                                std::min(tiles->right, client->right), std::min(tiles->bottom, client->bottom)};
    if (inside.empty()) return std::nullopt;
    return inside;
}

struct Watch {
    platform::WindowId window = platform::kNoWindow;
    platform::Rect region;
    bool tiles = false;  // the region holds just the last board's tiles
    ScreenImage before;  // the region as the last board showed it
};

// Waits until the window shows a new board: the watched region differs
// from the last board's and then stays the same over a settle interval
// (the board is drawn in one go, so a region that held still is whole).
// With nothing watched (the first board of a window) only the steadiness
// counts. False when no such picture came in time: the board is then not
// read, since a stale picture would be scored against the new letters.
bool WaitForNewBoard(platform::Desktop& desktop, platform::WindowId window, const std::optional<Watch>& watch) {
    const bool compare = watch && watch->window == window;
    std::optional<platform::Rect> region = compare ? std::optional<platform::Rect>(watch->region)
                                                   : ClientInWindow(desktop, window);
    if (!region) return false;
    const auto settle = compare && watch->tiles ? kSettle : kLongSettle;
    const Clock::time_point end = Clock::now() + kRedrawLimit;
    std::optional<ScreenImage> candidate;  // a changed picture waiting to prove steady
    while (Clock::now() < end) {
        WindowCapture now = CaptureWindowRegion(desktop, window, *region);
        if (!now.success) return false;
        if (candidate && SamePixels(*candidate, now.picture)) return true;
        candidate.reset();
        if (!compare || !SamePixels(watch->before, now.picture)) {
            candidate = std::move(now.picture);
            std::this_thread::sleep_for(settle);
        } else {
            std::this_thread::sleep_for(kPollInterval);
        }
    }
    return false;
}

std::string KeepCapture(platform::Desktop& desktop, platform::WindowId window, const std::filesystem::path& folder,
                        const std::string& name) {
    // The client area, like a screenshot of the window: the file mode reads it back.
    const std::optional<platform::Rect> client = ClientInWindow(desktop, window);
    if (!client) return "(window gone)";
    const WindowCapture capture = CaptureWindowRegion(desktop, window, *client);
    const std::filesystem::path path = folder / (name + ".bmp");
    if (!capture.success || !WriteBmp(capture.picture, path)) return "(not saved)";
    return path.string();
}

}  // namespace

int RunLiveProbe(const std::optional<std::filesystem::path>& keepFailures) {
    platform::x11::X11Desktop x11;
    if (const std::string reason = x11.Unavailable(); !reason.empty()) {
        std::fprintf(stderr, "quillrush-scale-probe: %s\n", reason.c_str());
        return 2;
    }
    ReadOnlyDesktop desktop(x11);
    std::optional<Watch> watch;
    std::optional<std::pair<platform::WindowId, platform::Rect>> lastTiles;
    std::string request;
    while (std::getline(std::cin, request)) {
        // WINDOW NAME [EXPECTED]: the X window the board is shown in, a name
        // for the answer (and a kept capture), the letters it should read.
        std::istringstream fields(request);
        unsigned long long window = 0;
        std::string name, expected;
        if (!(fields >> window >> name) || window == 0) {
            std::printf("%s error=request\n", request.c_str());
            std::fflush(stdout);
            continue;
        }
        fields >> expected;
        const Clock::time_point asked = Clock::now();
        const bool drawn = WaitForNewBoard(desktop, window, watch);
        const double waited = std::chrono::duration<double, std::milli>(Clock::now() - asked).count();
        BoardReading reading;
        if (drawn) reading = ReadBoard(desktop);
        // Only the asked-for window counts: a board read from any other
        // window would be scored against letters it never showed.
        const bool ownWindow = reading.window == window;
        if (!ownWindow) reading = BoardReading{};
        std::string line = name + " " + DescribeReading(reading) + " drawn=" + (drawn ? "1" : "0");
        char waitText[32];
        std::snprintf(waitText, sizeof waitText, " wait_ms=%.1f", waited);
        line += waitText;
        if (drawn && !ownWindow) line += " window=other";
        if (keepFailures && !expected.empty() && reading.letters != expected)
            line += " kept=" + KeepCapture(desktop, window, *keepFailures, name);

        // What the next board must change, taken before the answer goes out
        // (the script shows the next board as soon as it has it). A board
        // that was not located leaves the tiles where the last located one
        // had them (the page keeps its zoom within a window); without those,
        // the whole client area. A board that never came keeps the old
        // picture to compare.
        if (drawn) {
            if (ownWindow) {
                if (const std::optional<platform::Rect> tiles = TileRegion(desktop, reading))
                    lastTiles = {window, *tiles};
            }
            const bool tiles = lastTiles && lastTiles->first == window;
            const std::optional<platform::Rect> region =
                tiles ? std::optional<platform::Rect>(lastTiles->second) : ClientInWindow(desktop, window);
            watch.reset();
            if (region) {
                WindowCapture before = CaptureWindowRegion(desktop, window, *region);
                if (before.success) watch = Watch{window, *region, tiles, std::move(before.picture)};
            }
        }
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace quillrush::bench
