#pragma once
// Where this program's own window goes when it starts: at an edge of the
// screen, away from the game, so that the game's board is not covered.

#include <optional>

#include "platform/desktop.h"

namespace platform {

// The outer top-left corner for a window of `width` x `height` on `screen`:
// at the right edge, or at the left one when the game lies more to the
// right (its middle right of the screen's) or the right edge would cover it
// and the left one would not. `margin` pixels from the edge and the top.
Point PlaceAwayFrom(const Rect& screen, std::int32_t width, std::int32_t height, const std::optional<Rect>& game,
                    std::int32_t margin);

}  // namespace platform
