// Measures what one repaint of the ticker strip costs on the user-interface
// thread, for a text that fits and for one that scrolls (wrapping included).
//
//   quillrush-ticker-paint-cost [--repaints N]
//
// Prints one line per case: case=... repaints=... median_us=... p99_us=... max_us=...
// Use QT_QPA_PLATFORM=offscreen to run without a display.

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ticker/ticker_strip.h"

namespace {

using quillrush::TickerEntry;

TickerEntry CurrentEntry(const std::string& text) {
    TickerEntry entry;
    entry.start.tm_year = 100;  // 2000
    entry.start.tm_mday = 1;
    entry.end.tm_year = 199;  // 2099
    entry.end.tm_mday = 1;
    entry.seconds = 1000000;
    entry.audience = "ALL";
    entry.text = text;
    return entry;
}

void Measure(const char* name, const std::string& text, int repaints) {
    QWidget window;
    window.resize(268, 360);
    QWidget status(&window);
    status.setGeometry(0, 350, 268, 32);  // the main window's status line
    window.show();

    quillrush::TickerStripConfig config;
    config.entries = {CurrentEntry(text)};
    config.audienceKeys = {"ALL"};
    config.runTimers = false;
    quillrush::TickerStrip strip(status, std::move(config));
    QApplication::processEvents();  // the window is exposed
    strip.repaint();                  // first paint: backing store and glyph caches
    if (!strip.isVisible() || strip.ShownText().isEmpty()) {
        std::fprintf(stderr, "case=%s: the strip did not paint\n", name);
        std::exit(1);
    }

    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(repaints));
    QElapsedTimer clock;
    for (int i = 0; i < repaints; ++i) {
        clock.start();
        strip.repaint();
        micros.push_back(static_cast<double>(clock.nsecsElapsed()) / 1000.0);
    }
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) { return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))]; };
    std::printf("case=%s chars=%d fit=%d repaints=%d median_us=%.1f p99_us=%.1f max_us=%.1f\n", name,
                strip.Length(), strip.FitCount(), repaints, at(0.5), at(0.99), micros.back());
}

}  // namespace

int main(int argc, char** argv) {
    int repaints = 2000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--repaints") == 0) repaints = std::max(1, std::atoi(argv[++i]));
    QApplication app(argc, argv);

    Measure("fits", "Runeblitz news", repaints);
    Measure("scrolls",
            "Quillrush 4.4 is out: faster scans, a larger dictionary and the new practice board. "
            "Tournament on Saturday at 8 PM in the Lumo lobby - bring your best words!",
            repaints);
    return 0;
}
