// Measures the dictionary editor on a large word list: how long it takes
// from opening until every word is listed and painted, how late the event
// loop runs meanwhile, and how long one search keystroke, one Add, one
// Remove and one Save take on the full list.
//
//   quillrush-editor-open [--dict FILE] [--runs N]
//
// FILE defaults to /usr/share/dict/american-english-insane. Prints one line
// per run:
//   run=1 open_ms=... max_late_ms=... words=... type_ms=... add_ms=... remove_ms=... save_ms=...
// and the worst open_ms of all runs. Saves go to a copy in a scratch
// directory, never to FILE. Use QT_QPA_PLATFORM=offscreen without a display.

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "editor/edit_dictionary.h"
#include "editor/editor_word_model.h"
#include "settings/app_settings.h"

namespace {

using namespace quillrush;

struct RunResult {
    double openMs = 0;
    double maxLateMs = 0;
    double typeMs = 0;
    double addMs = 0;
    double removeMs = 0;
    double saveMs = 0;
    int words = 0;
    bool ok = false;
};

double Ms(const QElapsedTimer& clock) { return static_cast<double>(clock.nsecsElapsed()) / 1e6; }

RunResult MeasureOnce(const std::string& dictionary) {
    RunResult result;
    QTemporaryDir scratch;
    const QString copy = scratch.filePath(QStringLiteral("dictionary.dat"));
    if (!scratch.isValid() || !QFile::copy(QString::fromStdString(dictionary), copy)) return result;

    AppSettings settings;
    settings.DictFile = copy.toStdString();
    CEditDictionary::Environment environment;
    environment.sharedConfigFile = scratch.filePath(QStringLiteral("none.conf")).toStdString();  // never created

    constexpr int kPeriodMs = 5;
    QElapsedTimer clock;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(kPeriodMs);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        result.maxLateMs = std::max(result.maxLateMs, Ms(sinceTick) - kPeriodMs);
        sinceTick.restart();
    });

    clock.start();
    sinceTick.start();
    ticker.start();
    CEditDictionary editor(settings, environment);
    editor.show();
    // Until the words are listed (at most a minute), then one full paint of the list.
    {
        QEventLoop wait;
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!editor.Loading() && editor.StatusText() == "Loading Completed") wait.quit();
        });
        QTimer::singleShot(60000, &wait, &QEventLoop::quit);
        poll.start();
        wait.exec();
    }
    editor.List()->viewport()->repaint();
    result.openMs = Ms(clock);
    ticker.stop();
    result.words = editor.Model()->rowCount();
    if (editor.StatusText() != "Loading Completed") {
        std::fprintf(stderr, "status: %s\n", editor.StatusText().c_str());
        return result;
    }

    auto* search = static_cast<QLineEdit*>(editor.Control(editor_ids::kSearchEdit));
    clock.restart();
    search->setText(QStringLiteral("quill"));
    editor.List()->viewport()->repaint();
    result.typeMs = Ms(clock);

    static_cast<QLineEdit*>(editor.Control(editor_ids::kAddEdit))->setText(QStringLiteral("aaaquillrushword"));
    clock.restart();
    editor.OnAdd();
    editor.List()->viewport()->repaint();
    result.addMs = Ms(clock);

    static_cast<QLineEdit*>(editor.Control(editor_ids::kRemoveEdit))->setText(QStringLiteral("aaaquillrushword"));
    clock.restart();
    editor.OnRemove();
    editor.List()->viewport()->repaint();
    result.removeMs = Ms(clock);

    clock.restart();
    const bool saved = editor.SaveWordList();
    result.saveMs = Ms(clock);
    result.ok = saved;
    if (!saved) std::fprintf(stderr, "status: %s\n", editor.StatusText().c_str());
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::string dictionary = "/usr/share/dict/american-english-insane";
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dict") == 0 && i + 1 < argc) {
            dictionary = argv[++i];
        } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: %s [--dict FILE] [--runs N]\n", argv[0]);
            return 2;
        }
    }
    double worst = 0;
    for (int run = 1; run <= runs; ++run) {
        const RunResult r = MeasureOnce(dictionary);
        if (!r.ok) {
            std::fprintf(stderr, "run %d failed: cannot read or save %s\n", run, dictionary.c_str());
            return 1;
        }
        worst = std::max(worst, r.openMs);
        std::printf("run=%d open_ms=%.1f max_late_ms=%.1f words=%d type_ms=%.2f add_ms=%.2f remove_ms=%.2f save_ms=%.1f\n",
                    run, r.openMs, r.maxLateMs, r.words, r.typeMs, r.addMs, r.removeMs, r.saveMs);
    }
    std::printf("worst open_ms=%.1f over %d runs\n", worst, runs);
    return 0;
}
