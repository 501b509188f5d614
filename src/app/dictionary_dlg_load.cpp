// The dictionary load as the main dialog runs it: the loader thread, the
// requests it sends to the user-interface thread, and the solve of typed letters.

#include <QAction>
#include <QWidget>

#include <system_error>

#include "app/dialog_controls.h"
#include "app/dictionary_dlg.h"
#include "app/skin_button.h"
#include "app/ui_dispatcher.h"
#include "common/status.h"

namespace quillrush {

DictionaryLoadHooks CDictionaryDlg::LoadHooks() {
    DictionaryLoadHooks hooks;
    hooks.runOnUi = [this](const std::function<void()>& task) { dispatcher_->RunBlocking(task); };
    hooks.publishStore = [this](SharedWordStore store) { store_ = std::move(store); };
    hooks.currentStore = [this] { return store_; };
    hooks.setCommandsEnabled = [this](bool enabled) {
        dictionaryList_->setEnabled(enabled);
        SetLoadCommandsEnabled(enabled);
    };
    hooks.focusMainDialog = [this] { setFocus(Qt::OtherFocusReason); };
    hooks.currentLetters = [this] { return board_.Letters(); };
    hooks.publishColumns = [this](WordColumns& found) { columns_.AssignWords(found); };
    return hooks;
}

void CDictionaryDlg::SetLoadCommandsEnabled(bool enabled) {
    for (int id : {controls::kDictionaryEditor, controls::kProgramOptions})
        if (QAction* action = MenuCommand(id)) action->setEnabled(enabled);
    for (int id : {controls::kCollapse, controls::kPlayHint, controls::kShowHint, controls::kScanSolve,
                   controls::kAutoplay})
        if (CSkinButton* button = Button(id)) button->setEnabled(enabled);
}

void CDictionaryDlg::WaitForLoader() {
    if (!loader_.joinable()) return;
    // The loader may be waiting for this thread to run one of its requests.
    dispatcher_->RunTasksUntil([this] { return loaderDone_.load(); });
    loader_.join();
    // What it posted last (its final status text) is shown before anything new.
    dispatcher_->RunQueuedTasks();
}

void CDictionaryDlg::StartDictionaryLoad(const std::string& path) {
    // A new load while the previous one's first search still runs: that
    // search is stopped and finished before the new load begins.
    if (loader_.joinable()) {
        work_.abortRequested = 1;
        WaitForLoader();
    }

    columns_.Clear();
    dictionaryList_->setEnabled(false);
    dictionaryInUse_ = path;
    work_.abortRequested = 0;
    work_.busy = 1;
    loaderDone_ = false;
    DictionaryLoadHooks hooks = LoadHooks();
    try {
        loader_ = std::thread([this, path, hooks = std::move(hooks)] {
            DictionaryLoader(path, work_, hooks);
            loaderDone_ = true;
            dispatcher_->Wake();
        });
    } catch (const std::system_error&) {
        // No thread to be had: load here. The window stalls for the load
        // but ends in the same state.
        ShowStatus("Loading In Progress...");
        DictionaryLoader(path, work_, LoadHooks());
        loaderDone_ = true;
        return;
    }
    ShowStatus("Loading In Progress...");
    SetLoadCommandsEnabled(false);
}

void CDictionaryDlg::SolveTypedLetters() {
    // The search reads the store it started with, even if a load replaces it.
    const SharedWordStore store = store_;
    TileLetters letters = board_.Letters();
    const bool bonusRound = hooks_.bonusRound && hooks_.bonusRound();
    SolveCurrentLetters(search_, letters, bonusRound, columns_, *store, work_.abortRequested);
    // The bonus search writes the tile texts back in upper case.
    if (letters != board_.Letters()) board_.SetTileLetters(letters);
}

}  // namespace quillrush
