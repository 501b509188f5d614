#include "app/ui_dispatcher.h"

#include <QMetaObject>
#include <QThread>

#include <chrono>

namespace quillrush {

UiDispatcher::UiDispatcher(QObject* parent) : QObject(parent) {}

UiDispatcher::~UiDispatcher() { Shutdown(); }

bool UiDispatcher::OnUiThread() const { return QThread::currentThread() == thread(); }

void UiDispatcher::Enqueue(Item item) {
    // Called with lock_ held. One queued call drains everything that is
    // waiting, so a burst of requests costs one event.
    queue_.push_back(std::move(item));
    if (!scheduled_) {
        scheduled_ = true;
        QMetaObject::invokeMethod(this, &UiDispatcher::RunPending, Qt::QueuedConnection);
    }
}

bool UiDispatcher::RunBlocking(const std::function<void()>& task) {
    if (OnUiThread()) {
        task();
        return true;
    }
    auto completion = std::make_shared<Completion>();
    std::unique_lock guard(lock_);
    if (shutDown_) return false;
    Enqueue({task, completion});
    changed_.notify_all();
    changed_.wait(guard, [&] { return completion->finished || shutDown_; });
    return completion->finished;
}

void UiDispatcher::Post(std::function<void()> task) {
    std::lock_guard guard(lock_);
    if (shutDown_) return;
    Enqueue({std::move(task), nullptr});
    changed_.notify_all();
}

void UiDispatcher::RunPending() {
    for (;;) {
        Item item;
        {
            std::lock_guard guard(lock_);
            if (queue_.empty() || shutDown_) {
                scheduled_ = false;
                return;
            }
            item = std::move(queue_.front());
            queue_.pop_front();
        }
        item.task();
        if (item.completion) {
            std::lock_guard guard(lock_);
            item.completion->finished = true;
            changed_.notify_all();
        }
    }
}

void UiDispatcher::RunTasksUntil(const std::function<bool()>& done) {
    for (;;) {
        RunPending();
        if (done()) return;
        std::unique_lock guard(lock_);
        // The timeout only guards against a wake-up that `done` saw too late;
        // workers call Wake when they end.
        changed_.wait_for(guard, std::chrono::milliseconds(20), [&] { return !queue_.empty(); });
    }
}

void UiDispatcher::Wake() {
    std::lock_guard guard(lock_);
    changed_.notify_all();
}

void UiDispatcher::Shutdown() {
    std::lock_guard guard(lock_);
    shutDown_ = true;
    queue_.clear();
    changed_.notify_all();
}

}  // namespace quillrush
