#pragma once
// Carries work from other threads to the user-interface thread, in the order
// it was asked for. A blocking request waits until the task has run; a
// posted one returns at once. After Shutdown nothing runs any more and
// every waiting request returns, so a worker can never hang on a window
// that is going away.

#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace quillrush {

class UiDispatcher : public QObject {
    Q_OBJECT
public:
    explicit UiDispatcher(QObject* parent = nullptr);
    ~UiDispatcher() override;

    // Runs `task` on the user-interface thread and returns once it ran (at
    // once when called on that thread). False when the dispatcher was shut
    // down and the task did not run.
    bool RunBlocking(const std::function<void()>& task);
    // Queues `task` for the user-interface thread and returns at once.
    void Post(std::function<void()> task);

    // User-interface thread only: runs queued tasks until `done` holds,
    // waiting for more between checks. Used to wait for a worker that may
    // still need the user-interface thread before it can end. `done` is
    // checked after every wake-up; Wake lets a worker end the wait.
    void RunTasksUntil(const std::function<bool()>& done);
    void Wake();
    // User-interface thread only: runs what is queued now.
    void RunQueuedTasks() { RunPending(); }

    // Drops every queued task, releases every waiting worker and refuses
    // new tasks.
    void Shutdown();

    bool OnUiThread() const;

private:
    struct Completion {
        bool finished = false;
    };
    struct Item {
        std::function<void()> task;
        std::shared_ptr<Completion> completion;  // null for posted tasks
    };

    void Enqueue(Item item);
    void RunPending();

    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<Item> queue_;
    bool scheduled_ = false;
    bool shutDown_ = false;
};

}  // namespace quillrush
