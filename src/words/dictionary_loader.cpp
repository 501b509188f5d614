#include "words/dictionary_loader.h"

#include "common/status.h"
#include "words/dictionary_file.h"
#include "words/word_finder.h"

namespace quillrush {
namespace {

void OnUi(const DictionaryLoadHooks& hooks, const std::function<void()>& task) {
    if (hooks.runOnUi)
        hooks.runOnUi(task);
    else
        task();
}

}  // namespace

void DictionaryLoader(const std::string& path, WorkState& work, const DictionaryLoadHooks& hooks) {
    DictionaryReadResult read = ReadDictionaryFile(path, WordClass::LettersAndDigits, &work.abortRequested);
    if (read.status != DictionaryReadStatus::Read) {
        // The words the player had stay: a wrong path or file loses nothing.
        SharedWordStore kept;
        if (hooks.currentStore) OnUi(hooks, [&] { kept = hooks.currentStore(); });
        std::string problem = DictionaryProblem(read);
        if (kept && !kept->Empty()) problem += ", old list kept";
        FinishDictionaryLoad(kept, work, hooks, problem);
        return;
    }
    auto store = std::make_shared<const WordStore>(std::move(read.store));
    if (hooks.publishStore) OnUi(hooks, [&] { hooks.publishStore(store); });
    FinishDictionaryLoad(store, work, hooks);
}

void FinishDictionaryLoad(const SharedWordStore& store, WorkState& work, const DictionaryLoadHooks& hooks,
                          const std::string& finalStatus) {
    ShowStatus("Searching In Progress...");
    if (hooks.setCommandsEnabled) OnUi(hooks, [&] { hooks.setCommandsEnabled(true); });
    work.busy = 1;
    if (hooks.focusMainDialog) OnUi(hooks, [&] { hooks.focusMainDialog(); });

    if (work.abortRequested == 0 && store) {
        TileLetters letters;
        if (hooks.currentLetters) OnUi(hooks, [&] { letters = hooks.currentLetters(); });
        WordColumns columns;
        WordSearch search;
        search.Begin(letters, columns, *store);
        while (work.abortRequested == 0 && search.Steps(kWordsPerStopCheck) > 0) {
        }
        if (hooks.publishColumns) OnUi(hooks, [&] { hooks.publishColumns(columns); });
    }

    {
        std::lock_guard guard(work.workLock);
        work.busy = 0;
        work.abortRequested = 0;
    }
    ShowStatus(finalStatus.empty() ? "Searching Completed" : finalStatus);
}

bool RequestCloseStop(WorkState& work) {
    std::lock_guard guard(work.workLock);
    if (work.busy == 0) return true;
    work.abortRequested = 1;
    return false;
}

bool CloseMayFinish(WorkState& work) {
    std::lock_guard guard(work.workLock);
    if (work.busy == 0) {
        work.abortRequested = 0;
        return true;
    }
    work.abortRequested = 1;
    return false;
}

}  // namespace quillrush
