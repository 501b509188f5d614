#pragma once
// The numbered timers of the main window (1, 2, 3, 2222, 3333, 9393). Every
// timer is one-shot: a handler that wants another tick starts its timer
// again, so starting and stopping by id is the whole contract. The window
// maps each id to a toolkit timer; tests drive a virtual clock instead.

namespace quillrush {

inline constexpr int kAutoPlayTimer = 1;       // auto-play cycle
inline constexpr int kPlayTimeTimer = 2;       // end of the play time
inline constexpr int kTileClickTimer = 3;      // one tile per tick
inline constexpr int kCloseTimer = 2222;       // waits for a stopped load before closing
inline constexpr int kHintRefreshTimer = 3333;  // hint refresh
inline constexpr int kSubmitTimer = 9393;      // the submit click after a word played at once
inline constexpr int kCloseTimerPeriod = 125;
inline constexpr int kHintTimerPeriodMs = 2000;

class TimerHost {
public:
    virtual ~TimerHost() = default;
    // Starts (or restarts) timer `id` to tick once after `milliseconds`.
    virtual void Start(int id, int milliseconds) = 0;
    // Stops timer `id`; stopping a timer that is not running does nothing.
    virtual void Stop(int id) = 0;
};

}  // namespace quillrush
