// The portal desktop's own work per read and per click, on a GNOME monitor
// at scale 2 (3840 x 2600 frames): copying the game area and the whole
// share out of a frame, the check of a click point against the board's
// last read, the look at each new frame for our pressed points (on
// PipeWire's thread), and mapping a pixel to the pointer's motion in both
// of mutter's layout modes. No bus or compositor needed:
//   build/release/bench/portal_bench

#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/wayland/portal/frame_convert.h"
#include "platform/wayland/portal/pointer_mapping.h"
#include "platform/wayland/portal/reference_pictures.h"
#include "screen/screen_image.h"

namespace {

using platform::Point;
using platform::Rect;
using namespace platform::wayland;

constexpr Point kFrame{3840, 2600};
// The practice board's game area and one tile at scale 2.
constexpr Rect kGameArea{1296, 430, 2508, 1433};
constexpr Point kTile{1808, 1052};

const Frame& ScaleTwoFrame() {
    static const Frame frame = [] {
        Frame f;
        f.width = kFrame.x;
        f.height = kFrame.y;
        f.stride = kFrame.x * 4;
        f.pixels.resize(static_cast<std::size_t>(f.stride) * f.height);
        for (std::size_t i = 0; i < f.pixels.size(); ++i) f.pixels[i] = static_cast<std::uint8_t>(i * 31 >> 4);
        return f;
    }();
    return frame;
}

void BM_CopyGameAreaScale2(benchmark::State& state) {
    quillrush::ScreenImage out;
    for (auto _ : state) benchmark::DoNotOptimize(CopyFrameRegion(ScaleTwoFrame(), kGameArea, out));
}
BENCHMARK(BM_CopyGameAreaScale2)->Unit(benchmark::kMillisecond);

void BM_CopyWholeShareScale2(benchmark::State& state) {
    quillrush::ScreenImage out;
    for (auto _ : state) benchmark::DoNotOptimize(CopyFrameRegion(ScaleTwoFrame(), {0, 0, kFrame.x, kFrame.y}, out));
}
BENCHMARK(BM_CopyWholeShareScale2)->Unit(benchmark::kMillisecond);

// What each click's check does: copy the patch, compare it with the read.
void BM_ClickPointCheckScale2(benchmark::State& state) {
    ReferencePictures references;
    quillrush::ScreenImage area, patch;
    CopyFrameRegion(ScaleTwoFrame(), kGameArea, area);
    references.Keep(kGameArea, kFrame, area);
    const Rect first = PatchAround(kTile, kFrame);
    CopyFrameRegion(ScaleTwoFrame(), first, patch);
    if (!references.Unchanged(first, kFrame, patch)) state.SkipWithError("the unchanged point was refused");
    for (auto _ : state) {
        const Rect around = PatchAround(kTile, kFrame);
        CopyFrameRegion(ScaleTwoFrame(), around, patch);
        benchmark::DoNotOptimize(references.Unchanged(around, kFrame, patch));
    }
}
BENCHMARK(BM_ClickPointCheckScale2)->Unit(benchmark::kMicrosecond);

// Every frame while a word's presses are kept: all of them, none yet lit.
void BM_PressedLooksObserveScale2(benchmark::State& state) {
    PressedLooks looks;
    for (int i = 0; i < PressedLooks::kKept; ++i) looks.Keep(ScaleTwoFrame(), {kTile.x + 40 * i, kTile.y});
    for (auto _ : state) looks.Observe(ScaleTwoFrame());
}
BENCHMARK(BM_PressedLooksObserveScale2)->Unit(benchmark::kMicrosecond);

void PointerMove(benchmark::State& state, Point stream) {
    const auto map = PointerMapping::For(kFrame, stream, PointerSpace::FramePixels);
    std::int32_t x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map->MoveTo({x, 1000}));
        x = (x + 7) % kFrame.x;
    }
}
void BM_PointerMoveScale2Physical(benchmark::State& state) { PointerMove(state, kFrame); }
void BM_PointerMoveScale2Logical(benchmark::State& state) { PointerMove(state, {kFrame.x / 2, kFrame.y / 2}); }
BENCHMARK(BM_PointerMoveScale2Physical);
BENCHMARK(BM_PointerMoveScale2Logical);

}  // namespace
