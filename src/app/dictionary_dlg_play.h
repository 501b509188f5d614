#pragma once
// Connects the play engine to the main dialog: the Scan+Solve, Show Hint,
// Play Hint and Autoplay/Stop buttons, the word columns' selection and
// double click, and the numbered timers. The dialog must outlive it.
//
// Test hook: with QUILLRUSH_TRACE_PLAY=1 in the environment the program
// writes to standard output, one line each, flushed:
//   "button <id> <x> <y>"  the centre of each play button, in the coordinates of
//                          the dialog's own (undecorated) window, once shown
//   "status <text>"        every status text
//   "scan_us <n>"          microseconds from the Scan+Solve command to the
//                          columns filled (before the tiles line of that scan)
//   "tiles <t0>|...|<t9>"  the tile texts after every Scan+Solve
//   "autoplay on|off"      the Autoplay/Stop button changed its images
//   "press <x> <y>"        a mouse press reached one of the program's windows
//                          (screen coordinates)
//   "click <x> <y>"        the engine sent a click into the game (the game
//                          window's coordinates), after the guard let it through
// The end-to-end tests read it; nothing else does.

#include <QMetaObject>
#include <QObject>

#include <chrono>
#include <memory>
#include <optional>

#include "automation/play_engine.h"
#include "platform/desktop.h"

namespace quillrush {

class CDictionaryDlg;

class PlayWiring {
public:
    PlayWiring(CDictionaryDlg& dialog, platform::Desktop& desktop);
    ~PlayWiring();
    PlayWiring(const PlayWiring&) = delete;
    PlayWiring& operator=(const PlayWiring&) = delete;

    // Prints the play buttons' places when tracing (call once the dialog is shown).
    void AnnounceButtons() const;

    // For a desktop that cannot say which windows lie over the game (the
    // desktop portal): the locator looks for this window's own pixels in
    // the screen's picture, so the status line can say when it is this
    // window that hides the game.
    void LookForOwnWindow();

    PlayEngine& Engine() { return *engine_; }

private:
    CDictionaryDlg& dialog_;
    platform::Desktop& desktop_;
    bool trace_ = false;
    std::unique_ptr<PlayEngine> engine_;
    QMetaObject::Connection finished_;
    std::optional<std::chrono::steady_clock::time_point> scanStart_;  // tracing: when Scan+Solve was pressed
    std::unique_ptr<QObject> pressTracer_;     // tracing only
    std::unique_ptr<QObject> ownWindowWatch_;  // tells the desktop when our windows move
};

}  // namespace quillrush
