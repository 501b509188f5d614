#include "platform/wayland/portal/own_window_change.h"

namespace platform::wayland {

void OwnWindowChange::Changed(std::int64_t now, std::uint64_t framesSoFar) {
    // A later change restarts the wait: frames between the two show only the first.
    framesAtChange_ = framesSoFar;
    changedAt_ = now;
}

bool OwnWindowChange::Shown(std::int64_t frameMadeAt, std::uint64_t framesSoFar, std::int64_t now) {
    if (!changedAt_) return true;
    // A new stream counts from 0 again: any other count means frames came.
    const bool framesCame = framesSoFar != framesAtChange_;
    const bool shown = frameMadeAt > 0 ? frameMadeAt > *changedAt_ : framesCame;
    const bool quiet = !framesCame && now - *changedAt_ >= kOwnChangeQuietNs;
    if (shown || quiet) changedAt_.reset();
    return !changedAt_;
}

}  // namespace platform::wayland
