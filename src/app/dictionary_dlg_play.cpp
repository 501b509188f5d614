#include "app/dictionary_dlg_play.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/dialog_controls.h"
#include "app/dictionary_dlg.h"
#include "app/own_window_look.h"
#include "ui/qt_timer_host.h"
#include "ui/skin_bitmaps.h"
#include "app/skin_button.h"
#include "common/status.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace quillrush {
namespace {

void TraceLine(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Tracing: every mouse press any window of the program receives, so that a
// test can prove no injected click landed on Quillrush itself.
class PressTracer final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A press passed on to a parent widget shows twice; a count of none is what matters.
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
            const QPointF at = static_cast<QMouseEvent*>(event)->globalPosition();
            TraceLine("press " + std::to_string(static_cast<int>(at.x())) + " " +
                      std::to_string(static_cast<int>(at.y())));
        }
        return false;
    }
};

// Tells the desktop when any of the program's top-level windows (the main
// window, a dialog, a menu, a tool tip) moves, changes size, appears or
// goes: where the desktop judges from pixels what lies over the game, a
// picture from before may show the board where such a window now is.
class OwnWindowWatch final : public QObject {
public:
    explicit OwnWindowWatch(platform::Desktop& desktop) : desktop_(desktop) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowStateChange:
        case QEvent::WindowActivate:  // raised, most likely: it may now lie over the game
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) desktop_.OwnWindowsChanged();
            break;
        default: break;
        }
        return false;
    }

private:
    platform::Desktop& desktop_;
};

}  // namespace

PlayWiring::PlayWiring(CDictionaryDlg& dialog, platform::Desktop& desktop) : dialog_(dialog), desktop_(desktop) {
    const char* trace = std::getenv("QUILLRUSH_TRACE_PLAY");
    trace_ = trace && std::strcmp(trace, "1") == 0;

    PlayEngineHooks hooks;
    hooks.store = [this] { return dialog_.Store(); };
    hooks.settings = [this]() -> const AppSettings& { return dialog_.Settings(); };
    hooks.autoPlayChanged = [this](bool on) {
        dialog_.LoadButtonLooks(controls::kAutoplay, on ? skin_ids::kStop : skin_ids::kAutoplay);
        dialog_.SetAutoPlayShown(on);
        if (trace_) TraceLine(on ? "autoplay on" : "autoplay off");
    };
    hooks.applyLayout = [this] { dialog_.ApplyLayout(); };
    hooks.setGamesText = [this](const std::string& text) { dialog_.SetGamesText(text); };
    if (trace_) {
        hooks.clicked = [](platform::Point at) {
            TraceLine("click " + std::to_string(at.x) + " " + std::to_string(at.y));
        };
        hooks.scanned = [this] {
            if (scanStart_) {
                const auto elapsed = std::chrono::steady_clock::now() - *scanStart_;
                scanStart_.reset();
                TraceLine("scan_us " +
                          std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count()));
            }
            std::string line = "tiles ";
            for (std::size_t i = 0; i < dialog_.Board().Letters().size(); ++i)
                line += (i ? "|" : "") + dialog_.Board().Letters()[i];
            TraceLine(line);
        };
    }
    engine_ = std::make_unique<PlayEngine>(desktop_, dialog_.Board(), dialog_.Columns(), dialog_.Timers(),
                                           dialog_.Work().abortRequested, std::move(hooks));

    CDictionaryDlg::Hooks dialogHooks;
    dialogHooks.command = [this](int id) {
        switch (id) {
        case controls::kScanSolve:
            if (trace_) scanStart_ = std::chrono::steady_clock::now();
            engine_->ScanAndSolve();
            break;
        case controls::kShowHint: engine_->ShowNextHint(); break;
        case controls::kPlayHint: engine_->PlayHint(); break;
        case controls::kAutoplay: engine_->ToggleAutoPlay(); break;
        default: break;
        }
    };
    dialogHooks.timer = [this](int id) { engine_->OnTimer(id); };
    dialogHooks.wordSelected = [this](int column) { engine_->OnWordSelected(column); };
    dialogHooks.wordDoubleClicked = [this](int column) { engine_->PlaySelectedWord(column); };
    dialogHooks.bonusRound = [this] { return engine_->Locator().area().rowLabel; };
    if (trace_) {
        dialogHooks.statusShown = [](const std::string& text) { TraceLine("status " + text); };
        pressTracer_ = std::make_unique<PressTracer>();
        QCoreApplication::instance()->installEventFilter(pressTracer_.get());
    }
    dialog_.SetHooks(std::move(dialogHooks));
    ownWindowWatch_ = std::make_unique<OwnWindowWatch>(desktop_);
    QCoreApplication::instance()->installEventFilter(ownWindowWatch_.get());
    // Closing the window during auto-play: no tick may click after it.
    finished_ = QObject::connect(&dialog_, &QDialog::finished, [this] { engine_->Shutdown(); });

    // Under Wayland the game cannot be read; say so rather than fail quietly later.
    if (const std::string reason = desktop_.Unavailable(); !reason.empty()) ShowStatus(reason);
}

PlayWiring::~PlayWiring() {
    QObject::disconnect(finished_);
    engine_->Shutdown();
    dialog_.SetHooks({});
}

void PlayWiring::LookForOwnWindow() {
    engine_->Locator().SetOwnWindow([this] { return GrabOwnWindowLook(dialog_, dialog_.SkinBand()); });
}

void PlayWiring::AnnounceButtons() const {
    if (!trace_) return;
    for (int id : {controls::kAutoplay, controls::kScanSolve, controls::kShowHint, controls::kPlayHint}) {
        const CSkinButton* button = dialog_.Button(id);
        if (!button) continue;
        const QPoint centre = button->mapTo(button->window(), button->rect().center());
        TraceLine("button " + std::to_string(id) + " " + std::to_string(centre.x()) + " " +
                  std::to_string(centre.y()));
    }
}

}  // namespace quillrush
