#pragma once
// The numbered timers of the main window (1, 2, 3, 2222, 3333, 9393). Every
// timer is one-shot: a handler that wants another tick starts its timer
// again, so starting and stopping by id is the whole contract. The window
// maps each id to a toolkit timer; tests drive a virtual clock instead.

namespace quillrush {

class TimerHost {
public:
    virtual ~TimerHost() = default;
    // Starts (or restarts) timer `id` to tick once after `milliseconds`.
    virtual void Start(int id, int milliseconds) = 0;
    // Stops timer `id`; stopping a timer that is not running does nothing.
    virtual void Stop(int id) = 0;
};

}  // namespace quillrush
