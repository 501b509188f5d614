#pragma once
// The play engine's state, one per main window, touched on the UI thread
// only. The board scan raises the three new-letters flags together when it
// accepts a new board; each flag is cleared by its one consumer.

#include <cstdint>

namespace quillrush {

struct PlayState {
    bool autoPlay = false;           // auto-play is running
    std::int32_t clickIndex = 0;     // the next click-plan entry the tile timer clicks
    std::int32_t wordsLeft = 0;      // words of the current column auto-play has still to play
    std::int32_t wordsTotal = 0;     // the current column's word count when auto-play entered it
    bool newLettersForPlay = true;   // the next auto-play tick starts at the first word of column 1
    bool newLettersForSolve = false; // Scan+Solve selects the first word of column 1
    bool newLettersForHint = false;  // the hint refresh selects the first word of column 1
};

}  // namespace quillrush
