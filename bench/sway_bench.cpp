// The sway desktop at output scale 2: mapping a pixel to the virtual
// pointer's place (checked by mapping it back) and a window's logical
// rectangle to pixels, which need no compositor; and screen copies of the
// game area and of one tile, which need a sway session with a window
// shown, its output at the scale to measure:
//   tests/e2e/run-wayland.sh sway sh -c 'swaymsg output HEADLESS-1 mode 3840x2600 scale 2 &&
//       { xmessage -geometry 1400x1200+0+0 bench & sleep 2; build/release/bench/sway_bench; }'

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/wayland/sway/output_pixels.h"
#include "platform/wayland/sway/sway_desktop.h"
#include "screen/screen_image.h"

namespace {

using platform::wayland::sway::OutputPixels;

const OutputPixels& ScaleTwo() {
    static const OutputPixels pixels({{"HEADLESS-1", {0, 0, 1920, 1300}, 2.0}});
    return pixels;
}

void BM_PointerSpotScale2(benchmark::State& state) {
    const OutputPixels& pixels = ScaleTwo();
    std::int32_t x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pixels.PointerSpotFor({x, 1000}));
        x = (x + 7) % 3840;
    }
}
BENCHMARK(BM_PointerSpotScale2);

void BM_WindowToPixelsScale2(benchmark::State& state) {
    const OutputPixels& pixels = ScaleTwo();
    for (auto _ : state) benchmark::DoNotOptimize(pixels.ToPixels("HEADLESS-1", {40, 30, 1040, 780}));
}
BENCHMARK(BM_WindowToPixelsScale2);

// The largest shown window's region of `width` x `height` pixels.
void Capture(benchmark::State& state, std::int32_t width, std::int32_t height) {
    if (!std::getenv("SWAYSOCK")) {
        state.SkipWithError("not in a sway session (SWAYSOCK)");
        return;
    }
    platform::wayland::SwayDesktop desktop({.socketPath = {}, .movePointerOffCaptures = false});
    platform::WindowId window = platform::kNoWindow;
    std::int64_t area = 0;
    for (const platform::WindowId w : desktop.TopLevelWindows()) {
        const auto rect = desktop.WindowRect(w);
        if (rect && desktop.IsVisible(w) && std::int64_t{rect->width()} * rect->height() > area) {
            window = w;
            area = std::int64_t{rect->width()} * rect->height();
        }
    }
    const auto rect = window ? desktop.WindowRect(window) : std::nullopt;
    if (!rect || rect->width() < width || rect->height() < height) {
        state.SkipWithError("no shown window large enough");
        return;
    }
    quillrush::ScreenImage picture;
    bool ok = true;
    for (auto _ : state) {
        ok = desktop.CaptureWindowRegion(window, {0, 0, width, height}, picture) && ok;
        benchmark::DoNotOptimize(picture.bits());
    }
    if (!ok) state.SkipWithError(("a copy failed: " + desktop.ReadingProblem()).c_str());
}

// The game area (650 x 560 game pixels) and one tile (45 x 40) at scale 2.
void BM_CaptureGameAreaScale2(benchmark::State& state) { Capture(state, 1300, 1120); }
void BM_CaptureTileScale2(benchmark::State& state) { Capture(state, 90, 80); }
BENCHMARK(BM_CaptureGameAreaScale2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureTileScale2)->Unit(benchmark::kMillisecond);

}  // namespace
