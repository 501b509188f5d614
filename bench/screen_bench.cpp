// Screen reading speed: the anchor search over a 960 x 540 quarter of the
// client area (anchor near the bottom-right corner, the last place the search
// reaches) and a whole board scan of the practice board's fixtures, both over
// the in-memory desktop. Capture from a real display is platform_bench's.
//   screen_bench [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/fake/fake_desktop.h"
#include "screen/board_scanner.h"
#include "screen/resources.h"
#include "screen/template_catalogue.h"
#include "screen/template_search.h"

namespace {

using namespace quillrush;
using platform::Point;

// The fixtures: cuts of a 1000 x 750 client area, anchor at (610, 95) of the file.
constexpr Point kAnchorInFixture{610, 95};

std::optional<ScreenImage> Fixture(const std::string& name) {
    return ReadBmp(std::string(QUILLRUSH_TEST_DATA) + "/fixtures/" + name + ".bmp");
}

ScreenImage Filled(std::int32_t width, std::int32_t height, Colour colour) {
    ScreenImage image;
    image.Create(width, height, 24);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) image.SetPixelColor(x, y, colour);
    return image;
}

// Copies `part` with its top-left corner at (left, top), top-down; what falls
// outside `picture` is dropped.
void Paste(ScreenImage& picture, const ScreenImage& part, std::int32_t left, std::int32_t top) {
    for (std::int32_t y = 0; y < part.height(); ++y) {
        for (std::int32_t x = 0; x < part.width(); ++x) {
            const Rgb c = part.PixelColor(x, part.height() - 1 - y);
            picture.SetPixelColor(left + x, picture.height() - 1 - (top + y), MakeColour(c.red, c.green, c.blue));
        }
    }
}

enum class Background {
    PracticePage,
    Noise,
    // Every pixel shares the anchor colour's blue byte, so each candidate
    // passes the first-byte test and must be compared.
    AnchorBlue,
};

// A 960 x 540 quarter with the practice board cut so that the anchor's
// centre lies at (954, 535): its block touches the quarter's last column and
// ends two lines above the bottom.
std::optional<ScreenImage> Quarter(Background background) {
    const std::optional<ScreenImage> fixture = Fixture("regular");
    if (!fixture) return std::nullopt;
    const Rgb page = fixture->PixelColor(0, fixture->height() - 1);
    ScreenImage quarter = Filled(960, 540, MakeColour(page.red, page.green, page.blue));
    if (background == Background::Noise) {
        std::uint32_t seed = 12345;
        for (std::int32_t y = 0; y < 540; ++y) {
            unsigned char* row = quarter.Row(y);
            for (std::uint32_t i = 0; i < quarter.rowStride(); ++i) {
                seed = seed * 1664525u + 1013904223u;
                row[i] = static_cast<unsigned char>(seed >> 24);
            }
        }
    }
    if (background == Background::AnchorBlue) {
        for (std::int32_t y = 0; y < 540; ++y)
            for (std::int32_t x = 0; x < 960; ++x) quarter.SetPixelColor(x, y, MakeColour(x & 0xFF, y & 0x7F, 1));
    }
    Paste(quarter, *fixture, 954 - kAnchorInFixture.x, 535 - kAnchorInFixture.y);
    return quarter;
}

void AnchorSearch(benchmark::State& state, Background background) {
    const std::optional<ScreenImage> quarter = Quarter(background);
    const std::optional<ScreenImage> anchor = LoadTemplate(kAnchorMarker);
    if (!quarter || !anchor) {
        state.SkipWithError("fixture or anchor template missing");
        return;
    }
    std::optional<Point> found;
    for (auto _ : state) {
        found = FindTemplate(*quarter, *anchor);
        benchmark::DoNotOptimize(found);
    }
    if (found != Point{954, 535}) state.SkipWithError("the anchor was not found where it is");
}

void BM_AnchorSearch960x540PracticePage(benchmark::State& state) { AnchorSearch(state, Background::PracticePage); }
void BM_AnchorSearch960x540Noise(benchmark::State& state) { AnchorSearch(state, Background::Noise); }
BENCHMARK(BM_AnchorSearch960x540PracticePage)->Unit(benchmark::kMicrosecond);
void BM_AnchorSearch960x540AnchorBlue(benchmark::State& state) { AnchorSearch(state, Background::AnchorBlue); }
BENCHMARK(BM_AnchorSearch960x540Noise)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnchorSearch960x540AnchorBlue)->Unit(benchmark::kMicrosecond);

