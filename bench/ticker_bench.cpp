// What the ticker strip costs the user-interface thread for files up to the
// download cap (1 MiB): building the strip, one rebuild whose text changed,
// one repaint. Each is one stall of the window; all must stay far below 50 ms.
//
// Runs on Qt's offscreen platform: QT_QPA_PLATFORM=offscreen bench/ticker_bench

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "ticker/ticker_feed.h"
#include "ticker/ticker_strip.h"

namespace {

using quillrush::TickerEntry;
using quillrush::TickerStrip;
using quillrush::TickerStripConfig;

constexpr std::size_t kCap = 1 << 20;  // the download cap

// A ticker file of `bytes` bytes as the download hands it over, parsed.
std::vector<TickerEntry> Parsed(const std::string& file) { return quillrush::ParseTickerFile(file); }

constexpr const char* kDates = "1/1/2000 1:00\n12/31/2098 11:00 PM\n";

// One entry whose text fills the file: the worst case for one line.
std::vector<TickerEntry> OneLongLine(std::size_t bytes) {
    std::string file = std::string(kDates) + "1000\nALL\n";
    while (file.size() < bytes) file += "Weekend tournament in the Lumo lobby, caf\xC3\xA9 open. ";
    file.resize(bytes - 1);
    file += "\n";
    return Parsed(file);
}

// As many short entries as fit in `bytes` of file, each showing one second
// longer than the one before, so that every rebuild changes the text.
std::vector<TickerEntry> ManyEntries(std::size_t bytes) {
    std::string file;
    for (int i = 1;; ++i) {
        const std::string record = std::string(kDates) + std::to_string(i) + "\nALL\nNews " + std::to_string(i) + "\n";
        if (file.size() + record.size() > bytes) break;
        file += record;
    }
    return Parsed(file);
}

class Window {
public:
    Window() {
        window_.resize(268, 400);
        status_ = new QWidget(&window_);
        status_->setGeometry(0, 350, 268, 32);
        window_.show();
    }
    std::unique_ptr<TickerStrip> Strip(std::vector<TickerEntry> entries) {
        TickerStripConfig config;
        config.entries = std::move(entries);
        config.audienceKeys = {"ALL"};
        config.clock = [] { return std::time_t{1781520000}; };
        config.runTimers = false;
        return std::make_unique<TickerStrip>(*status_, std::move(config));
    }

private:
    QWidget window_;
    QWidget* status_ = nullptr;
};

Window& TheWindow() {
    static Window window;
    return window;
}

void BuildOneLine(benchmark::State& state) {
    const auto entries = OneLongLine(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(TheWindow().Strip(entries));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BuildOneLine)->Arg(40 << 10)->Arg(160 << 10)->Arg(static_cast<int64_t>(kCap))->Unit(benchmark::kMillisecond);

void BuildManyEntries(benchmark::State& state) {
    const auto entries = ManyEntries(kCap);
    for (auto _ : state) benchmark::DoNotOptimize(TheWindow().Strip(entries));
    state.counters["entries"] = static_cast<double>(entries.size());
}
BENCHMARK(BuildManyEntries)->Unit(benchmark::kMillisecond);

// Every rebuild drops the entry whose seconds ran out, so the text changes.
void RebuildManyEntries(benchmark::State& state) {
    auto strip = TheWindow().Strip(ManyEntries(kCap));
    for (auto _ : state) strip->Rebuild();
    state.counters["steps"] = strip->Steps();
}
BENCHMARK(RebuildManyEntries)->Iterations(50)->Unit(benchmark::kMillisecond);

void RebuildOneLine(benchmark::State& state) {
    auto strip = TheWindow().Strip(OneLongLine(kCap));
    for (auto _ : state) strip->Rebuild();
    state.counters["characters"] = strip->Length();
}
// The entry shows for 1000 rebuilds; fewer iterations keep it showing.
BENCHMARK(RebuildOneLine)->Iterations(500)->Unit(benchmark::kMillisecond);

void RepaintOneLine(benchmark::State& state) {
    auto strip = TheWindow().Strip(OneLongLine(kCap));
    // Painted into an image: the same paint, without waiting for a screen.
    QImage image(strip->size(), QImage::Format_RGB32);
    for (auto _ : state) strip->render(&image);
    state.counters["characters"] = strip->Length();
    state.counters["scrolled"] = strip->ScrollPosition();
}
BENCHMARK(RepaintOneLine)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
