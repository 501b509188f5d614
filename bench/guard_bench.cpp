// The cost of the check that every injected click passes (window state,
// point on the screen and in the client area, the stacking order above the
// game window, and a capture of the anchor marker's 8 x 6 pixels):
//   - over the in-memory desktop: the check's own work;
//   - over a real X display (run it under tests/e2e/run-e2e.sh, which brings
//     a window manager): a managed game window with three other top-level
//     windows above it, none covering the point.
//   tests/e2e/run-e2e.sh build/release/bench/guard_bench

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/fake/fake_desktop.h"
#include "platform/x11/x11_desktop.h"
#include "screen/game_locator.h"
#include "screen/input_guard.h"
#include "screen/screen_image.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace quillrush;
using platform::Point;

// The anchor colour everywhere: the marker matches wherever it is looked for.
constexpr unsigned long kAnchorPixel = 0xFF9701;  // red 255, green 151, blue 1 on a 24-bit TrueColor visual
constexpr Point kAnchor{700, 100};
constexpr Point kTile{300, 300};

ScreenImage AnchorColoured(std::int32_t width, std::int32_t height) {
    ScreenImage image;
    image.Create(width, height, 24);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) image.SetPixelColor(x, y, MakeColour(255, 151, 1));
    return image;
}

void BM_GuardFakeDesktop(benchmark::State& state) {
    platform::fake::FakeDesktop fake;
    platform::fake::FakeWindow game;
    game.title = "Runeblitz - in letter lark";
    game.outer = {40, 30, 1040, 780};
    game.picture = AnchorColoured(1000, 750);
    GameArea area;
    area.gameWindow = fake.AddWindow(std::move(game));
    for (int i = 0; i < 3; ++i) {
        platform::fake::FakeWindow other;
        other.outer = {1200, 100 * i, 1500, 100 * i + 80};
        fake.AddWindow(std::move(other));
    }
    area.anchor = kAnchor;
    area.located = true;
    area.confirmed = true;
    area.titleRule = 0;
    GuardVerdict verdict = GuardVerdict::Clear;
    for (auto _ : state) {
        verdict = CheckClickTarget(fake, area, kTile, ClickKind::Word);
        benchmark::DoNotOptimize(verdict);
    }
    if (verdict != GuardVerdict::Clear) state.SkipWithError("the check refused a safe click");
}
BENCHMARK(BM_GuardFakeDesktop)->Unit(benchmark::kMicrosecond);

// A managed window of our own at (x, y), mapped and waited for.
Window MapWindow(Display* display, int x, int y, unsigned width, unsigned height, unsigned long pixel,
                 const char* title) {
    XSetWindowAttributes attributes{};
    attributes.background_pixel = pixel;
    const Window window = XCreateWindow(display, DefaultRootWindow(display), x, y, width, height, 0, CopyFromParent,
                                        InputOutput, CopyFromParent, CWBackPixel, &attributes);
    XSizeHints hints{};
    hints.flags = USPosition | PPosition;
    hints.x = x;
    hints.y = y;
    XSetWMNormalHints(display, window, &hints);
    XStoreName(display, window, title);
    XMapRaised(display, window);
    XSync(display, False);
    return window;
}

bool Listed(platform::Desktop& desktop, Window window) {
    for (const platform::WindowId id : desktop.TopLevelWindows())
        if (id == window) return true;
    return false;
}

void BM_GuardX11(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("DISPLAY is not set");
        return;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("cannot open the display");
        return;
    }
    platform::x11::X11Desktop desktop;
    const Window game = MapWindow(display, 40, 30, 1000, 750, kAnchorPixel, "Runeblitz - in letter lark");
    std::vector<Window> others;
    for (int i = 0; i < 3; ++i)
        others.push_back(MapWindow(display, 1200, 100 + 150 * i, 300, 100, 0x3366CC, "other"));
    bool managed = false;
    for (int wait = 0; wait < 100 && !managed; ++wait) {
        managed = Listed(desktop, game) && Listed(desktop, others.back());
        if (!managed) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // drawn
    GameArea area;
    area.gameWindow = game;
    area.anchor = kAnchor;
    area.located = true;
    area.confirmed = true;
    area.titleRule = 0;
    GuardVerdict verdict = GuardVerdict::Clear;
    for (auto _ : state) {
        verdict = CheckClickTarget(desktop, area, kTile, ClickKind::Word);
        benchmark::DoNotOptimize(verdict);
    }
    if (!managed) state.SkipWithError("the windows were not listed by the window manager");
    else if (verdict != GuardVerdict::Clear) state.SkipWithError("the check refused a safe click");
    for (const Window w : others) XDestroyWindow(display, w);
    XDestroyWindow(display, game);
    XCloseDisplay(display);
}
BENCHMARK(BM_GuardX11)->Unit(benchmark::kMicrosecond);

// The title part of the check alone: the window's title read and matched
// against the rule that found it.
void BM_GameTitleX11(benchmark::State& state) {
    Display* display = std::getenv("DISPLAY") ? XOpenDisplay(nullptr) : nullptr;
    if (!display) {
        state.SkipWithError("no X display");
        return;
    }
    platform::x11::X11Desktop desktop;
    const Window game = MapWindow(display, 40, 30, 400, 300, kAnchorPixel, "Runeblitz - in letter lark");
    bool holds = false;
    for (auto _ : state) {
        holds = GameTitleHolds(desktop, game, 0);
        benchmark::DoNotOptimize(holds);
    }
    if (!holds) state.SkipWithError("the title did not pass its rule");
    XDestroyWindow(display, game);
    XCloseDisplay(display);
}
BENCHMARK(BM_GameTitleX11)->Unit(benchmark::kMicrosecond);

}  // namespace
