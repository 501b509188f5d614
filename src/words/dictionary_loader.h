#pragma once
// The dictionary load that runs on its own thread: read the file, hand the new
// store to the main window, then run the first search for the letters the
// tiles show. Everything it does to the user interface goes through hooks
// that the main window carries out on its own thread.

#include <functional>
#include <memory>
#include <string>

#include "words/board.h"
#include "words/word_columns.h"
#include "words/word_store.h"
#include "words/work_state.h"

namespace quillrush {

// Readers keep the store they started with alive, so a new load can replace
// the main window's store while an earlier search still reads the old one.
using SharedWordStore = std::shared_ptr<const WordStore>;

struct DictionaryLoadHooks {
    // Runs `task` on the user-interface thread and returns once it has run.
    // Without it, tasks run on the calling thread (tests, command-line tools).
    std::function<void(const std::function<void()>& task)> runOnUi;
    // The rest are called through runOnUi.
    std::function<void(SharedWordStore)> publishStore;      // the store read from the file
    std::function<SharedWordStore()> currentStore;          // the store in use, kept when a load is refused
    std::function<void(bool enabled)> setCommandsEnabled;    // load commands and buttons
    std::function<void()> focusMainDialog;
    std::function<TileLetters()> currentLetters;             // what the tiles show now
    std::function<void(WordColumns&)> publishColumns;        // the first search's words
};

// The loader thread's routine. A file that cannot be read, or is not a word
// list, leaves the store in use as it is (the columns are filled from it
// again) and the load ends by saying what is wrong instead of "Searching
// Completed".
void DictionaryLoader(const std::string& path, WorkState& work, const DictionaryLoadHooks& hooks);

// What the loader does once the file is read: re-enable the commands, search
// `store` for the current tiles unless a stop was requested, clear `busy` and
// `abortRequested` together and show `finalStatus` ("Searching Completed"
// when empty).
void FinishDictionaryLoad(const SharedWordStore& store, WorkState& work, const DictionaryLoadHooks& hooks,
                          const std::string& finalStatus = {});

// Close handling. True when the window may close now; otherwise the running
// load is asked to stop and the caller polls CloseMayFinish.
bool RequestCloseStop(WorkState& work);
// True once the loader has really ended. While it has not, the stop request is
// raised again: a word search run meanwhile on the user-interface thread
// clears it, and the close must not wait for a whole load because of that.
bool CloseMayFinish(WorkState& work);

}  // namespace quillrush
