#include "common/status.h"

#include <mutex>

namespace quillrush {
namespace {

std::mutex& HandlerLock() {
    static std::mutex lock;
    return lock;
}

StatusHandler& Handler() {
    static StatusHandler handler;
    return handler;
}

}  // namespace

void ShowStatus(std::string_view text) {
    StatusHandler handler;
    {
        std::lock_guard guard(HandlerLock());
        handler = Handler();
    }
    // Called outside the lock: the handler may block on the UI thread.
    if (handler) handler(text);
}

StatusHandler SetStatusHandler(StatusHandler handler) {
    std::lock_guard guard(HandlerLock());
    StatusHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

}  // namespace quillrush
