#pragma once
// This program's own windows (moved, resized, shown, hidden) change where
// the compositor sends input at once, but the shared stream shows the change
// only with its next frame: on a busy machine, seconds later. Meanwhile the
// newest frame still shows the board where one of those windows now lies,
// and a click there would land on this program. So after such a change no
// frame made before it is trusted for a click point.
//
// Plain arithmetic on time stamps, tested without a bus.

#include <cstdint>
#include <optional>

namespace platform::wayland {

// With no frame at all for this long after a change, nothing on the shared
// monitor changed (the window moved on another monitor, say): the frame at
// hand is still the truth there. A busy compositor that is late sends the
// frames it owes, so they end the wait instead.
inline constexpr std::int64_t kOwnChangeQuietNs = 10'000'000'000;

class OwnWindowChange {
public:
    // A change seen at `now` (CLOCK_MONOTONIC ns, as the frames' times),
    // with `framesSoFar` frames received from the stream.
    void Changed(std::int64_t now, std::uint64_t framesSoFar);

    // Whether the newest frame may show the last change: it was made after
    // it (`frameMadeAt`; 0 for a stream that gives no times, where any frame
    // received since counts), or none came for kOwnChangeQuietNs.
    bool Shown(std::int64_t frameMadeAt, std::uint64_t framesSoFar, std::int64_t now);

private:
    std::optional<std::int64_t> changedAt_;
    std::uint64_t framesAtChange_ = 0;
};

}  // namespace platform::wayland