// A 1920 x 1080 browser window (no frame) showing the practice board with
// the anchor near the bottom-right of the client area's top-right quarter.
platform::WindowId AddBigGameWindow(platform::fake::FakeDesktop& fake, const ScreenImage& quarter) {
    platform::fake::FakeWindow window;
    window.title = "Runeblitz - in letter lark";
    window.windowClass = "Chromium";
    window.outer = {0, 0, 1920, 1080};
    window.picture = Filled(1920, 1080, MakeColour(255, 255, 255));
    Paste(window.picture, quarter, 960, 0);
    fake.SetScreenSize(1920, 1080);
    return fake.AddWindow(std::move(window));
}

// The search as the locator runs it: capture of the quarter, template load, search.
void BM_AnchorSearchInClientPart1920x1080(benchmark::State& state) {
    const std::optional<ScreenImage> quarter = Quarter(Background::PracticePage);
    if (!quarter) {
        state.SkipWithError("fixture missing");
        return;
    }
    platform::fake::FakeDesktop fake;
    const platform::WindowId window = AddBigGameWindow(fake, *quarter);
    std::optional<Point> found;
    for (auto _ : state) {
        found = FindTemplateInClientPart(fake, window, kAnchorMarker, ClientPart::TopRight);
        benchmark::DoNotOptimize(found);
    }
    if (found != Point{960 + 954, 535}) state.SkipWithError("the anchor was not found where it is");
}
BENCHMARK(BM_AnchorSearchInClientPart1920x1080)->Unit(benchmark::kMicrosecond);

// A 1000 x 750 window showing a fixture where the capture tool found it.
platform::WindowId AddFixtureWindow(platform::fake::FakeDesktop& fake, const ScreenImage& fixture) {
    platform::fake::FakeWindow window;
    window.title = "Runeblitz - in letter lark";
    window.windowClass = "Chromium";
    window.outer = {0, 0, 1000, 750};
    const Rgb page = fixture.PixelColor(0, fixture.height() - 1);
    window.picture = Filled(1000, 750, MakeColour(page.red, page.green, page.blue));
    Paste(window.picture, fixture, 185, 15);
    return fake.AddWindow(std::move(window));
}

// Times scans of a located board; the run is void unless every scan
// succeeded and the last one read `expected`.
void TimeScans(benchmark::State& state, BoardScanner& scanner, const std::string& expected) {
    bool ok = true;
    for (auto _ : state) ok = scanner.ScanBoard() && ok;
    std::string read;
    for (const std::string& letter : scanner.scannedLetters()) read += letter;
    if (!ok || read != expected) state.SkipWithError(("read " + read).c_str());
}

// One scan: the located path of the locator (both label searches), ten
// tile captures, reductions and glyph searches. The board is the same every
// time, so no letters are handed over.
void ScanBoardOf(benchmark::State& state, const char* name, const char* expected) {
    const std::optional<ScreenImage> fixture = Fixture(name);
    if (!fixture) {
        state.SkipWithError("fixture missing");
        return;
    }
    platform::fake::FakeDesktop fake;
    AddFixtureWindow(fake, *fixture);
    GameLocator locator(fake);
    NewLetterFlags play;
    BoardScanner scanner(locator, play, {});
    const ScanOutcome first = ScanForSolve(scanner);
    if (first == ScanOutcome::NotLocated || first == ScanOutcome::ScanFailed || first == ScanOutcome::Blocked) {
        state.SkipWithError("the game was not located");
        return;
    }
    TimeScans(state, scanner, expected);
}

void BM_ScanBoardRegular(benchmark::State& state) { ScanBoardOf(state, "regular", "QUICKVYNGT"); }
void BM_ScanBoardEasy(benchmark::State& state) { ScanBoardOf(state, "easy", "JO FUL AC "); }
void BM_ScanBoardRow(benchmark::State& state) { ScanBoardOf(state, "row1", "ABCDEFGHIJ"); }
// Ten tiles of which none reads: every glyph of the set is tried on each.
void BM_ScanBoardNothingReadable(benchmark::State& state) { ScanBoardOf(state, "playagain", "          "); }
BENCHMARK(BM_ScanBoardRegular)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanBoardEasy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanBoardRow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanBoardNothingReadable)->Unit(benchmark::kMicrosecond);

