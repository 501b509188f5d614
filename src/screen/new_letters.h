#pragma once
// The three "new board" flags. The board scan raises them together when it
// accepts new letters; each is cleared by its one consumer in the play
// engine (auto-play, Scan+Solve, the hint refresh). They live here, beside
// the scan that raises them, so the screen reader needs nothing from the
// automation above it.

namespace quillrush {

struct NewLetterFlags {
    bool newLettersForPlay = true;   // the next auto-play tick starts at the first word of column 1
    bool newLettersForSolve = false; // Scan+Solve selects the first word of column 1
    bool newLettersForHint = false;  // the hint refresh selects the first word of column 1

    void Raise() { newLettersForPlay = newLettersForSolve = newLettersForHint = true; }
};

}  // namespace quillrush
