// Measures how late the user-interface thread's event loop runs while the
// main window loads a dictionary and runs the first search.
//
//   quillrush-load-latency [--dict FILE] [--letters TEN] [--runs N]
//
// A 5 ms timer runs on the user-interface thread from just before the load
// starts until "Searching Completed" is shown; each tick records how much
// later than due it came, and it goes on for half a second after that, while
// the word columns lay out and paint. Prints one line per run and a summary:
//   run=1 load_ms=... ticks=... max_late_ms=... p99_late_ms=... words=...
// Use QT_QPA_PLATFORM=offscreen to run without a display.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/dictionary_dlg.h"

namespace {

struct RunResult {
    double loadMs = 0;
    double maxLateMs = 0;
    double p99LateMs = 0;
    std::size_t ticks = 0;
    std::size_t words = 0;
};

// Runs the window's start-up with `dictionary` as its DictFile; the tiles
// show `letters` for the first search.
RunResult MeasureOneLoad(const std::string& dictionary, const quillrush::TileLetters& letters) {
    using namespace quillrush;
    QTemporaryDir directory;
    QFile settings(directory.filePath(QStringLiteral("Glyphmoor.ini")));
    if (!directory.isValid() || !settings.open(QIODevice::WriteOnly)) return {};
    settings.write(("[GENERAL]\nAlwaysHint:=0\n[DICTIONARY]\nDictFile:=" + dictionary + "\n").c_str());
    settings.close();
    DialogEnvironment environment;
    environment.programDirectory = directory.path().toStdString();
    environment.settingsPath = settings.fileName().toStdString();
    CDictionaryDlg dialog(environment);
    dialog.show();

    constexpr int kPeriodMs = 5;
    constexpr int kTailMs = 500;
    std::vector<double> lateness;
    QElapsedTimer clock;
    qint64 due = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(kPeriodMs);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        lateness.push_back(std::max<qint64>(0, now - due) / 1e6);
        due = now + kPeriodMs * 1000000LL;
    });

    bool completed = false;
    CDictionaryDlg::Hooks hooks;
    hooks.statusShown = [&](const std::string& text) {
        if (text == "Searching Completed") completed = true;
    };
    dialog.SetHooks(hooks);
    clock.start();
    due = kPeriodMs * 1000000LL;
    ticker.start();
    // The greeting goes on the tiles during start-up; other letters replace
    // it before the loader asks for them.
    dialog.OnInitDialog();
    dialog.Board().SetTileLetters(letters);
    // Bounded: a load that never completes ends the run after a minute.
    while (!completed && clock.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double loadMs = clock.nsecsElapsed() / 1e6;
    // The views lay out and paint the new columns after the load has ended:
    // keep measuring a little longer so that work is counted too.
    const qint64 tailEnd = clock.elapsed() + kTailMs;
    while (clock.elapsed() < tailEnd) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ticker.stop();

    RunResult result;
    result.loadMs = loadMs;
    result.ticks = lateness.size();
    result.words = dialog.Store()->Count();
    if (!lateness.empty()) {
        std::sort(lateness.begin(), lateness.end());
        result.maxLateMs = lateness.back();
        result.p99LateMs = lateness[std::min(lateness.size() - 1, lateness.size() * 99 / 100)];
    }
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::string dictionary = "/usr/share/dict/american-english-insane";
    std::string letters = "GLYPHMOOR!";
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dict") == 0 && i + 1 < argc)
            dictionary = argv[++i];
        else if (std::strcmp(argv[i], "--letters") == 0 && i + 1 < argc)
            letters = argv[++i];
        else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: quillrush-load-latency [--dict FILE] [--letters TEN] [--runs N]\n");
            return 2;
        }
    }
    if (letters.size() != quillrush::kTileCount) {
        std::fprintf(stderr, "quillrush-load-latency: LETTERS must be ten characters\n");
        return 2;
    }
    quillrush::TileLetters tiles;
    for (std::size_t i = 0; i < tiles.size(); ++i) tiles[i] = std::string(1, letters[i]);

    double worst = 0;
    for (int run = 1; run <= runs; ++run) {
        const RunResult r = MeasureOneLoad(dictionary, tiles);
        worst = std::max(worst, r.maxLateMs);
        std::printf("run=%d load_ms=%.1f ticks=%zu max_late_ms=%.2f p99_late_ms=%.2f words=%zu\n", run, r.loadMs,
                    r.ticks, r.maxLateMs, r.p99LateMs, r.words);
    }
    std::printf("worst_max_late_ms=%.2f\n", worst);
    return 0;
}