// The scaled fixtures (tests/data/fixtures/scaled): cuts of a 1500 x 1100
// client area of Chromium at a display scale, pasted back where they were.
platform::WindowId AddScaledWindow(platform::fake::FakeDesktop& fake, const ScreenImage& crop, Point at) {
    platform::fake::FakeWindow window;
    window.title = "Runeblitz - in letter lark";
    window.windowClass = "Chromium";
    window.outer = {0, 0, 1500, 1100};
    const Rgb page = crop.PixelColor(0, crop.height() - 1);
    window.picture = Filled(1500, 1100, MakeColour(page.red, page.green, page.blue));
    Paste(window.picture, crop, at.x, at.y);
    fake.SetScreenSize(1600, 1200);
    return fake.AddWindow(std::move(window));
}

// The scaled fixture `name` in a browser window on `fake`; false (and the
// benchmark skipped) when the file is missing.
bool ShowScaledFixture(benchmark::State& state, platform::fake::FakeDesktop& fake, const char* name, Point at) {
    const std::optional<ScreenImage> crop = Fixture(std::string("scaled/") + name);
    if (!crop) {
        state.SkipWithError("fixture missing");
        return false;
    }
    AddScaledWindow(fake, *crop, at);
    return true;
}

// Locating and scanning a scaled board once it is located: the marker
// check, both labels and ten tiles mapped back to 100 % and read. Compare
// with BM_ScanBoardRegular, the same work at 100 %.
void ScanScaledBoardOf(benchmark::State& state, const char* name, Point at, const char* expected) {
    platform::fake::FakeDesktop fake;
    if (!ShowScaledFixture(state, fake, name, at)) return;
    GameLocator locator(fake);
    NewLetterFlags play;
    BoardScanner scanner(locator, play, {});
    if (ScanForSolve(scanner) != ScanOutcome::NewLetters || !locator.area().scale.scaled()) {
        state.SkipWithError("the scaled board was not read");
        return;
    }
    TimeScans(state, scanner, expected);
}

// The first location of a scaled board: the 100 % search that finds no
// 100 % marker, the scaled marker and the choice of the factor. It runs
// once per game window and size, and again when the page changes its zoom.
void LocateScaledBoard(benchmark::State& state, const char* name, Point at) {
    platform::fake::FakeDesktop fake;
    if (!ShowScaledFixture(state, fake, name, at)) return;
    bool ok = true;
    for (auto _ : state) {
        GameLocator locator(fake);
        ok = locator.LocateGameArea() && locator.area().scale.scaled() && ok;
    }
    if (!ok) state.SkipWithError("the scaled board was not located");
}

void BM_ScanScaledBoard150Pixelated(benchmark::State& state) {
    ScanScaledBoardOf(state, "regular-150-pixelated", {405, 30}, "QUICKVYNGT");
}
void BM_ScanScaledBoard200Pixelated(benchmark::State& state) {
    ScanScaledBoardOf(state, "regular-200-pixelated", {290, 40}, "QUICKVYNGT");
}
void BM_ScanScaledBoard150Smooth(benchmark::State& state) {
    ScanScaledBoardOf(state, "regular-150-smooth", {405, 30}, "WHELPSMADZ");
}
void BM_ScanScaledBoard200Smooth(benchmark::State& state) {
    ScanScaledBoardOf(state, "regular-200-smooth", {290, 40}, "EBOQCGJFRX");
}
BENCHMARK(BM_ScanScaledBoard150Pixelated)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanScaledBoard200Pixelated)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanScaledBoard150Smooth)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanScaledBoard200Smooth)->Unit(benchmark::kMicrosecond);

void BM_LocateScaledBoard150Pixelated(benchmark::State& state) {
    LocateScaledBoard(state, "regular-150-pixelated", {405, 30});
}
void BM_LocateScaledBoard200Pixelated(benchmark::State& state) {
    LocateScaledBoard(state, "regular-200-pixelated", {290, 40});
}
void BM_LocateScaledBoard150Smooth(benchmark::State& state) { LocateScaledBoard(state, "regular-150-smooth", {405, 30}); }
BENCHMARK(BM_LocateScaledBoard150Pixelated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocateScaledBoard200Pixelated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocateScaledBoard150Smooth)->Unit(benchmark::kMillisecond);

}  // namespace
