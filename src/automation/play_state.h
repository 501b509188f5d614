#pragma once
// The play engine's state, one per main window, touched on the UI thread
// only. The new-letters flags come from the board scan (screen/new_letters.h).

#include <cstdint>

#include "screen/new_letters.h"

namespace quillrush {

struct PlayState : NewLetterFlags {
    bool autoPlay = false;           // auto-play is running
    std::int32_t clickIndex = 0;     // the next click-plan entry the tile timer clicks
    std::int32_t wordsLeft = 0;      // words of the current column auto-play has still to play
    std::int32_t wordsTotal = 0;     // the current column's word count when auto-play entered it
};

}  // namespace quillrush
