#pragma once
// The process-wide state of background dictionary work, shared by the main
// window, the loader thread and the word searches.

#include <atomic>
#include <mutex>

namespace quillrush {

struct WorkState {
    // 1 from a load request until the first search after the load has ended.
    std::atomic<int> busy{0};
    // A request to stop the running load or word search.
    std::atomic<int> abortRequested{0};
    // Held only while close handling tests `busy` and raises `abortRequested`,
    // and while the loader clears both at its end.
    std::mutex workLock;
};

}  // namespace quillrush
