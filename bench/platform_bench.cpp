// Capturing a 960 x 540 region of a window through the X11 desktop, with
// shared memory and with plain GetImage requests, from the screen and from
// the window's own pixels (as under Xwayland). Needs an X display:
//   DISPLAY=:96 platform_bench

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/x11/x11_desktop.h"
#include "screen/screen_image.h"

#include <X11/Xlib.h>

namespace {

using platform::x11::CaptureSource;

void CaptureRegion(benchmark::State& state, bool sharedMemory, CaptureSource source) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("DISPLAY is not set");
        return;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("cannot open the display");
        return;
    }
    // A window of our own, on top of everything, to capture from.
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = 0x3366CC;
    const Window window = XCreateWindow(display, DefaultRootWindow(display), 20, 20, 1000, 600, 0, CopyFromParent,
                                        InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, window);
    XSync(display, False);

    platform::x11::X11Desktop desktop(platform::x11::Options{"", sharedMemory, source});
    if (source != CaptureSource::Automatic && desktop.CapturesWindowsThemselves() != (source == CaptureSource::Window)) {
        state.SkipWithError("the capture source differs from the request");
    }
    quillrush::ScreenImage picture;
    bool ok = true;
    for (auto _ : state) {
        ok = desktop.CaptureWindowRegion(window, {40, 60, 1000, 600}, picture) && ok;
        benchmark::DoNotOptimize(picture.bits());
    }
    if (!ok) state.SkipWithError("a capture failed");
    if (desktop.UsingSharedMemory() != sharedMemory) state.SkipWithError("shared memory state differs from the request");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 960 * 540 * 3);
    XDestroyWindow(display, window);
    XCloseDisplay(display);
}

// Automatic: the screen on Xvfb and Xorg, the window itself under Xwayland.
void BM_Capture960x540Shm(benchmark::State& state) { CaptureRegion(state, true, CaptureSource::Automatic); }
void BM_Capture960x540GetImage(benchmark::State& state) { CaptureRegion(state, false, CaptureSource::Automatic); }
void BM_Capture960x540WindowShm(benchmark::State& state) { CaptureRegion(state, true, CaptureSource::Window); }
void BM_Capture960x540WindowGetImage(benchmark::State& state) { CaptureRegion(state, false, CaptureSource::Window); }
BENCHMARK(BM_Capture960x540Shm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Capture960x540GetImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Capture960x540WindowShm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Capture960x540WindowGetImage)->Unit(benchmark::kMillisecond);

}  // namespace
