#pragma once
// One PipeWire video stream, received on PipeWire's own thread loop. The
// newest frame is kept (frames only arrive when the screen changes, so the
// last one stays the truth until the next); readers copy from it under a lock.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/wayland/portal/frame_convert.h"

namespace platform::wayland {

class FrameSource {
public:
    FrameSource();
    ~FrameSource();
    FrameSource(const FrameSource&) = delete;
    FrameSource& operator=(const FrameSource&) = delete;

    // Connects to `node` through the PipeWire remote `pipewireFd` (taken
    // over; -1 for the user's default PipeWire daemon). False when PipeWire
    // refused at once; a stream that fails later shows as Failed().
    bool Start(int pipewireFd, std::uint32_t node);
    void Stop();

    // Calls `watch` with each new frame, on PipeWire's thread under the
    // frame lock: for a look at every frame, not only at the newest when a
    // reader asks. Set before Start.
    void SetWatcher(std::function<void(const Frame&)> watch);
    // Calls `use` with the newest frame under the lock; false (and no call)
    // when none has arrived yet.
    bool WithLatest(const std::function<void(const Frame&)>& use) const;
    // Frames received so far.
    std::uint64_t FramesReceived() const;
    // The stream ended or broke after Start.
    bool Failed() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::wayland
